#include "platform/engine/core/NiRefObject.h"

#include "platform/engine/core/NiObject.h"
#include "platform/engine/core/NiObjectTestHooks.h"

#include <mutex>

namespace {

// Engine objects alive in the process. The counts per class live in the type records.
std::atomic<unsigned int> g_uiLiveObjects{0};

// The destruction callback of the tests. Destructors look at the flag alone until one is set.
struct DestructionHook {
    std::mutex m_kMutex;
    std::atomic<bool> m_bSet{false};
    NiObjectDestructionCallback m_pfnCallback = nullptr;
    void* m_pvData = nullptr;
};

DestructionHook& GetDestructionHook() {
    // Never destroyed: objects may outlive static destruction at process exit.
    static DestructionHook* hook = new DestructionHook;
    return *hook;
}

}  // namespace

NiRefObject::NiRefObject() { g_uiLiveObjects.fetch_add(1, std::memory_order_relaxed); }

NiRefObject::~NiRefObject() {
    g_uiLiveObjects.fetch_sub(1, std::memory_order_relaxed);
    DestructionHook& hook = GetDestructionHook();
    if (!hook.m_bSet.load(std::memory_order_acquire))
        return;
    NiObjectDestructionCallback callback;
    void* data;
    {
        std::lock_guard<std::mutex> lock(hook.m_kMutex);
        callback = hook.m_pfnCallback;
        data = hook.m_pvData;
    }
    if (callback)
        callback(this, data);
}

void NiRefObject::DeleteThis() { delete this; }

void NiRefObject::IncRefCount() { m_uiRefCount.fetch_add(1, std::memory_order_relaxed); }

void NiRefObject::DecRefCount() {
    if (m_uiRefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        DeleteThis();
}

unsigned int NiRefObject::GetTotalObjectCount() { return g_uiLiveObjects.load(std::memory_order_relaxed); }

unsigned int NiObjectTestGetLiveCount(const NiRTTI* rtti, bool exact) {
    return rtti ? rtti->GetLiveObjectCount(exact) : 0;
}

void NiObjectTestSetDestructionCallback(NiObjectDestructionCallback callback, void* data) {
    DestructionHook& hook = GetDestructionHook();
    std::lock_guard<std::mutex> lock(hook.m_kMutex);
    hook.m_pfnCallback = callback;
    hook.m_pvData = data;
    hook.m_bSet.store(callback != nullptr, std::memory_order_release);
}
