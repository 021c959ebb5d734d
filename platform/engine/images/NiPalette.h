#pragma once
// The colour table of palettised pixel data: entries of four bytes, red, green, blue and alpha.

#include "platform/engine/core/NiObject.h"

#include <atomic>
#include <cstdint>
#include <vector>

class NiPalette : public NiObject {
    NiDeclareRTTI;

public:
    struct Entry {
        uint8_t m_ucRed = 0, m_ucGreen = 0, m_ucBlue = 0, m_ucAlpha = 255;
    };

    // numEntries entries (at most 256), copied from entries or all opaque black.
    NiPalette(bool hasAlpha, unsigned int numEntries, const Entry* entries = nullptr);
    NiPalette(const NiPalette& other);

    unsigned int GetNumEntries() const { return static_cast<unsigned int>(m_kEntries.size()); }
    const Entry* GetEntries() const { return m_kEntries.data(); }
    Entry* GetEntries() { return m_kEntries.data(); }
    bool GetHasAlpha() const { return m_bHasAlpha; }

    unsigned int GetRevisionID() const { return m_uiRevisionID.load(); }
    void MarkAsChanged() { ++m_uiRevisionID; }

private:
    std::vector<Entry> m_kEntries;
    bool m_bHasAlpha;
    std::atomic<unsigned int> m_uiRevisionID{1};
};
