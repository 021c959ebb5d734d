#include "platform/engine/scene/NiDynamicEffect.h"

#include "platform/engine/core/NiCloningProcess.h"
#include "platform/engine/scene/NiNode.h"

#include <algorithm>

NiImplementRTTI(NiDynamicEffect, NiAVObject);

NiDynamicEffect::~NiDynamicEffect() {
    // Nodes hold references on their effects, so none can still list this one; the list is cleared
    // for effects that were never attached consistently.
    m_kAffectedNodes.clear();
}

void NiDynamicEffect::AttachAffectedNode(NiNode* node) {
    if (!node || std::find(m_kAffectedNodes.begin(), m_kAffectedNodes.end(), node) != m_kAffectedNodes.end())
        return;
    m_kAffectedNodes.push_back(node);
    node->m_kEffects.emplace_back(this);
}

void NiDynamicEffect::DetachAffectedNode(NiNode* node) {
    auto it = std::find(m_kAffectedNodes.begin(), m_kAffectedNodes.end(), node);
    if (it == m_kAffectedNodes.end())
        return;
    m_kAffectedNodes.erase(it);
    // The node's reference may be the last one: release it after this object is done.
    NiDynamicEffectPtr hold = this;
    auto& effects = node->m_kEffects;
    effects.erase(std::remove(effects.begin(), effects.end(), NiDynamicEffectPtr(this)), effects.end());
}

void NiDynamicEffect::DetachAllAffectedNodes() {
    if (m_kAffectedNodes.empty())
        return;
    // The nodes' references may be the last ones.
    NiDynamicEffectPtr hold = this;
    while (!m_kAffectedNodes.empty())
        DetachAffectedNode(m_kAffectedNodes.back());
}

void NiDynamicEffect::UpdateEffectsDownward(NiDynamicEffectState*) {}

void NiDynamicEffect::CopyMembers(NiDynamicEffect* dest, NiCloningProcess& cloning) {
    NiAVObject::CopyMembers(dest, cloning);
    dest->m_bOn = m_bOn;
}

void NiDynamicEffect::ProcessClone(NiCloningProcess& cloning) {
    NiAVObject::ProcessClone(cloning);
    NiDynamicEffect* copy = static_cast<NiDynamicEffect*>(cloning.FindClone(this));
    if (!copy)
        return;
    for (NiNode* node : m_kAffectedNodes)
        copy->AttachAffectedNode(static_cast<NiNode*>(cloning.Remap(node)));
}
