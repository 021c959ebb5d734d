#include "platform/engine/core/NiRTTI.h"

#include "platform/engine/core/NiObject.h"

#include <mutex>

namespace {

// The records that have had a live object. Each record joins once; only exact counts read the list.
struct ListedRecords {
    std::mutex m_kMutex;
    const NiRTTI* m_pkHead = nullptr;
};

ListedRecords& GetListedRecords() {
    // Never destroyed: objects may outlive static destruction at process exit.
    static ListedRecords* records = new ListedRecords;
    return *records;
}

}  // namespace

bool NiRTTI::IsKindOf(const NiRTTI* rtti) const {
    for (const NiRTTI* record = this; record; record = record->m_pkBaseRTTI) {
        if (record == rtti)
            return true;
    }
    return false;
}

bool NiRTTI::IsKindOf(const NiRTTI* rtti, const NiObject* object) {
    return object && object->GetRTTI()->IsKindOf(rtti);
}

bool NiRTTI::IsExactKindOf(const NiRTTI* rtti, const NiObject* object) { return object && object->GetRTTI() == rtti; }

void NiRTTI::AddLiveObject() const {
    if (!m_bListed.load(std::memory_order_acquire)) {
        ListedRecords& records = GetListedRecords();
        std::lock_guard<std::mutex> lock(records.m_kMutex);
        if (!m_bListed.load(std::memory_order_relaxed)) {
            m_pkNextListed = records.m_pkHead;
            records.m_pkHead = this;
            m_bListed.store(true, std::memory_order_release);
        }
    }
    m_uiLiveObjects.fetch_add(1, std::memory_order_relaxed);
}

unsigned int NiRTTI::GetLiveObjectCount(bool exact) const {
    const unsigned int live = m_uiLiveObjects.load(std::memory_order_relaxed);
    if (!exact)
        return live;
    unsigned int derived = 0;
    ListedRecords& records = GetListedRecords();
    std::lock_guard<std::mutex> lock(records.m_kMutex);
    for (const NiRTTI* record = records.m_pkHead; record; record = record->m_pkNextListed) {
        if (record->m_pkBaseRTTI == this)
            derived += record->m_uiLiveObjects.load(std::memory_order_relaxed);
    }
    // Read while other threads build objects, the derived counts may be ahead of this one's.
    return live > derived ? live - derived : 0;
}
