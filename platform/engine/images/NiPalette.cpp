/*
 * Builds a colour table of at most 256 entries, so a given array needs no more than that; a copy
 * starts its own revision count.
 */
#include "platform/engine/images/NiPalette.h"

#include <algorithm>

NiImplementRTTI(NiPalette, NiObject);

NiPalette::NiPalette(bool hasAlpha, unsigned int numEntries, const Entry* entries)
    : m_kEntries(std::min(numEntries, 256u)), m_bHasAlpha(hasAlpha) {
    if (entries)
        std::copy_n(entries, m_kEntries.size(), m_kEntries.begin());
}

NiPalette::NiPalette(const NiPalette& other)
    : NiObject(), m_kEntries(other.m_kEntries), m_bHasAlpha(other.m_bHasAlpha) {}
