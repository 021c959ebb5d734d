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

// The pointer is borrowed from the layer's entry. A caller that goes on to remove that entry must
// take its own reference first.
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
    // Say the main and toggle layers both hold an "a". Destroying the toggle one looks up "a" in
    // the main layer too, finds a different actor there and leaves it filed.
    if (it != layer.end() && it->second == actor)
        layer.erase(it);
}

std::string NameOf(const PetActorInternal& actor) {
    const char* name = actor.GetName();
    return name ? name : "";
}

}  // namespace

// The new actor is in no layer and under no node yet; both are left to the caller. The world set
// here is what BelongsHere later checks.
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
    // The cast compares both sides as the base class, the type an actor holds its world by.
    return actor.GetWorld() == static_cast<const ActorWorld*>(this);
}

PetActor* World::FileNewActor(ActorLayer& layer, NiNode* node, bool updateNode, const char* name, bool animated,
                              bool attach) {
    // A name has to be free in this layer only, so the same name may stand in another one. A taken
    // name yields null and leaves the actor that has it untouched.
    if (!name || Find(layer, name))
        return nullptr;
    PetActorInternalPtr actor = MakeActor(name, animated);
    // Without attach the actor is still filed and can be found by name, but it hangs under no
    // node.
    if (attach) {
        node->AttachChild(actor, true);
        if (updateNode)
            node->Update(0.0f, true);
    }
    layer.emplace(name, actor);
    return PetActorInternal::ToHandle(actor);
}

// Takes the actor out of the node tree but not out of its layer, which the caller does next. The
// returned reference keeps the actor alive once the parent drops its own. A null handle or another
// world's actor gives null, with nothing changed.
PetActorInternalPtr World::DetachOwnActor(PetActor* handle) {
    if (!handle)
        return nullptr;
    PetActorInternalPtr actor = PetActorInternal::FromHandle(handle);
    if (!BelongsHere(*actor))
        return nullptr;
    if (NiNode* parent = actor->GetParent())
        parent->DetachChild(actor);
    return actor;
}

PetActor* World::CreateActor(const char* name, bool animated, bool attach, bool subGroup) {
    // The subGroup flag picks the parent node and also asks for that node's update after the
    // attach.
    return FileNewActor(mainLayer_, subGroup ? subGroupNode_ : actorNode_, subGroup, name, animated, attach);
}

void World::DestroyActor(PetActor* handle) {
    // Held until the end: the last entry to go may be the actor's last reference.
    const PetActorInternalPtr actor = DetachOwnActor(handle);
    if (!actor)
        return;
    // Cleared so that no pointer to a destroyed actor stays behind.
    if (currentActor_ == handle)
        currentActor_ = nullptr;
    const std::string name(NameOf(*actor));
    EraseIfHeld(mainLayer_, name, actor);
    EraseIfHeld(toggleLayer_, name, actor);
}

PetActor* World::FindActor(const char* name) { return PetActorInternal::ToHandle(Find(mainLayer_, name)); }

void World::CreateTagMarker(const char* name) {
    if (!name)
        return;
    // When the main layer already has the name, nothing is created and the existing actor keeps
    // its model.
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

// Only the value 1 shows the group; 0, 2 or any other value hides it.
bool World::ShowToggleGroup(uint32_t shown) {
    if (shown == 1) {
        cloudEffect_->SetSwitchState(true);
        // Already shown: nothing in the tree changes, so the scene update is skipped.
        if (toggleNode_->GetParent() == sceneRoot_)
            return true;
        sceneRoot_->AttachChild(toggleNode_);
    } else {
        cloudEffect_->SetSwitchState(false);
        if (toggleNode_->GetParent() == sceneRoot_)
            sceneRoot_->DetachChild(toggleNode_);
    }
    // Attaching or detaching a subtree changes the root's bounds, properties and effects, which
    // this brings up to date.
    UpdateScene();
    return true;
}

PetActor* World::CreateToggleActor(const char* name, bool animated, bool attach) {
    // Works while the group is hidden too: the actor goes under the toggle node, whether or not
    // that node hangs in the scene.
    return FileNewActor(toggleLayer_, toggleNode_, true, name, animated, attach);
}

void World::DestroyToggleActor(PetActor* handle) {
    const PetActorInternalPtr actor = DetachOwnActor(handle);
    if (actor)
        EraseIfHeld(toggleLayer_, NameOf(*actor), actor);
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
    // Filed last, once the model is set and its animation started.
    overlayLayer_.emplace(name, actor);
}

void World::DestroyOverlayActor(const char* name) {
    PetActorInternal* found = Find(overlayLayer_, name);
    const PetActorInternalPtr actor = found ? DetachOwnActor(PetActorInternal::ToHandle(found)) : nullptr;
    if (actor)
        EraseIfHeld(overlayLayer_, name, actor);
}

void World::MoveOverlayActor(const char* name, float x, float y, float z) {
    PetActorInternal* actor = Find(overlayLayer_, name);
    if (actor && BelongsHere(*actor))
        actor->SetPositionXYZ(x, y, z);
}

void World::PurgeTagActors() {
    // Names are gathered first because destroying an actor erases its entry, which would
    // invalidate the iterator of a loop over the layer. They are copies, as each key goes with its
    // entry.
    std::vector<std::string> names;
    for (const auto& [name, actor] : mainLayer_) {
        const int32_t type = actor->GetTagType();
        if (type == TAG_NPC_GENERATION || type == TAG_PET_ENTER)
            names.push_back(name);
    }
    for (const std::string& name : names)
        DestroyActorByName(name.c_str());
}
