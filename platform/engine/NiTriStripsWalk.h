#pragma once
// Walking strip triangles. GetTriangleIndices finds a triangle's strip from the first strip on, so
// a loop over every triangle through it costs triangles × strips; a draw walks the strips once.

#include "platform/engine/NiTriStripsData.h"

#include <algorithm>

// The corners of a strip triangle starting at corners; every second triangle of a strip winds the
// other way, and swapping its last two corners keeps one facing.
inline void NiStripTriangleCorners(const unsigned short* corners, bool odd, unsigned short& i0,
                                   unsigned short& i1, unsigned short& i2) {
    i0 = corners[0];
    i1 = corners[odd ? 2 : 1];
    i2 = corners[odd ? 1 : 2];
}

// Calls visit(i0, i1, i2) for the first count triangles of the data, in triangle order.
template <class Visit>
void NiForEachStripTriangle(const NiTriStripsData& data, unsigned int count, Visit&& visit) {
    const unsigned short* lengths = data.GetStripLengths();
    const unsigned short* corners = data.GetStripLists();
    unsigned int left = std::min<unsigned int>(count, data.GetTriangleCount());
    for (unsigned short s = 0; left > 0 && s < data.GetStripCount(); ++s) {
        const unsigned int inStrip = lengths[s] >= 3 ? std::min<unsigned int>(lengths[s] - 2u, left) : 0;
        for (unsigned int t = 0; t < inStrip; ++t) {
            unsigned short i0, i1, i2;
            NiStripTriangleCorners(corners + t, (t & 1) != 0, i0, i1, i2);
            visit(i0, i1, i2);
        }
        left -= inStrip;
        corners += lengths[s];
    }
}
