#pragma once
// An interned, reference-counted string: equal texts share one entry, so equality is a pointer
// test and copies are cheap. The intern table is thread-safe. A default string holds no text and
// converts to null.

#include <cstddef>
#include <functional>

class NiFixedString {
public:
    NiFixedString() = default;
    NiFixedString(const char* text);
    NiFixedString(const NiFixedString& other);
    NiFixedString(NiFixedString&& other) noexcept : m_pcText(other.m_pcText) { other.m_pcText = nullptr; }
    ~NiFixedString();

    NiFixedString& operator=(const NiFixedString& other);
    NiFixedString& operator=(NiFixedString&& other) noexcept;
    NiFixedString& operator=(const char* text);

    // The text, valid while any string holds it; null when none.
    operator const char*() const { return m_pcText; }
    const char* c_str() const { return m_pcText; }
    bool Exists() const { return m_pcText != nullptr; }
    size_t GetLength() const;

    bool operator==(const NiFixedString& other) const { return m_pcText == other.m_pcText; }
    bool operator!=(const NiFixedString& other) const { return m_pcText != other.m_pcText; }
    // Text comparison; a string without text equals only null.
    bool operator==(const char* text) const;
    bool operator!=(const char* text) const { return !(*this == text); }
    // Text order (no text first), for ordered containers.
    bool operator<(const NiFixedString& other) const;

    // Distinct texts in the intern table.
    static size_t GetTableSize();

private:
    void Release();

    const char* m_pcText = nullptr;
};

template <>
struct std::hash<NiFixedString> {
    size_t operator()(const NiFixedString& text) const noexcept { return std::hash<const char*>()(text.c_str()); }
};
