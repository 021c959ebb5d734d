#pragma once
// A motion trail: a ribbon of 40 vertices stretched between the recent world positions of two
// nodes, 20 pairs of a top and a tail sample, brighter the faster the top node moves and fading
// along its length. The ribbon is one dynamic triangle shape, "The Swoosh", whose arrays are
// rewritten in place on every update and drawn at the world positions of the samples.
//
// A new trail is inactive: Start makes it follow its nodes, Stop freezes the ribbon as it was last
// drawn.

#include <cstdint>
#include <string>

#include "actors/GfxEffect.h"
#include "platform/engine/math/NiPoint2.h"
#include "platform/engine/math/NiPoint3.h"
#include "platform/engine/scene/NiGeometryGroupManager.h"
#include "platform/engine/scene/NiTriShape.h"

class NiAVObject;

class GfxTrailEffect : public GfxSpecialEffect {
public:
    static constexpr int kRingSlots = 40;
    static constexpr uint32_t kMaxPairs = 20;

    // Copies the description's two nodes and texture name; nothing is built yet.
    explicit GfxTrailEffect(const EffectDesc* desc);
    ~GfxTrailEffect() override;

    // The arrays, the shape and its properties, with the ring at one pair at the top node; false
    // (and nothing built) without both nodes or when memory runs out.
    bool CreateGeometry() override;
    // Nothing while inactive. Otherwise a new sample pair at the nodes' world positions, its speed
    // factor from the top node's speed since the previous update (time in seconds), and the
    // ribbon redrawn from the ring.
    void Update(float time) override;
    // The shape becomes the node's last child, and the ribbon is drawn relative to it.
    void AttachTo(NiNode* node) override;
    // When inactive: the ring restarts with one pair and the trail follows its nodes.
    void Start() override;
    void Stop() override;
    bool IsActive() const override;

    // The ribbon, the node it hangs under and its sample ring (state for tests and tools).
    NiTriShape* GetShape() const { return shape_; }
    NiNode* GetAttachedNode() const { return attachedNode_; }
    NiGeometryGroup* GetGeometryGroup() const { return geometryGroup_; }
    int32_t GetHead() const { return head_; }
    uint32_t GetPairCount() const { return pairCount_; }
    const NiPoint3& GetRingSlot(int slot) const { return ring_[slot]; }
    float GetSpeedFactor(int slot) const { return speedFactors_[slot]; }
    float GetMinimumSpeed() const { return minimumSpeed_; }
    float GetMaximumSpeed() const { return maximumSpeed_; }

private:
    // Material, vertex colours, alpha, stencil and depth, in that order.
    void SetupProperties();

    uint8_t active_ = 0;
    NiPoint3 ring_[kRingSlots];  // slot 2k: a top sample, 2k + 1: its tail
    float speedFactors_[kRingSlots] = {};
    NiPoint2 texCoords_[kRingSlots];
    int32_t head_ = 0;  // ring slot of the first pair drawn
    uint32_t pairCount_ = 0;
    NiTriShapePtr shape_;
    NiAVObject* topNode_ = nullptr;   // the model's, not counted
    NiAVObject* tailNode_ = nullptr;  // the model's, not counted
    NiNode* attachedNode_ = nullptr;  // holds the shape
    float lastTime_ = 0.0f;
    NiPoint3 previousTop_;
    float minimumSpeed_ = 0.0f;
    float maximumSpeed_ = 0.0f;
    NiGeometryGroupPtr geometryGroup_;
    std::string textureName_;
};
