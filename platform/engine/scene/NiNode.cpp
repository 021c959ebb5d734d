/*
 * Keeps the scene tree: counted references to children in numbered slots, some possibly empty, and
 * each child's m_pkParent pointing back. The attach and detach methods change both sides together,
 * so a child sits in one slot of one parent. Update passes carry time, property state or effect
 * state down the slots, and world bounds are merged on the way up. Effect links are made and
 * broken through the effect, not by editing m_kEffects here. Cloning copies the tree in
 * CopyMembers and links outside effects in ProcessClone.
 */
#include "platform/engine/scene/NiNode.h"

#include "platform/engine/core/NiCloningProcess.h"
#include "platform/engine/scene/NiCullingProcess.h"
#include "platform/engine/scene/NiDynamicEffect.h"
#include "platform/engine/scene/NiDynamicEffectState.h"
#include "platform/engine/scene/NiPropertyState.h"

#include <algorithm>

NiImplementRTTI(NiNode, NiAVObject);
NiImplementCreateClone(NiNode)

NiNode::NiNode() = default;

NiNode::~NiNode() {
    RemoveAllChildren();
    DetachAllEffects();
}

void NiNode::AttachChild(NiAVObject* child, bool firstAvailable) {
    if (!child)
        return;
    // By default the child goes after the last slot. With slots A, empty, C that is slot 3, while
    // firstAvailable picks slot 1.
    unsigned int slot = static_cast<unsigned int>(m_kChildren.size());
    if (firstAvailable) {
        for (unsigned int i = 0; i < m_kChildren.size(); ++i) {
            if (!m_kChildren[i]) {
                slot = i;
                break;
            }
        }
    }
    // The slot count is 16 bits: a node refuses children past it rather than wrap the count.
    if (slot >= MAX_SLOTS)
        return;
    // Held across the detach: the old parent may own the only reference.
    NiAVObjectPtr hold = child;
    if (child->m_pkParent)
        child->m_pkParent->DetachChild(child);
    child->m_pkParent = this;
    // The size is tested again because the detach may have shrunk this very list: re-attaching B
    // in A, B picks slot 2, the detach leaves one slot, and B is appended as slot 1.
    if (slot < m_kChildren.size())
        m_kChildren[slot] = child;
    else
        m_kChildren.emplace_back(child);
}

// The result holds a reference, so a child owned only by this node lives until the caller drops
// it.
NiAVObjectPtr NiNode::DetachChild(NiAVObject* child) {
    if (!child || child->m_pkParent != this)
        return nullptr;
    for (unsigned int slot = 0; slot < m_kChildren.size(); ++slot) {
        if (m_kChildren[slot] == child)
            return DetachChildAt(slot);
    }
    return nullptr;
}

NiAVObjectPtr NiNode::DetachChildAt(unsigned int slot) {
    if (slot >= m_kChildren.size())
        return nullptr;
    NiAVObjectPtr child = std::move(m_kChildren[slot]);
    m_kChildren[slot] = nullptr;
    if (child)
        child->m_pkParent = nullptr;
    // Only the last slot goes, and only one: lower empty slots keep their numbers.
    if (slot + 1 == m_kChildren.size())
        m_kChildren.pop_back();
    return child;
}

// Null comes back both when the slot held nothing and when the call changed nothing, so it does
// not tell success from refusal.
NiAVObjectPtr NiNode::SetAt(unsigned int slot, NiAVObject* child) {
    if (slot >= MAX_SLOTS || (child && child->m_pkParent == this && GetAt(slot) == child))
        return nullptr;
    NiAVObjectPtr hold = child;
    if (child && child->m_pkParent)
        child->m_pkParent->DetachChild(child);
    // Tested after the detach, which may have removed this node's last slot. Setting slot 5 of a
    // two-slot node leaves slots 2 to 4 empty.
    if (slot >= m_kChildren.size()) {
        if (!child)
            return nullptr;
        m_kChildren.resize(slot + 1);
    }
    NiAVObjectPtr previous = std::move(m_kChildren[slot]);
    if (previous)
        previous->m_pkParent = nullptr;
    m_kChildren[slot] = child;
    if (child)
        child->m_pkParent = this;
    else
        TrimSlots();
    return previous;
}

// Drops one empty slot at most: A, empty, empty becomes A, empty.
void NiNode::TrimSlots() {
    if (!m_kChildren.empty() && !m_kChildren.back())
        m_kChildren.pop_back();
}

void NiNode::RemoveAllChildren() {
    // Moved out first, so that a child's destructor never sees a half-cleared slot list.
    std::vector<NiAVObjectPtr> children;
    children.swap(m_kChildren);
    // A child referenced elsewhere outlives this list, so it must not keep a link to the node.
    for (NiAVObjectPtr& child : children) {
        if (child)
            child->m_pkParent = nullptr;
    }
}

unsigned int NiNode::GetChildCount() const {
    return static_cast<unsigned int>(std::count_if(m_kChildren.begin(), m_kChildren.end(),
                                                   [](const NiAVObjectPtr& child) { return child != nullptr; }));
}

void NiNode::AttachEffect(NiDynamicEffect* effect) {
    if (effect)
        effect->AttachAffectedNode(this);
}

void NiNode::DetachEffect(NiDynamicEffect* effect) {
    if (effect)
        effect->DetachAffectedNode(this);
}

void NiNode::DetachAllEffects() {
    while (!m_kEffects.empty()) {
        // The loop relies on the detach taking the effect out of m_kEffects; the local reference
        // keeps the effect alive during the call.
        NiDynamicEffectPtr effect = m_kEffects.back();
        effect->DetachAffectedNode(this);
    }
}

void NiNode::UpdateDownwardPass(float time, bool updateControllers) {
    if (updateControllers)
        UpdateObjectControllers(time);
    // Comes before the children, which are placed relative to this node; the bound comes last
    // because it merges theirs.
    UpdateWorldData();
    // By index, each child held while it updates: its controllers may attach or detach children of
    // this node, moving the slots or dropping the last reference to the child itself.
    const bool outerPass = m_bInDownwardPass;
    m_bInDownwardPass = true;
    for (unsigned int slot = 0; slot < m_kChildren.size(); ++slot) {
        NiAVObjectPtr child = m_kChildren[slot];
        if (child)
            child->UpdateDownwardPass(time, updateControllers);
    }
    // Restored rather than cleared, so a nested pass over this node does not end the outer one's
    // mark.
    m_bInDownwardPass = outerPass;
    UpdateWorldBound();
}

void NiNode::UpdateWorldBound() {
    NiBound bound;
    for (const NiAVObjectPtr& child : m_kChildren) {
        if (child)
            bound.Merge(&child->GetWorldBound());
    }
    m_kWorldBound = bound;
}

void NiNode::UpdateWorldBoundPass() {
    for (const NiAVObjectPtr& child : m_kChildren) {
        if (child)
            child->UpdateWorldBoundPass();
    }
    // Children go first, so a changed leaf bound reaches this node in the same pass.
    UpdateWorldBound();
}

void NiNode::UpdatePropertiesDownward(NiPropertyState* parentState) {
    NiPropertyStatePtr state = PushLocalProperties(parentState);
    for (const NiAVObjectPtr& child : m_kChildren) {
        if (child)
            child->UpdatePropertiesDownward(state);
    }
}

void NiNode::UpdateEffectsDownward(NiDynamicEffectState* parentState) {
    NiDynamicEffectStatePtr state = parentState;
    // A node without effects hands on the parent's state itself, null included. Otherwise it adds
    // to a copy, which keeps its effects out of sibling subtrees.
    if (!m_kEffects.empty()) {
        state = parentState ? new NiDynamicEffectState(*parentState) : new NiDynamicEffectState;
        // Without memory for a new state, the children still get the inherited effects.
        if (!state)
            state = parentState;
        else
            for (const NiDynamicEffectPtr& effect : m_kEffects)
                state->AddEffect(effect);
    }
    for (const NiAVObjectPtr& child : m_kChildren) {
        if (child)
            child->UpdateEffectsDownward(state);
    }
}

void NiNode::OnVisible(NiCullingProcess& culler) {
    // By index: a child's callback may attach or detach children of this node.
    for (unsigned int slot = 0; slot < m_kChildren.size(); ++slot) {
        NiAVObjectPtr child = m_kChildren[slot];
        if (child)
            culler.Cull(child);
    }
}

// Searches depth first, this node before its children and those in slot order; the first match
// wins.
NiAVObject* NiNode::GetObjectByName(const NiFixedString& name) {
    if (NiAVObject* self = NiAVObject::GetObjectByName(name))
        return self;
    for (const NiAVObjectPtr& child : m_kChildren) {
        if (child) {
            if (NiAVObject* found = child->GetObjectByName(name))
                return found;
        }
    }
    return nullptr;
}

void NiNode::CopyMembers(NiNode* dest, NiCloningProcess& cloning) {
    NiAVObject::CopyMembers(dest, cloning);
    // Copies keep their slot numbers, and a child that could not be cloned leaves its slot empty.
    dest->m_kChildren.resize(m_kChildren.size());
    for (unsigned int slot = 0; slot < m_kChildren.size(); ++slot) {
        if (!m_kChildren[slot])
            continue;
        if (NiObject* copy = cloning.CloneObject(m_kChildren[slot])) {
            NiAVObject* child = static_cast<NiAVObject*>(copy);
            child->m_pkParent = dest;
            dest->m_kChildren[slot] = child;
        }
    }
    dest->TrimSlots();
}

void NiNode::ProcessClone(NiCloningProcess& cloning) {
    NiAVObject::ProcessClone(cloning);
    // Walks the source's children, not the copy's; copies are looked up through the cloning
    // process.
    for (const NiAVObjectPtr& child : m_kChildren) {
        if (child)
            child->ProcessClone(cloning);
    }
    // An effect outside the copied tree affects the copy as it affects this node; effects inside
    // it re-point their own links.
    NiNode* copy = static_cast<NiNode*>(cloning.FindClone(this));
    if (!copy)
        return;
    for (const NiDynamicEffectPtr& effect : m_kEffects) {
        if (!cloning.FindClone(effect))
            copy->AttachEffect(effect);
    }
}
