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
    // Held before the previous adornment goes: it may be this very item.
    const PetActorInternalPtr hold = item;
    if (NiNode* previous = FindDescendantNode(*dummy, kItemRootName))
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
    if (!item)
        return;
    const NiAVObjectPtr detached = dummy->DetachChild(item);
    SetLightRefresh();
}

void KfmActor::RemoveAdornmentImpl(const char* name) {
    NiNode* node = name ? FindDescendantNode(*this, name) : nullptr;
    if (!node)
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
    const PetActorInternalPtr hold = item;
    TakeFromWorld(*item);
    item->SetName(name);
    if (NiNode* part = FindDescendantNode(*this, name)) {
        item->SetAppCulled(part->GetAppCulled());
        NiNode* parent = part->GetParent();
        const NiAVObjectPtr replaced = parent->DetachChild(part);
        parent->AttachChild(item, true);
    } else {
        AttachChild(item, true);
    }
    RebindSkinRecursive(manager_ ? NiDynamicCast(NiNode, manager_->GetNIFRoot()) : nullptr, item);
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
