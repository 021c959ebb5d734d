#pragma once
// Walking a geometry's triangles in order. GetTriangleIndices finds a strip triangle's strip from
// the first strip on, so a loop over every triangle through it costs triangles × strips; the walk
// here goes through the strips once.

#include "platform/engine/scene/NiTriStripsData.h"

#include <algorithm>

// The corners of a strip triangle starting at corners; every second triangle of a strip winds the
// other way, and swapping its last two corners keeps one facing.
inline void NiStripTriangleCorners(const unsigned short* corners, bool odd, unsigned short& i0, unsigned short& i1,
                                   unsigned short& i2) {
    i0 = corners[0];
    i1 = corners[odd ? 2 : 1];
    i2 = corners[odd ? 1 : 2];
}

// Calls visit(i, i0, i1, i2) for triangles 0 .. count − 1 of the data (at most its triangle
// count), in order, until visit returns false.
template <class Visit>
void NiForEachTriangle(const NiTriBasedGeomData& data, unsigned int count, Visit&& visit) {
    count = std::min<unsigned int>(count, data.GetTriangleCount());
    const NiTriStripsData* strips = NiDynamicCast(NiTriStripsData, &data);
    if (!strips) {
        for (unsigned int i = 0; i < count; ++i) {
            unsigned short i0, i1, i2;
            const auto triangle = static_cast<unsigned short>(i);
            if (data.GetTriangleIndices(triangle, i0, i1, i2) && !visit(triangle, i0, i1, i2))
                return;
        }
        return;
    }
    const unsigned short* lengths = strips->GetStripLengths();
    const unsigned short* corners = strips->GetStripLists();
    unsigned int triangle = 0;
    for (unsigned short s = 0; triangle < count && s < strips->GetStripCount(); ++s) {
        const unsigned int inStrip = lengths[s] >= 3 ? std::min<unsigned int>(lengths[s] - 2u, count - triangle) : 0;
        for (unsigned int t = 0; t < inStrip; ++t, ++triangle) {
            unsigned short i0, i1, i2;
            NiStripTriangleCorners(corners + t, (t & 1) != 0, i0, i1, i2);
            if (!visit(static_cast<unsigned short>(triangle), i0, i1, i2))
                return;
        }
        corners += lengths[s];
    }
}
