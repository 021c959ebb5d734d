#pragma once
// Small scene pieces built in code for the engine's scene, camera and pick tests.

#include "platform/engine/scene/NiNode.h"
#include "platform/engine/scene/NiTriShape.h"

#include <cstring>

namespace scene_fixtures {

// A triangle list over the given corners, facing +z when they wind counter-clockwise from above.
inline NiTriShape* MakeShape(const NiPoint3* corners, unsigned short vertices, const unsigned short* indices,
                             unsigned short triangles) {
    NiPoint3* vertex = NiAlloc<NiPoint3>(vertices);
    unsigned short* list = NiAlloc<unsigned short>(3u * triangles);
    std::memcpy(static_cast<void*>(vertex), corners, sizeof(NiPoint3) * vertices);
    std::memcpy(list, indices, sizeof(unsigned short) * 3u * triangles);
    return new NiTriShape(vertices, vertex, nullptr, nullptr, nullptr, 0, triangles, list);
}

// A square of side 2·half in the plane z, centred on (cx, cy), facing +z.
inline NiTriShape* MakeQuad(float half, float z = 0.0f, float cx = 0.0f, float cy = 0.0f) {
    const NiPoint3 corners[4] = {
        {cx - half, cy - half, z}, {cx + half, cy - half, z}, {cx + half, cy + half, z}, {cx - half, cy + half, z}};
    const unsigned short indices[6] = {0, 1, 2, 0, 2, 3};
    return MakeShape(corners, 4, indices, 2);
}

// A height field of cells × cells quads of the given size from (0, 0), facing +z; the height at a
// vertex is height(x, y).
template <class Height>
NiTriShape* MakeTerrain(unsigned int cells, float size, Height height) {
    unsigned int side = cells + 1;
    unsigned short vertices = static_cast<unsigned short>(side * side);
    unsigned short triangles = static_cast<unsigned short>(2 * cells * cells);
    NiPoint3* vertex = NiAlloc<NiPoint3>(vertices);
    unsigned short* list = NiAlloc<unsigned short>(3u * triangles);
    for (unsigned int y = 0; y < side; ++y)
        for (unsigned int x = 0; x < side; ++x)
            vertex[y * side + x] = NiPoint3(x * size, y * size, height(x * size, y * size));
    unsigned short* out = list;
    for (unsigned int y = 0; y < cells; ++y) {
        for (unsigned int x = 0; x < cells; ++x) {
            unsigned short a = static_cast<unsigned short>(y * side + x), b = static_cast<unsigned short>(a + 1);
            unsigned short c = static_cast<unsigned short>(a + side), d = static_cast<unsigned short>(c + 1);
            const unsigned short quad[6] = {a, b, d, a, d, c};
            for (unsigned short index : quad)
                *out++ = index;
        }
    }
    return new NiTriShape(vertices, vertex, nullptr, nullptr, nullptr, 0, triangles, list);
}

}  // namespace scene_fixtures
