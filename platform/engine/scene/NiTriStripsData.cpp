/*
 * Stores triangle strips as a list of lengths and one concatenated index array, and turns a flat
 * triangle number into three corners. The triangle count is worked out once, at construction, from
 * the lengths; lookups then walk the strips to find where a triangle lies. Both arrays belong to
 * the object, and a clone gets both or neither.
 */
#include "platform/engine/scene/NiTriStripsData.h"

#include "platform/engine/scene/NiTriangleWalk.h"

namespace {

// Strips shorter than three indices add nothing: lengths 5, 2 and 4 give 3 + 0 + 2 = 5. The sum
// cannot wrap, since 65535 strips of 65533 triangles still fit in 32 bits. Null lengths give zero.
unsigned short CountTriangles(unsigned short strips, const unsigned short* lengths) {
    unsigned int triangles = 0;
    for (unsigned short s = 0; lengths && s < strips; ++s) {
        if (lengths[s] >= 3)
            triangles += lengths[s] - 2u;
    }
    // More than the 16-bit count can hold: the rest of the strips are not used.
    return static_cast<unsigned short>(triangles > 0xFFFF ? 0xFFFF : triangles);
}

}  // namespace

NiImplementRTTI(NiTriStripsData, NiTriBasedGeomData);
NiImplementCreateClone(NiTriStripsData)

NiTriStripsData::NiTriStripsData(unsigned short vertices, NiPoint3* vertex, NiPoint3* normal, NiColorA* color,
                                 NiPoint2* texture, unsigned short textureSets, unsigned short strips,
                                 unsigned short* stripLengths, unsigned short* stripLists)
    : NiTriBasedGeomData(vertices, vertex, normal, color, texture, textureSets,
                         stripLists ? CountTriangles(strips, stripLengths) : 0),
      m_usStrips(stripLengths ? strips : 0),
      m_pusStripLengths(stripLengths),
      m_pusStripLists(stripLists) {}

NiTriStripsData::~NiTriStripsData() {
    NiFree(m_pusStripLengths);
    NiFree(m_pusStripLists);
}

// Counts indices, not triangles, so strips too short to form a triangle are included. CopyMembers
// relies on this to size the copy of the index array.
unsigned int NiTriStripsData::GetStripListLength() const {
    unsigned int length = 0;
    for (unsigned short s = 0; s < m_usStrips; ++s)
        length += m_pusStripLengths[s];
    return length;
}

bool NiTriStripsData::GetTriangleIndices(unsigned short i, unsigned short& i0, unsigned short& i1,
                                         unsigned short& i2) const {
    if (i >= m_usTriangles)
        return false;
    // start is the strip's offset in the index array and remaining the triangle's number within
    // the strip. With lengths 5 and 4, triangle 4 skips the first strip's 3 triangles, leaving
    // start 5 and remaining 1. It is odd, so the corners are entries 6, 8 and 7.
    unsigned int start = 0;
    unsigned int remaining = i;
    for (unsigned short s = 0; s < m_usStrips; ++s) {
        unsigned int length = m_pusStripLengths[s];
        unsigned int inStrip = length >= 3 ? length - 2 : 0;
        if (remaining < inStrip) {
            // Parity comes from the position within the strip, not from i, because winding starts
            // afresh with each strip.
            NiStripTriangleCorners(m_pusStripLists + start + remaining, (remaining & 1) != 0, i0, i1, i2);
            return true;
        }
        remaining -= inStrip;
        // The offset moves by the full length even when the strip gave no triangles, as its
        // indices still occupy the array.
        start += length;
    }
    // Reached if the lengths, which GetStripLengths exposes for writing, now give fewer triangles
    // than were counted at construction.
    return false;
}

void NiTriStripsData::CopyMembers(NiTriStripsData* dest, NiCloningProcess& cloning) {
    NiTriBasedGeomData::CopyMembers(dest, cloning);
    dest->m_pusStripLengths = NiCopyArray(m_pusStripLengths, m_usStrips);
    dest->m_pusStripLists = NiCopyArray(m_pusStripLists, GetStripListLength());
    // One array is useless without the other, so a single missing copy drops both and clears the
    // counts set by the base call. The strip count is assigned only on success; a
    // default-constructed clone otherwise keeps zero strips.
    if (!dest->m_pusStripLengths || !dest->m_pusStripLists) {
        NiFree(dest->m_pusStripLengths);
        NiFree(dest->m_pusStripLists);
        dest->m_pusStripLengths = dest->m_pusStripLists = nullptr;
        dest->m_usTriangles = dest->m_usActiveTriangles = 0;
        return;
    }
    dest->m_usStrips = m_usStrips;
}
