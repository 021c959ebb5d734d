/*
 * Keeps the table of streamable classes, found by file name when loading or by exact type record
 * when saving and comparing, and walks two object graphs to compare them. The first use of the
 * registry fills in the built-in classes, so a later registration under the same name replaces the
 * built-in one. One mutex guards both lookup maps.
 */
#include "platform/engine/stream/NiStreamTypes.h"

#include <map>
#include <mutex>
#include <string>
#include <unordered_map>

// The scene classes, registered with the registry itself.
void NiRegisterSceneStreamTypes();

namespace {

class Registry {
public:
    // The registry with the built-in classes in it. The building thread's own registrations reach
    // the registry while the build runs.
    static Registry& Get() {
        // Never deleted, so entry pointers stay valid even during static destruction.
        static Registry* registry = new Registry;
        thread_local bool building = false;
        // The built-in registrations call Get again from inside call_once, which would deadlock on
        // the same flag. The per-thread mark lets them through, while other threads wait for the
        // build to finish.
        if (!building) {
            std::call_once(registry->m_kBuilt, [] {
                building = true;
                NiRegisterSceneStreamTypes();
                NiRegisterAnimationStreamTypes();
                building = false;
            });
        }
        return *registry;
    }

    void Add(const NiStreamType& type) {
        std::lock_guard<std::mutex> lock(m_kMutex);
        auto [it, added] = m_kByName.try_emplace(type.m_pcName, type);
        if (!added) {
            // The old type record must stop leading to this entry. The entry is then overwritten
            // in place, so pointers to it now show the new functions.
            m_kByRTTI.erase(it->second.m_pkRTTI);
            it->second = type;
        }
        if (type.m_pkRTTI)
            m_kByRTTI[type.m_pkRTTI] = &it->second;
    }

    const NiStreamType* Find(const char* name) {
        std::lock_guard<std::mutex> lock(m_kMutex);
        auto it = m_kByName.find(name);
        return it == m_kByName.end() ? nullptr : &it->second;
    }

    const NiStreamType* Find(const NiRTTI* rtti) {
        std::lock_guard<std::mutex> lock(m_kMutex);
        auto it = m_kByRTTI.find(rtti);
        return it == m_kByRTTI.end() ? nullptr : it->second;
    }

private:
    std::once_flag m_kBuilt;
    std::mutex m_kMutex;
    // Node-based maps: entries keep their addresses as others are added.
    std::map<std::string, NiStreamType> m_kByName;
    std::unordered_map<const NiRTTI*, const NiStreamType*> m_kByRTTI;
};

bool IsComplete(const NiStreamType& type) {
    if (!type.m_pcName || !*type.m_pcName || !type.m_pfnSave || !type.m_pfnIsEqual)
        return false;
    // The type record is not required: an entry without one is found by name only.
    return type.m_pfnLoadNew || (type.m_pfnCreate && type.m_pfnLoad);
}

}  // namespace

void NiStreamRegisterType(const NiStreamType& type) {
    // An incomplete entry is dropped without any report to the caller.
    if (IsComplete(type))
        Registry::Get().Add(type);
}

const NiStreamType* NiStreamFindType(const char* name) { return name ? Registry::Get().Find(name) : nullptr; }

const NiStreamType* NiStreamFindType(const NiRTTI* rtti) { return rtti ? Registry::Get().Find(rtti) : nullptr; }

bool NiStreamCompare::Links(const NiObject* a, const NiObject* b) {
    if (!a || !b)
        return a == b;
    if (a->GetRTTI() != b->GetRTTI())
        return false;
    // The pair is recorded before its fields are compared. If A links to B and B back to A, the
    // second visit to A returns true and the first visit still decides the result. Pairs are never
    // removed, so shared objects are compared once per pair.
    if (!m_kSeen.insert({a, b}).second)
        return true;
    const NiStreamType* type = NiStreamFindType(a->GetRTTI());
    if (!type)
        return false;
    return type->m_pfnIsEqual(*this, a, b);
}
