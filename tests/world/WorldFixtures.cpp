#include "tests/world/WorldFixtures.h"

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
    const PetActorInternalPtr actor = it->second;
    map.erase(it);
    if (NiNode* parent = actor->GetParent())
        parent->DetachChild(actor);
}

size_t WorldTestAccess::Count(World& world, Layer layer) { return LayerOf(world, layer).size(); }
