#pragma once
// A scene node that owns one special effect and steps it in every downward update, after its own
// subtree. An actor makes it from an EffectDesc and attaches it under its scene node.

#include <memory>

#include "actors/GfxEffect.h"
#include "platform/engine/scene/NiNode.h"

class GfxEffectNode : public NiNode {
    NiDeclareRTTI;

public:
    // A node with no children; the description's effect, when it names one, builds its geometry
    // and hangs it under this node.
    explicit GfxEffectNode(const EffectDesc* desc);
    ~GfxEffectNode() override;

    // The node's own downward pass, then the effect's update at the same time.
    void UpdateDownwardPass(float time, bool updateControllers) override;

    // Null when the description named no effect.
    GfxSpecialEffect* GetEffect() const { return effect_.get(); }

private:
    std::unique_ptr<GfxSpecialEffect> effect_;
};

NiSmartPointer(GfxEffectNode);
