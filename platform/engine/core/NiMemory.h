#pragma once
// The engine allocator. Every engine object and every block handed to an engine object comes from
// here. Allocation never throws: a failure gives null and the caller says so. Thread-safe.

#include <cstddef>
#include <cstdint>
#include <new>

// A block of at least size bytes, aligned for any type; null when the allocator refuses.
void* NiMalloc(size_t size);
// Resizes a block from NiMalloc (null allocates); null on failure, the old block kept.
void* NiRealloc(void* block, size_t size);
// Releases a block from NiMalloc or NiRealloc; null is ignored.
void NiFree(void* block);

// An uninitialised array of count trivially constructible values; null on failure or overflow.
template <class T>
T* NiAlloc(size_t count) {
    if (count != 0 && count > SIZE_MAX / sizeof(T))
        return nullptr;
    return static_cast<T*>(NiMalloc(count * sizeof(T)));
}

// Base of everything the engine allocates as an object: class new and delete go through the engine
// allocator, and a failed new gives null instead of throwing (the constructor does not run).
class NiMemObject {
public:
    static void* operator new(size_t size) noexcept { return NiMalloc(size); }
    static void* operator new[](size_t size) noexcept { return NiMalloc(size); }
    static void operator delete(void* block) noexcept { NiFree(block); }
    static void operator delete[](void* block) noexcept { NiFree(block); }
    // Placement forms, for objects built in storage the caller owns.
    static void* operator new(size_t, void* where) noexcept { return where; }
    static void operator delete(void*, void*) noexcept {}
};

// Engine-style spellings of object creation and destruction.
#define NiNew new
#define NiDelete delete
