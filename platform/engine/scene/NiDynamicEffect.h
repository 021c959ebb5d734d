#pragma once
// An effect that acts on the subtrees of its affected nodes, whether or not it is itself in the
// scene: lights and projected textures. While switched off it stays attached and does nothing.

#include "platform/engine/scene/NiAVObject.h"

#include <vector>

class NiDynamicEffect : public NiAVObject {
    NiDeclareRTTI;

public:
    enum EffectType { AMBIENT_LIGHT = 0, DIR_LIGHT = 2, POINT_LIGHT = 3, TEXTURE_EFFECT = 5 };

    ~NiDynamicEffect() override;

    virtual EffectType GetEffectType() const = 0;
    bool IsLight() const { return GetEffectType() <= POINT_LIGHT; }

    bool GetSwitchState() const { return m_bOn; }
    void SetSwitchState(bool on) { m_bOn = on; }

    // Both directions at once: the node lists the effect and the effect the node.
    void AttachAffectedNode(NiNode* node);
    void DetachAffectedNode(NiNode* node);
    void DetachAllAffectedNodes();
    const std::vector<NiNode*>& GetAffectedNodeList() const { return m_kAffectedNodes; }

    // Effects do not pass further effects down.
    void UpdateEffectsDownward(NiDynamicEffectState* parentState) override;
    // Affected nodes are re-pointed at their copies when those were made in the same clone.
    void ProcessClone(NiCloningProcess& cloning) override;

protected:
    NiDynamicEffect() = default;
    void CopyMembers(NiDynamicEffect* dest, NiCloningProcess& cloning);

private:
    friend class NiNode;

    bool m_bOn = true;
    std::vector<NiNode*> m_kAffectedNodes;  // each node holds a reference on the effect
};

NiSmartPointer(NiDynamicEffect);
