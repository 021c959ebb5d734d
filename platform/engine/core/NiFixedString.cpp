#include "platform/engine/core/NiFixedString.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string_view>
#include <unordered_map>

namespace {

// One interned text: a header followed by the characters. A count drops to zero only under the
// table lock, so a lookup never revives an entry that is being freed.
struct Entry {
    std::atomic<unsigned int> m_uiRefs;
    size_t m_uiLength;

    char* Text() { return reinterpret_cast<char*>(this + 1); }
    static Entry* FromText(const char* text) { return reinterpret_cast<Entry*>(const_cast<char*>(text)) - 1; }
};

struct Table {
    std::mutex m_kMutex;
    std::unordered_map<std::string_view, Entry*> m_kEntries;
};

Table& GetTable() {
    // Never destroyed: strings in static objects may be released during process exit.
    static Table* table = new Table;
    return *table;
}

const char* Intern(const char* text) {
    if (!text)
        return nullptr;
    Table& table = GetTable();
    std::lock_guard<std::mutex> lock(table.m_kMutex);
    std::string_view key(text);
    auto it = table.m_kEntries.find(key);
    if (it != table.m_kEntries.end()) {
        it->second->m_uiRefs.fetch_add(1, std::memory_order_relaxed);
        return it->second->Text();
    }
    // Host allocation: the table's texts are not engine objects and must not fail on the test hook.
    void* block = std::malloc(sizeof(Entry) + key.size() + 1);
    if (!block)
        return nullptr;
    Entry* entry = new (block) Entry;
    entry->m_uiRefs.store(1, std::memory_order_relaxed);
    entry->m_uiLength = key.size();
    std::memcpy(entry->Text(), text, key.size() + 1);
    table.m_kEntries.emplace(std::string_view(entry->Text(), key.size()), entry);
    return entry->Text();
}

void AddRef(const char* text) {
    if (text)
        Entry::FromText(text)->m_uiRefs.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

NiFixedString::NiFixedString(const char* text) : m_pcText(Intern(text)) {}

NiFixedString::NiFixedString(const NiFixedString& other) : m_pcText(other.m_pcText) { AddRef(m_pcText); }

NiFixedString::~NiFixedString() { Release(); }

NiFixedString& NiFixedString::operator=(const NiFixedString& other) {
    if (m_pcText != other.m_pcText) {
        AddRef(other.m_pcText);
        Release();
        m_pcText = other.m_pcText;
    }
    return *this;
}

NiFixedString& NiFixedString::operator=(NiFixedString&& other) noexcept {
    if (this != &other) {
        Release();
        m_pcText = other.m_pcText;
        other.m_pcText = nullptr;
    }
    return *this;
}

NiFixedString& NiFixedString::operator=(const char* text) {
    const char* interned = Intern(text);
    Release();
    m_pcText = interned;
    return *this;
}

size_t NiFixedString::GetLength() const { return m_pcText ? Entry::FromText(m_pcText)->m_uiLength : 0; }

bool NiFixedString::operator==(const char* text) const {
    if (!m_pcText || !text)
        return m_pcText == text;
    return std::strcmp(m_pcText, text) == 0;
}

bool NiFixedString::operator<(const NiFixedString& other) const {
    if (!m_pcText || !other.m_pcText)
        return !m_pcText && other.m_pcText;
    return std::strcmp(m_pcText, other.m_pcText) < 0;
}

size_t NiFixedString::GetTableSize() {
    Table& table = GetTable();
    std::lock_guard<std::mutex> lock(table.m_kMutex);
    return table.m_kEntries.size();
}

void NiFixedString::Release() {
    if (!m_pcText)
        return;
    Entry* entry = Entry::FromText(m_pcText);
    m_pcText = nullptr;
    unsigned int refs = entry->m_uiRefs.load(std::memory_order_relaxed);
    while (refs > 1) {
        if (entry->m_uiRefs.compare_exchange_weak(refs, refs - 1, std::memory_order_acq_rel))
            return;
    }
    // Possibly the last reference: decide under the lock, where lookups take theirs.
    Table& table = GetTable();
    std::lock_guard<std::mutex> lock(table.m_kMutex);
    if (entry->m_uiRefs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        table.m_kEntries.erase(std::string_view(entry->Text(), entry->m_uiLength));
        entry->~Entry();
        std::free(entry);
    }
}
