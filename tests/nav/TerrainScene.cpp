/*
 * Builds engine scenes from plain triangle lists: MakeShape turns a list into an indexed shape,
 * and MakeTerrain hangs such shapes under one named node.
 */
#include "tests/nav/TerrainScene.h"

#include <map>
#include <tuple>

#include "platform/engine/core/NiMemory.h"
#include "platform/engine/scene/NiMaterialProperty.h"

namespace navtest {

NiTriShapePtr MakeShape(const std::vector<Triangle>& triangles, bool withMaterial) {
    // Maps a corner's exact coordinates to its vertex number, so corners merge only when x, y and
    // z are all equal: the two triangles of a quad need 4 vertices, not 6.
    std::map<std::tuple<float, float, float>, unsigned short> index;
    std::vector<NiPoint3> vertices;
    std::vector<unsigned short> list;
    for (const Triangle& t : triangles) {
        for (const NiPoint3& p : {t.a, t.b, t.c}) {
            const auto key = std::make_tuple(p.x, p.y, p.z);
            auto it = index.find(key);
            if (it == index.end()) {
                it = index.emplace(key, static_cast<unsigned short>(vertices.size())).first;
                vertices.push_back(p);
            }
            list.push_back(it->second);
        }
    }
    // The shape is built on these arrays and nothing here frees them. They come from the engine's
    // allocator, not from the vectors, whose storage ends with this function.
    NiPoint3* vertexArray = NiAlloc<NiPoint3>(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i)
        vertexArray[i] = vertices[i];
    unsigned short* triList = NiAlloc<unsigned short>(list.size());
    for (size_t i = 0; i < list.size(); ++i)
        triList[i] = list[i];
    NiTriShapePtr shape = new NiTriShape(static_cast<unsigned short>(vertices.size()), vertexArray, nullptr, nullptr,
                                         nullptr, 0, static_cast<unsigned short>(triangles.size()), triList);
    if (withMaterial)
        shape->AttachProperty(new NiMaterialProperty);
    return shape;
}

NiNodePtr MakeTerrain(const std::vector<NiAVObject*>& children) {
    NiNodePtr terrain = new NiNode;
    terrain->SetName("terrain");
    for (NiAVObject* child : children)
        terrain->AttachChild(child);
    return terrain;
}

}  // namespace navtest
