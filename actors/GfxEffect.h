#pragma once
// An effect an effect node drives from the scene update. The trail is the only kind.

class NiNode;
struct EffectDesc;

class GfxSpecialEffect {
public:
    // Builds the effect's geometry; false when it cannot be built, which leaves the effect inert.
    virtual bool CreateGeometry() = 0;
    // One step at the scene's time, in seconds.
    virtual void Update(float time) = 0;
    virtual void Reserved2() {}
    // Hangs the effect's geometry under the node.
    virtual void AttachTo(NiNode* node) = 0;
    virtual void Reserved4() {}
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual bool IsActive() const = 0;

    virtual ~GfxSpecialEffect() = default;
};

// The effect the description asks for: a trail for type 0, none for any other type or no
// description.
GfxSpecialEffect* CreateSpecialEffect(const EffectDesc* desc);
