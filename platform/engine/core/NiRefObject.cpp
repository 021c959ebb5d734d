#include "platform/engine/core/NiRefObject.h"

#include "platform/engine/core/NiObject.h"
#include "platform/engine/core/NiObjectTestHooks.h"

#include <mutex>

// The list of live objects behind the counters: an intrusive list under one lock.
class NiRefObjectRegistry {
public:
    static NiRefObjectRegistry& Get() {
        // Never destroyed: objects may outlive static destruction at process exit.
        static NiRefObjectRegistry* registry = new NiRefObjectRegistry;
        return *registry;
    }

    void Add(NiRefObject* object) {
        std::lock_guard<std::mutex> lock(m_kMutex);
        object->m_pkNextLive = m_pkHead;
        if (m_pkHead)
            m_pkHead->m_pkPrevLive = object;
        m_pkHead = object;
        ++m_uiCount;
    }

    void Remove(NiRefObject* object) {
        NiObjectDestructionCallback callback;
        void* data;
        {
            std::lock_guard<std::mutex> lock(m_kMutex);
            if (object->m_pkPrevLive)
                object->m_pkPrevLive->m_pkNextLive = object->m_pkNextLive;
            else
                m_pkHead = object->m_pkNextLive;
            if (object->m_pkNextLive)
                object->m_pkNextLive->m_pkPrevLive = object->m_pkPrevLive;
            --m_uiCount;
            callback = m_pfnCallback;
            data = m_pvCallbackData;
        }
        if (callback)
            callback(object, data);
    }

    unsigned int Count() {
        std::lock_guard<std::mutex> lock(m_kMutex);
        return m_uiCount;
    }

    unsigned int CountKind(const NiRTTI* rtti, bool exact) {
        std::lock_guard<std::mutex> lock(m_kMutex);
        unsigned int count = 0;
        for (NiRefObject* object = m_pkHead; object; object = object->m_pkNextLive) {
            // Objects under construction or destruction are not counted as any engine class.
            const NiObject* engineObject = dynamic_cast<const NiObject*>(object);
            if (!engineObject)
                continue;
            if (exact ? engineObject->IsExactKindOf(rtti) : engineObject->IsKindOf(rtti))
                ++count;
        }
        return count;
    }

    void SetCallback(NiObjectDestructionCallback callback, void* data) {
        std::lock_guard<std::mutex> lock(m_kMutex);
        m_pfnCallback = callback;
        m_pvCallbackData = data;
    }

private:
    std::mutex m_kMutex;
    NiRefObject* m_pkHead = nullptr;
    unsigned int m_uiCount = 0;
    NiObjectDestructionCallback m_pfnCallback = nullptr;
    void* m_pvCallbackData = nullptr;
};

NiRefObject::NiRefObject() { NiRefObjectRegistry::Get().Add(this); }

NiRefObject::~NiRefObject() { NiRefObjectRegistry::Get().Remove(this); }

void NiRefObject::DeleteThis() { delete this; }

void NiRefObject::IncRefCount() { m_uiRefCount.fetch_add(1, std::memory_order_relaxed); }

void NiRefObject::DecRefCount() {
    if (m_uiRefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        DeleteThis();
}

unsigned int NiRefObject::GetTotalObjectCount() { return NiRefObjectRegistry::Get().Count(); }

unsigned int NiObjectTestGetLiveCount(const NiRTTI* rtti, bool exact) {
    return NiRefObjectRegistry::Get().CountKind(rtti, exact);
}

void NiObjectTestSetDestructionCallback(NiObjectDestructionCallback callback, void* data) {
    NiRefObjectRegistry::Get().SetCallback(callback, data);
}
