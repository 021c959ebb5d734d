#include "actors/GfxEffectNode.h"

NiImplementRTTI(GfxEffectNode, NiNode);

GfxEffectNode::GfxEffectNode(const EffectDesc* desc) : effect_(CreateSpecialEffect(desc)) {
    if (effect_) {
        effect_->CreateGeometry();
        effect_->AttachTo(this);
    }
}

// The effect goes first, with everything it owns; the node and its children after it.
GfxEffectNode::~GfxEffectNode() = default;

void GfxEffectNode::UpdateDownwardPass(float time, bool updateControllers) {
    NiNode::UpdateDownwardPass(time, updateControllers);
    if (effect_)
        effect_->Update(time);
}
