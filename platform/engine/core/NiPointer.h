#pragma once
// An intrusive smart pointer: it holds one reference on its object. Assignment takes the new
// reference before it drops the old one; the last release destroys the object.

#include <cstddef>
#include <functional>

template <class T>
class NiPointer {
public:
    NiPointer(T* object = nullptr) : m_pObject(object) {
        if (m_pObject)
            m_pObject->IncRefCount();
    }
    NiPointer(const NiPointer& other) : NiPointer(other.m_pObject) {}
    NiPointer(NiPointer&& other) noexcept : m_pObject(other.m_pObject) { other.m_pObject = nullptr; }
    template <class U>
    NiPointer(const NiPointer<U>& other) : NiPointer(static_cast<T*>(other)) {}
    ~NiPointer() {
        if (m_pObject)
            m_pObject->DecRefCount();
    }

    NiPointer& operator=(T* object) {
        if (m_pObject != object) {
            if (object)
                object->IncRefCount();
            T* old = m_pObject;
            m_pObject = object;
            if (old)
                old->DecRefCount();
        }
        return *this;
    }
    NiPointer& operator=(const NiPointer& other) { return *this = other.m_pObject; }
    NiPointer& operator=(NiPointer&& other) noexcept {
        if (this != &other) {
            T* old = m_pObject;
            m_pObject = other.m_pObject;
            other.m_pObject = nullptr;
            if (old)
                old->DecRefCount();
        }
        return *this;
    }

    operator T*() const { return m_pObject; }
    T& operator*() const { return *m_pObject; }
    T* operator->() const { return m_pObject; }
    T* Get() const { return m_pObject; }

    // Equality is the raw pointers' (through the conversion). Ordered by address, for sets and maps.
    bool operator<(const NiPointer& other) const { return std::less<T*>()(m_pObject, other.m_pObject); }

private:
    T* m_pObject;
};

// Declares classnamePtr as NiPointer<classname>.
#define NiSmartPointer(classname) \
    class classname;              \
    using classname##Ptr = NiPointer<classname>

template <class T>
struct std::hash<NiPointer<T>> {
    size_t operator()(const NiPointer<T>& pointer) const noexcept { return std::hash<T*>()(pointer.Get()); }
};
