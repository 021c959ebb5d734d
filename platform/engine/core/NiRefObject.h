#pragma once
// Reference counting for every engine object. The count is interlocked, so references may be taken
// and dropped from any thread; the release that brings it to zero calls DeleteThis.

#include "platform/engine/core/NiMemory.h"

#include <atomic>

class NiRefObject : public NiMemObject {
public:
    NiRefObject();
    NiRefObject(const NiRefObject&) = delete;
    NiRefObject& operator=(const NiRefObject&) = delete;

    virtual ~NiRefObject();
    // Destroys the object when its last reference goes; a class may route this elsewhere.
    virtual void DeleteThis();

    void IncRefCount();
    // Drops one reference; the last one destroys the object through DeleteThis.
    void DecRefCount();
    unsigned int GetRefCount() const { return m_uiRefCount.load(std::memory_order_acquire); }

    // Engine objects alive in the process.
    static unsigned int GetTotalObjectCount();

private:
    std::atomic<unsigned int> m_uiRefCount{0};
};
