#pragma once
// The blob shadows under the animated actors: one flat textured quad per shadow, each a clone of one
// shared quad, placed on the ground under its actor and drawn directly after the scene, without
// culling or sorting. The application makes the one manager when its initialisation loaded the
// engine font and destroys it on release; while it lives it is the process-wide manager. Client
// thread only.

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/engine/scene/NiTriShape.h"

class NiCamera;
class NiDX9Renderer;
class NiFixedString;
class NiPoint3;

// One shadow: its own clone of the shared quad.
class ShadowSlot {
public:
    // Clones the manager's shared quad into the slot: 9 when the slot has a quad already, else 0.
    // Without a shared quad (its texture did not load) the slot stays without one.
    uint32_t CreateGeometry();
    void ReleaseGeometry();
    // Faces the quad along normal and moves it to position; with rescale its scale becomes |size|.
    // Nothing for a slot without a quad. Returns 0.
    uint32_t Place(const NiPoint3& position, const NiPoint3& normal, float size, bool rescale);
    // Draws the quad at once; nothing without a renderer or a quad.
    void Render(NiDX9Renderer* renderer);

    NiTriShape* GetQuad() const { return quad_; }

private:
    NiTriShapePtr quad_;
};

class ShadowManager {
public:
    // Becomes the process-wide manager, with no slots and no shared quad.
    ShadowManager();
    // Drops every shadow and the shared quad.
    ~ShadowManager();
    ShadowManager(const ShadowManager&) = delete;
    ShadowManager& operator=(const ShadowManager&) = delete;

    // Resets, then builds the shared quad from the texture file, placed at offset, facing normal,
    // scaled to size (half the side of its square). 0 done, 5 texture not loaded (no shared quad),
    // 1 normal not of unit length or size not positive. A null argument counts as unusable.
    uint32_t Init(const NiFixedString* textureFile, const NiPoint3* offset, const NiPoint3* normal, const float* size);
    // Drops every shadow and the shared quad; ten free slots, indices 0 to 9 queued. Returns 0.
    uint32_t Reset();
    // Drops every shadow, every slot and the shared quad. Returns 0.
    uint32_t Clear();

    // A new shadow at position facing normal, |size| units from its centre to each side: its slot
    // index. Free indices are reused in the order they became free; when none is free the slots
    // grow by ten. -1 for a null argument.
    int32_t Add(const NiPoint3* position, const NiPoint3* normal, const float* size);
    // Moves and turns a shadow, and resizes it when rescale is set. 0 when placed or when the index
    // lies beyond the slots, 1 for a slot without a shadow or a null argument.
    uint32_t Update(uint32_t index, const NiPoint3* position, const NiPoint3* normal, const float* size, bool rescale);
    // 0 removed (its index is queued to be reused), 1 when the index holds no shadow.
    uint32_t Remove(uint32_t index);
    // Makes the camera current and draws every shadow in index order. 1 without a renderer or a
    // camera, else 0.
    uint32_t Render(NiCamera* camera);

    // The template every shadow is cloned from; null before Init or when its texture did not load.
    NiTriShape* GetSharedQuad() const { return sharedQuad_; }
    size_t GetSlotCount() const { return slots_.size(); }
    // The shadow at index, or null.
    const ShadowSlot* GetSlot(uint32_t index) const { return index < slots_.size() ? slots_[index] : nullptr; }

private:
    uint32_t BuildQuad(const NiFixedString* textureFile, const NiPoint3* offset, const NiPoint3* normal,
                       const float* size);
    int32_t AllocIndex();

    std::vector<ShadowSlot*> slots_;
    std::deque<int32_t> freeIndices_;
    NiTriShapePtr sharedQuad_;
};

// The process-wide manager, or null.
ShadowManager* GetShadowManager();
