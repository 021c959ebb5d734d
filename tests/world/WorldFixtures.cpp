/*
 * Puts actors into a world's layers and takes them out again, and builds small assets in memory: a
 * square mesh and a TGA image. A filed actor is held in two places, the layer's name map and the
 * scene graph, and both have to change together. LayerOf and NodeOf therefore have to pair the
 * same map and node for a given Layer value.
 */
#include "tests/world/WorldFixtures.h"

#include <algorithm>

#include "platform/engine/core/NiMemory.h"

World::ActorLayer& WorldTestAccess::LayerOf(World& world, Layer layer) {
    switch (layer) {
        case Layer::Main:
            return world.mainLayer_;
        case Layer::Toggle:
            return world.toggleLayer_;
        default:
            return world.overlayLayer_;
    }
}

NiNode* WorldTestAccess::NodeOf(World& world, Layer layer) {
    switch (layer) {
        case Layer::Main:
            return world.actorNode_;
        case Layer::Toggle:
            return world.toggleNode_;
        default:
            return world.overlayNode_;
    }
}

void WorldTestAccess::File(World& world, Layer layer, PetActorInternal* actor, const char* name) {
    actor->SetName(name);
    LayerOf(world, layer)[name] = actor;
    NodeOf(world, layer)->AttachChild(actor, true);
}

void WorldTestAccess::Unfile(World& world, Layer layer, const char* name) {
    World::ActorLayer& map = LayerOf(world, layer);
    auto it = map.find(std::string_view(name));
    if (it == map.end())
        return;
    // Keeps the actor alive through the erase and the detach, either of which may drop the last
    // other reference.
    const PetActorInternalPtr actor = it->second;
    map.erase(it);
    if (NiNode* parent = actor->GetParent())
        parent->DetachChild(actor);
}

size_t WorldTestAccess::Count(World& world, Layer layer) { return LayerOf(world, layer).size(); }

namespace worldtest {

NiImplementRTTI(UpdateCounter, NiTimeController);

NiTriShapePtr Quad(float x, float y, float z, float half) {
    // The shape's data takes over both arrays and frees them with the engine's allocator, so the
    // index list is copied off the stack too.
    NiPoint3* vertices = NiAlloc<NiPoint3>(4);
    vertices[0] = NiPoint3(x - half, y - half, z);
    vertices[1] = NiPoint3(x + half, y - half, z);
    vertices[2] = NiPoint3(x + half, y + half, z);
    vertices[3] = NiPoint3(x - half, y + half, z);
    unsigned short* triangles = NiAlloc<unsigned short>(6);
    // Both triangles run counter-clockwise seen from +z, which makes the square face that way.
    const unsigned short list[6] = {0, 1, 2, 0, 2, 3};
    std::copy(list, list + 6, triangles);
    NiTriShapePtr quad = new NiTriShape(4, vertices, nullptr, nullptr, nullptr, 0, 2, triangles);
    quad->GetModelData()->ComputeBound();
    return quad;
}

std::string SolidTga(unsigned int side, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    std::string file(18, '\0');
    file[2] = 2;  // true colour, uncompressed
    // Width and height are 16-bit with the low byte first: a side of 300 is stored as 44, 1.
    file[12] = static_cast<char>(side & 0xFF);
    file[13] = static_cast<char>(side >> 8);
    file[14] = static_cast<char>(side & 0xFF);
    file[15] = static_cast<char>(side >> 8);
    file[16] = 32;
    file[17] = 8;  // eight alpha bits
    // TGA stores a texel as blue, green, red, alpha.
    for (unsigned int i = 0; i < side * side; ++i)
        file += {static_cast<char>(b), static_cast<char>(g), static_cast<char>(r), static_cast<char>(a)};
    return file;
}

}  // namespace worldtest
