#pragma once
// Base of the library's one-of-a-kind objects: the constructor makes the object the singleton and
// the destructor clears the pointer again.

template <typename T>
class Singleton {
public:
    // The object, or null while none exists.
    static T* GetSingleton() { return static_cast<T*>(s_instance); }

    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

protected:
    // Kept as the base until the object is complete: the derived part does not exist yet here.
    Singleton() { s_instance = this; }
    virtual ~Singleton() {
        if (s_instance == this)
            s_instance = nullptr;
    }

private:
    static inline Singleton* s_instance = nullptr;
};
