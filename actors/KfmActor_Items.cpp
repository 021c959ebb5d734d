// The animated actor's items: adornments hung under its dummy nodes and skin items bound to its
// skeleton. An item is an actor of its own that leaves its world and becomes part of the wearer's
// subtree, drawn, updated and destroyed with it.

#include "actors/ActorWorld.h"
#include "actors/KfmActor.h"
#include "actors/NifActor.h"
#include "platform/engine/scene/NiGeometry.h"
#include "platform/engine/skin/NiSkinInstance.h"

namespace {

// The first object of the name below the node, the node itself left out: an actor named like the
// part asked for must not take itself out of its own parent.
NiAVObject* FindDescendant(NiNode& node, const char* name) {
    const NiFixedString wanted(name);
    for (unsigned int slot = 0; slot < node.GetArrayCount(); ++slot) {
        if (NiAVObject* child = node.GetAt(slot)) {
            if (NiAVObject* found = child->GetObjectByName(wanted))
                return found;
        }
    }
    return nullptr;
}

NiNode* FindDescendantNode(NiNode& node, const char* name) { return NiDynamicCast(NiNode, FindDescendant(node, name)); }

// Every actor of the subtree lives in the world from now on.
void SetWorldOfSubtree(NiAVObject& object, ActorWorld* world) {
    if (PetActorInternal* actor = NiDynamicCast(PetActorInternal, &object))
        actor->SetWorld(world);
    if (NiNode* node = NiDynamicCast(NiNode, &object)) {
        for (unsigned int slot = 0; slot < node->GetArrayCount(); ++slot) {
            if (NiAVObject* child = node->GetAt(slot))
                SetWorldOfSubtree(*child, world);
        }
    }
}

// A worn static item is driven by its holder's update; a worn animated item refreshes its light.
void MarkAttached(PetActorInternal& item) {
    if (NifActor* still = NiDynamicCast(NifActor, &item))
        still->SetAttachedAsItem();
    else if (KfmActor* animated = NiDynamicCast(KfmActor, &item))
        animated->SetLightRefresh();
}

bool Inside(const NiAVObject* object, const NiAVObject& subtree) {
    for (; object; object = object->GetParent()) {
        if (object == &subtree)
            return true;
    }
    return false;
}

// Whether the test holds for the skin's root parent or one of its bones.
template <class Test>
bool AnySkinNode(const NiSkinInstance& skin, Test test) {
    if (test(skin.GetRootParent()))
        return true;
    for (unsigned int bone = 0; bone < skin.GetBoneCount(); ++bone) {
        if (test(skin.GetBone(bone)))
            return true;
    }
    return false;
}

// Whether the test holds for the skin of a geometry in the object's subtree, the subtree of skip
// left out.
template <class Test>
bool AnySkin(const NiAVObject& object, const NiAVObject* skip, Test test) {
    if (&object == skip)
        return false;
    if (const NiGeometry* geometry = NiDynamicCast(NiGeometry, &object)) {
        const NiSkinInstance* skin = NiSkinInstance::GetSkinInstance(geometry);
        return skin && test(*skin);
    }
    if (const NiNode* node = NiDynamicCast(NiNode, &object)) {
        for (unsigned int slot = 0; slot < node->GetArrayCount(); ++slot) {
            const NiAVObject* child = node->GetAt(slot);
            if (child && AnySkin(*child, skip, test))
                return true;
        }
    }
    return false;
}

// A skin does not hold its bones or its root parent, so no subtree may leave the scene, and be
// freed, while a skin outside it deforms by one of its nodes.
bool UsedAsBones(const NiAVObject& subtree) {
    const NiAVObject* top = &subtree;
    while (top->GetParent())
        top = top->GetParent();
    return AnySkin(*top, &subtree, [&](const NiSkinInstance& skin) {
        return AnySkinNode(skin, [&](const NiAVObject* node) { return Inside(node, subtree); });
    });
}

// Whether the node lives and dies with the wearer: it belongs to the wearer's own model, not to an
// actor that hangs under it and may leave it.
bool OwnNode(const NiAVObject* node, const PetActorInternal& wearer) {
    for (; node; node = node->GetParent()) {
        if (const PetActorInternal* actor = NiDynamicCast(PetActorInternal, node))
            return actor == &wearer;
    }
    return false;
}

bool Leaves(const NiAVObject* node, const NiAVObject* leaving) { return leaving && Inside(node, *leaving); }

// Whether the item's skins deform, once worn, by nodes that the item or the wearer keeps alive:
// their own, the wearer's, or (with a root) those a binding to the wearer's skeleton gives them.
// The part leaving the wearer keeps nothing alive.
bool SkinsStayAlive(const NiAVObject& item, const PetActorInternal& wearer, NiNode* bindRoot,
                    const NiAVObject* leaving) {
    const auto unbindable = [&](const NiAVObject* node) {
        if (!node || !node->GetName().Exists())
            return true;
        const NiAVObject* found = bindRoot->GetObjectByName(node->GetName());
        return !found || Leaves(found, leaving);
    };
    const auto lost = [&](const NiAVObject* node) {
        return node && (Leaves(node, leaving) || !(Inside(node, item) || OwnNode(node, wearer)));
    };
    return !AnySkin(item, nullptr, [&](const NiSkinInstance& skin) {
        return (!bindRoot || AnySkinNode(skin, unbindable)) && AnySkinNode(skin, lost);
    });
}

NiAVObject* FirstChild(const NiNode& node) {
    for (unsigned int slot = 0; slot < node.GetArrayCount(); ++slot) {
        if (NiAVObject* child = node.GetAt(slot))
            return child;
    }
    return nullptr;
}

}  // namespace

bool KfmActor::CanWear(const PetActorInternal* item) const {
    if (!item)
        return false;
    for (const NiNode* node = this; node; node = node->GetParent()) {
        if (node == item)
            return false;
    }
    return true;
}

void KfmActor::TakeFromWorld(PetActorInternal& item) {
    if (ActorWorld* from = item.GetWorld())
        from->DestroyActor(PetActorInternal::ToHandle(&item));
    // Its texts and deferred draws go where it is drawn now, and its first world may go first.
    SetWorldOfSubtree(item, world_);
}

void KfmActor::AddSkinItem(PetActor* item, const char* name) {
    const PetActorInternalPtr hold = PetActorInternal::FromHandle(item);
    if (!name || !CanWear(hold))
        return;
    if (CanRunNow(hold))
        AddSkinItemImpl(item, name);
    else
        Queue(new AddSkinItemCommand(this, hold, name));
}

void KfmActor::AddAdornment(PetActor* item, const char* partName, const char* dummyName) {
    PetActorInternal* wearing = PetActorInternal::FromHandle(item);
    if (!partName || !dummyName || !CanWear(wearing))
        return;
    if (CanRunNow(wearing))
        AddAdornmentImpl(item, partName, dummyName);
    else
        Queue(new AddAdormentToActorCommand(this, wearing, partName, dummyName));
}

void KfmActor::RemoveAdornmentFrom(const char* dummyName) {
    if (!dummyName)
        return;
    if (CanRunNow())
        RemoveAdornmentFromImpl(dummyName);
    else
        Queue(new RemoveAdornmentFromCommand(this, this, dummyName));
}

void KfmActor::RemoveAdornment(const char* name) {
    if (!name)
        return;
    if (CanRunNow())
        RemoveAdornmentImpl(name);
    else
        Queue(new RemoveAdornmentCommand(this, this, name));
}

void KfmActor::AddAdornmentImpl(PetActor* handle, const char* partName, const char* dummyName) {
    PetActorInternal* item = PetActorInternal::FromHandle(handle);
    // A queued request is checked again: the wearer may hang under the item by now.
    if (!partName || !dummyName || !CanWear(item))
        return;
    NiNode* dummy = FindDescendantNode(*this, dummyName);
    if (!dummy)
        return;
    NiNode* previous = FindDescendantNode(*dummy, kItemRootName);
    if ((previous && UsedAsBones(*previous)) || UsedAsBones(*item) || !SkinsStayAlive(*item, *this, nullptr, nullptr))
        return;
    // Held before the previous adornment goes: it may be this very item.
    const PetActorInternalPtr hold = item;
    if (previous)
        dummy->DetachChild(previous);
    TakeFromWorld(*item);
    item->SetName(kItemRootName);
    MarkAttached(*item);
    dummy->AttachChild(item);
    if (NiAVObject* model = FirstChild(*item))
        model->SetName(partName);
    SetLightRefresh();
}

void KfmActor::RemoveAdornmentFromImpl(const char* dummyName) {
    if (!dummyName)
        return;
    NiNode* dummy = FindDescendantNode(*this, dummyName);
    NiNode* item = dummy ? FindDescendantNode(*dummy, kItemRootName) : nullptr;
    if (!item || UsedAsBones(*item))
        return;
    const NiAVObjectPtr detached = dummy->DetachChild(item);
    SetLightRefresh();
}

void KfmActor::RemoveAdornmentImpl(const char* name) {
    NiNode* node = name ? FindDescendantNode(*this, name) : nullptr;
    if (!node || UsedAsBones(*node))
        return;
    NiAVObjectPtr detached;
    if (NiNode* parent = node->GetParent())
        detached = parent->DetachChild(node);
    SetLightRefresh();
}

void KfmActor::AddSkinItemImpl(PetActor* handle, const char* name) {
    PetActorInternal* item = PetActorInternal::FromHandle(handle);
    if (!name || !CanWear(item))
        return;
    NiNode* part = FindDescendantNode(*this, name);
    NiNode* root = manager_ ? NiDynamicCast(NiNode, manager_->GetNIFRoot()) : nullptr;
    if ((part && UsedAsBones(*part)) || UsedAsBones(*item) || !SkinsStayAlive(*item, *this, root, part))
        return;
    const PetActorInternalPtr hold = item;
    TakeFromWorld(*item);
    item->SetName(name);
    if (part) {
        item->SetAppCulled(part->GetAppCulled());
        NiNode* parent = part->GetParent();
        const NiAVObjectPtr replaced = parent->DetachChild(part);
        parent->AttachChild(item, true);
    } else {
        AttachChild(item, true);
    }
    RebindSkinRecursive(root, item);
    SetLightRefresh();
}

bool KfmActor::RebindSkinRecursive(NiNode* root, NiAVObject* object) {
    if (!root || !object)
        return false;
    if (NiGeometry* geometry = NiDynamicCast(NiGeometry, object)) {
        NiSkinInstance* skin = NiSkinInstance::GetSkinInstance(geometry);
        // A skin with a bone the model lacks keeps its own skeleton: a null bone would not deform.
        if (!skin || !skin->Rebind(root))
            return false;
        NiSkinInstance::UpdateSkinnedBound(*geometry);
        return true;
    }
    if (NiNode* node = NiDynamicCast(NiNode, object)) {
        for (unsigned int slot = 0; slot < node->GetArrayCount(); ++slot)
            RebindSkinRecursive(root, node->GetAt(slot));
    }
    return true;
}
