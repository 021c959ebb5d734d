#pragma once
// A factory of one instance per class key. Registering a key calls its creator once and keeps the
// instance with the key's destroyer; registering a used key destroys the old instance first. The
// creator may return null, which is kept as the key's instance. The factory destroys every
// instance it still holds when it is deleted. T is the instances' pointer type.
//
// The factory itself is made with the engine allocator and deleted through its virtual destructor.
// Registration is for start-up on one thread; look-ups may run on any thread afterwards.

#include "platform/engine/core/NiFixedString.h"
#include "platform/engine/core/NiMemory.h"

#include <map>
#include <typeinfo>

template <class T>
class NiTFactory : public NiMemObject {
public:
    using CreateFunction = T (*)();
    using DestroyFunction = void (*)(T);

    NiTFactory() = default;
    NiTFactory(const NiTFactory&) = delete;
    NiTFactory& operator=(const NiTFactory&) = delete;
    virtual ~NiTFactory() { UnregisterAll(); }

    // Creates the key's instance now. A null key is refused.
    bool Register(const NiFixedString& key, CreateFunction create, DestroyFunction destroy) {
        if (!key.Exists())
            return false;
        Unregister(key);
        Entry entry{create, destroy, create ? create() : T()};
        m_kEntries.emplace(key, entry);
        ++m_uiRegistrationCount;
        return true;
    }
    // Destroys the key's instance; false when the key is not registered.
    bool Unregister(const NiFixedString& key) {
        auto it = m_kEntries.find(key);
        if (it == m_kEntries.end())
            return false;
        Entry entry = it->second;
        m_kEntries.erase(it);
        if (entry.m_pfnDestroy)
            entry.m_pfnDestroy(entry.m_kInstance);
        return true;
    }
    void UnregisterAll() {
        while (!m_kEntries.empty())
            Unregister(m_kEntries.begin()->first);
    }

    // The key's instance; null when the key is not registered or its creator gave null.
    T GetPersistent(const NiFixedString& key) const {
        auto it = m_kEntries.find(key);
        return it == m_kEntries.end() ? T() : it->second.m_kInstance;
    }
    bool IsRegistered(const NiFixedString& key) const { return m_kEntries.count(key) != 0; }
    unsigned int GetCount() const { return static_cast<unsigned int>(m_kEntries.size()); }

    // Inspection for tests: registrations made over the factory's life, replacements included, and
    // the class of a key's instance (null when the key has none).
    unsigned int GetRegistrationCount() const { return m_uiRegistrationCount; }
    const std::type_info* GetInstanceType(const NiFixedString& key) const {
        const T instance = GetPersistent(key);
        return instance ? &typeid(*instance) : nullptr;
    }

private:
    struct Entry {
        CreateFunction m_pfnCreate;
        DestroyFunction m_pfnDestroy;
        T m_kInstance;
    };

    std::map<NiFixedString, Entry> m_kEntries;
    unsigned int m_uiRegistrationCount = 0;
};
