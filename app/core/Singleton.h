#pragma once
// Base of the library's one-of-a-kind objects: the constructor makes the object the singleton and
// the destructor clears the pointer again.

template <typename T>
class Singleton {
public:
    // The object, or null while none exists.
    static T* GetSingleton() { return static_cast<T*>(instance_); }

    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

protected:
    // Kept as the base until the object is complete: the derived part does not exist yet here.
    Singleton() { instance_ = this; }
    virtual ~Singleton() {
        if (instance_ == this)
            instance_ = nullptr;
    }

private:
    static inline Singleton* instance_ = nullptr;
};
