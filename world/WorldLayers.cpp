// A world's three actor layers: creating, finding, moving and destroying actors of the main, toggle
// and overlay layers, tag markers and the purge of tag actors, and showing the toggle layer.

#include <string>
#include <vector>

#include "actors/KfmActor.h"
#include "actors/NifActor.h"
#include "world/World.h"

namespace {

// Loaded at once from the current directory or a pack, not from under the data path.
constexpr const char* kTagMarkerModel = "Data/Community/EditorRes/npctag.nif";

PetActorInternal* Find(const World::ActorLayer& layer, const char* name) {
    if (!name)
        return nullptr;
    const auto it = layer.find(std::string_view(name));
    return it == layer.end() ? nullptr : it->second.Get();
}

// The entry of the name goes only when it holds this very actor: another layer's actor of the same
// name keeps its own.
void EraseIfHeld(World::ActorLayer& layer, const std::string& name, const PetActorInternal* actor) {
    const auto it = layer.find(name);
    if (it != layer.end() && it->second == actor)
        layer.erase(it);
}

void Detach(PetActorInternal& actor) {
    if (NiNode* parent = actor.GetParent())
        parent->DetachChild(&actor);
}

}  // namespace

PetActorInternalPtr World::MakeActor(const char* name, bool animated) {
    PetActorInternalPtr actor;
    if (animated)
        actor = new KfmActor;
    else
        actor = new NifActor;
    actor->SetName(name);
    actor->SetWorld(this);
    return actor;
}

bool World::BelongsHere(const PetActorInternal& actor) const {
    return actor.GetWorld() == static_cast<const ActorWorld*>(this);
}

PetActor* World::CreateActor(const char* name, bool animated, bool attach, bool subGroup) {
    if (!name || Find(mainLayer_, name))
        return nullptr;
    PetActorInternalPtr actor = MakeActor(name, animated);
    if (attach) {
        if (subGroup) {
            subGroupNode_->AttachChild(actor, true);
            subGroupNode_->Update(0.0f, true);
        } else {
            actorNode_->AttachChild(actor, true);
        }
    }
    mainLayer_.emplace(name, actor);
    return PetActorInternal::ToHandle(actor);
}

void World::DestroyActor(PetActor* handle) {
    if (!handle)
        return;
    // Held until the end: the last entry to go may be the actor's last reference.
    const PetActorInternalPtr actor = PetActorInternal::FromHandle(handle);
    if (!BelongsHere(*actor))
        return;
    Detach(*actor);
    if (currentActor_ == handle)
        currentActor_ = nullptr;
    const std::string name(actor->GetName() ? actor->GetName() : "");
    EraseIfHeld(mainLayer_, name, actor);
    EraseIfHeld(toggleLayer_, name, actor);
}

PetActor* World::FindActor(const char* name) { return PetActorInternal::ToHandle(Find(mainLayer_, name)); }

void World::CreateTagMarker(const char* name) {
    if (!name)
        return;
    if (PetActor* actor = CreateActor(name, false, true, false)) {
        actor->SetModel(kTagMarkerModel);
        actor->PlayDefaultAnimation();
    }
}

void World::MoveActor(const char* name, float x, float y, float z) {
    if (PetActorInternal* actor = Find(mainLayer_, name))
        actor->SetPositionXYZ(x, y, z);
}

void World::DestroyActorByName(const char* name) {
    if (PetActorInternal* actor = Find(mainLayer_, name))
        DestroyActor(PetActorInternal::ToHandle(actor));
}

bool World::ShowToggleGroup(uint32_t shown) {
    if (shown == 1) {
        cloudEffect_->SetSwitchState(true);
        if (toggleNode_->GetParent() == sceneRoot_)
            return true;
        sceneRoot_->AttachChild(toggleNode_);
    } else {
        cloudEffect_->SetSwitchState(false);
        if (toggleNode_->GetParent() == sceneRoot_)
            sceneRoot_->DetachChild(toggleNode_);
    }
    UpdateScene();
    return true;
}

PetActor* World::CreateToggleActor(const char* name, bool animated, bool attach) {
    if (!name || Find(toggleLayer_, name))
        return nullptr;
    PetActorInternalPtr actor = MakeActor(name, animated);
    if (attach) {
        toggleNode_->AttachChild(actor, true);
        toggleNode_->Update(0.0f, true);
    }
    toggleLayer_.emplace(name, actor);
    return PetActorInternal::ToHandle(actor);
}

void World::DestroyToggleActor(PetActor* handle) {
    if (!handle)
        return;
    const PetActorInternalPtr actor = PetActorInternal::FromHandle(handle);
    if (!BelongsHere(*actor))
        return;
    Detach(*actor);
    const std::string name(actor->GetName() ? actor->GetName() : "");
    EraseIfHeld(toggleLayer_, name, actor);
}

PetActor* World::FindToggleActor(const char* name) { return PetActorInternal::ToHandle(Find(toggleLayer_, name)); }

void World::CreateOverlayActor(const char* name, const char* file) {
    if (!name || !file || Find(overlayLayer_, name))
        return;
    PetActorInternalPtr actor = MakeActor(name, false);
    overlayNode_->AttachChild(actor, true);
    // The client's file name as it is, not under the data path.
    actor->SetModel(file);
    actor->PlayDefaultAnimation();
    overlayLayer_.emplace(name, actor);
}

void World::DestroyOverlayActor(const char* name) {
    const PetActorInternalPtr actor = Find(overlayLayer_, name);
    if (!actor || !BelongsHere(*actor))
        return;
    Detach(*actor);
    EraseIfHeld(overlayLayer_, name, actor);
}

void World::MoveOverlayActor(const char* name, float x, float y, float z) {
    PetActorInternal* actor = Find(overlayLayer_, name);
    if (actor && BelongsHere(*actor))
        actor->SetPositionXYZ(x, y, z);
}

void World::PurgeTagActors() {
    std::vector<std::string> names;
    for (const auto& [name, actor] : mainLayer_) {
        const int32_t type = actor->GetTagType();
        if (type == TAG_NPC_GENERATION || type == TAG_PET_ENTER)
            names.push_back(name);
    }
    for (const std::string& name : names)
        DestroyActorByName(name.c_str());
}
