#pragma once
// A scene node: children in numbered slots and the dynamic effects that affect its subtree. Slots
// keep their numbers: a detached child leaves an empty slot, and the slot count (empty slots below
// the last used one included) drops only when the last slot empties.

#include "platform/engine/scene/NiAVObject.h"

#include <vector>

class NiDynamicEffect;

class NiNode : public NiAVObject {
    NiDeclareRTTI;
    NiDeclareClone(NiNode);

public:
    // Slots 0 to MAX_SLOTS − 1; a child past them is not attached.
    static constexpr unsigned int MAX_SLOTS = 0xFFFF;

    NiNode();
    ~NiNode() override;

    // Holds a reference on the child. A child with a parent is detached from it first. Appended
    // after the last slot, or put into the first empty slot when firstAvailable is set.
    void AttachChild(NiAVObject* child, bool firstAvailable = false);
    // Empties the child's slot and hands the child back (null when it is not a child here).
    NiAVObjectPtr DetachChild(NiAVObject* child);
    NiAVObjectPtr DetachChildAt(unsigned int slot);
    // Puts a child into a slot, growing the slots as needed; hands back the slot's former child
    // (null when the child is already there).
    NiAVObjectPtr SetAt(unsigned int slot, NiAVObject* child);
    void RemoveAllChildren();

    unsigned short GetArrayCount() const { return static_cast<unsigned short>(m_kChildren.size()); }
    // Used slots.
    unsigned int GetChildCount() const;
    NiAVObject* GetAt(unsigned int slot) const { return slot < m_kChildren.size() ? m_kChildren[slot].Get() : nullptr; }

    // Makes the effect act on this node's subtree (and the node affected by the effect).
    void AttachEffect(NiDynamicEffect* effect);
    // The effect forgets the node and the node the effect.
    void DetachEffect(NiDynamicEffect* effect);
    void DetachAllEffects();
    const std::vector<NiPointer<NiDynamicEffect>>& GetEffectList() const { return m_kEffects; }

    void UpdateDownwardPass(float time, bool updateControllers) override;
    void UpdateWorldBound() override;
    void UpdateWorldBoundPass() override;
    void UpdatePropertiesDownward(NiPropertyState* parentState) override;
    void UpdateEffectsDownward(NiDynamicEffectState* parentState) override;
    void OnVisible(NiCullingProcess& culler) override;
    NiAVObject* GetObjectByName(const NiFixedString& name) override;
    void ProcessClone(NiCloningProcess& cloning) override;

private:
    friend class NiDynamicEffect;

    // Slot changes that keep the parent links right.
    void TrimSlots();

    std::vector<NiAVObjectPtr> m_kChildren;
    std::vector<NiPointer<NiDynamicEffect>> m_kEffects;
};

NiSmartPointer(NiNode);
