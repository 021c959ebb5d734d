#pragma once
// An actor as the client holds it: one placed object of a world (a pet, an NPC, a level model, an
// editor tag marker, an item worn by another actor). Worlds create actors, file them in their
// layers and hand out this part of them as the actor's handle; the client never deletes one, its
// world destroys it. Operations are declared in table order; the destructor comes first.
//
// Points are world units, z up: a point passed by pointer is an NiPoint3; a ray is six floats
// (origin x, y, z, then direction x, y, z). Headings are yaws about world z in radians, measured from
// the model's forward axis (0, -1, 0), counter-clockwise positive. A name, file name, handle or
// point that is null is ignored, and the operation gives its failure value (false, null, 0).
//
// Operations that must wait for the actor's model (animations, trail, adornments, textures of a
// static model) run at once when the actor is ready and has nothing queued; otherwise they queue and
// run in call order once their resources have loaded. Operations a kind of actor lacks do nothing
// and answer false.

#include <cstdint>

#include "app/core/ClientInterfaces.h"
#include "platform/engine/math/NiPoint3.h"

class PetActor {
protected:
    // Slot 0, ahead of every operation (the table's first two entries). Protected: the client never
    // deletes an actor.
    virtual ~PetActor() = default;

public:
    virtual void SetPosition(const NiPoint3* position) = 0;
    virtual void SetPositionXYZ(float x, float y, float z) = 0;
    // Writes the position to out and returns out.
    virtual NiPoint3* GetPosition(NiPoint3* out) = 0;
    // Turns by angles[0] about x, then angles[1] about y, then angles[2] about z (radians), before
    // the rotation it had.
    virtual void RotateEuler(const float* angles) = 0;
    // Starts turning towards the point at 5.0 radians per second (animated actors).
    virtual void LookTo(const NiPoint3* point) = 0;
    // Writes the rotation to out as a unit quaternion x, y, z, w and returns out.
    virtual float* GetRotation(float* out) = 0;
    // The rotation from a quaternion x, y, z, w (normalised here).
    virtual void SetRotation(const float* quaternion) = 0;
    // Replaces the rotation by a turn about world z.
    virtual void SetYawDegrees(float degrees) = 0;
    virtual float GetScale() = 0;
    // Keeps the absolute value.
    virtual void SetScale(float scale) = 0;
    // The name of what the ray meets first in this actor, with the point into hit; null when it
    // meets nothing. The text lives as long as that object.
    virtual const char* PickRay(const float* ray, NiPoint3* hit) = 0;
    // The model loaded at once; SetModelAsync loads it on the loading thread when it is not loaded
    // yet, and the actor is ready once a later world update has handed it over.
    virtual void SetModel(const char* file) = 0;
    virtual void SetModelAsync(const char* file) = 0;
    // Between the two actors' positions; 0.0 for null.
    virtual float DistanceTo(PetActor* other) = 0;
    virtual void PlayDefaultAnimation() = 0;
    virtual void StopAnimations() = 0;
    // Draws the actor after the rest of the scene from now on.
    virtual void SetDeferDraw() = 0;
    virtual void PlayAnimationByID(uint32_t id) = 0;
    // The text drawn height units above the actor, in an ARGB colour.
    virtual void SetCaption(const char* text, float height, uint32_t colour) = 0;
    virtual void ShowCaption(bool show) = 0;
    virtual void SetSubCaption(const char* text, float height, uint32_t colour) = 0;
    virtual void ShowSubCaption(bool show) = 0;
    // Units per second.
    virtual void SetMoveSpeed(float speed) = 0;
    virtual float GetMoveSpeed() = 0;
    // Non-zero: the end of a walk is reported to the client.
    virtual void SetNotifyArrival(uint32_t notify) = 0;
    // Stored only.
    virtual void SetUserWord(uint32_t word) = 0;
    virtual void SetShadowVisible(bool visible) = 0;
    // The item actor takes the place of the named part of this model, bound to its skeleton.
    virtual void AddSkinItem(PetActor* item, const char* name) = 0;
    // One polyline through count points (three floats each) in an RGB colour; count below 1 does
    // nothing.
    virtual void SetDebugLines(const float* points, int32_t count, const float* colour) = 0;
    virtual void SetNamedLines(const float* points, int32_t count, const float* colour, const char* name) = 0;
    // The item actor hangs under the named dummy node, its model renamed partName.
    virtual void AddAdornment(PetActor* item, const char* partName, const char* dummyName) = 0;
    virtual void RemoveAdornmentFrom(const char* dummyName) = 0;
    virtual void RemoveAdornment(const char* name) = 0;
    // Shows or hides the node of that name.
    virtual void ShowChild(const char* name, bool show) = 0;
    // One texture over the whole static model: the second file blended over the first, or one file.
    virtual void SetMergedTexture(const char* first, const char* second) = 0;
    virtual void SetTexture(const char* file) = 0;
    virtual void SetTextureAsync(const char* file) = 0;
    // Walks to the ground under a window point (pixels) seen by the camera "MainCamera".
    virtual bool WalkToScreenPoint(int32_t x, int32_t y) = 0;
    // Plans a walk from start to end, already elapsed update steps under way; true when the walk
    // has a point to go to.
    virtual bool DefaultGenPath2(const NiPoint3* start, const NiPoint3* end, uint64_t elapsed) = 0;
    // Walks to the ground under (x, y) over a route across the map, leg by leg.
    virtual bool LongWalkTo(float x, float y) = 0;
    virtual void ClearLongPath() = 0;
    // Places the actor on the walk from start to end as if it had started elapsed seconds ago; with
    // snap it continues from there, without it it hurries there from where it stands.
    virtual bool CatchUpWalk(const NiPoint3* start, const NiPoint3* end, float elapsed, bool snap) = 0;
    virtual bool IsWalking() = 0;
    virtual void StopWalking() = 0;
    // Puts the actor at the point at once, ending its walk.
    virtual void Teleport(const NiPoint3* point) = 0;
    // Writes the direction the actor faces to out and returns out.
    virtual NiPoint3* GetFacing(NiPoint3* out) = 0;
    // False when the actor is on no walk.
    virtual bool GetWalkPathInfo(WalkPathInfo* out) = 0;
    // A trail between the model's nodes "trail_top" and "trail_tail", in the texture.
    virtual void InitializeTrailEffect(const char* texture) = 0;
    // The editor tag words: type (TagPointType), id, parameter and the NPC type the model is for.
    virtual void SetTagType(int32_t type) = 0;
    virtual int32_t GetTagType() = 0;
    virtual void SetTagId(int32_t id) = 0;
    virtual int32_t GetTagId() = 0;
    virtual void SetTagParam(int32_t param) = 0;
    virtual int32_t GetTagParam() = 0;
    virtual void SetTypeId(int32_t id) = 0;
    virtual int32_t GetTypeId() = 0;
    // The actor's clock in seconds.
    virtual float GetAnimTime() = 0;
    virtual void SetAnimTime(float time) = 0;
    // While bound, the actor's starts, arrivals and finished turns are reported under this key.
    virtual void BindHostObject(uint32_t id, uint16_t type) = 0;
    virtual void UnbindHostObject() = 0;
    // Lights the actor in white while on (animated actors, which have a light of their own).
    virtual void SetHighlight(bool on) = 0;
    // Blends the actor over what is behind it; the value is not used. There is no way back.
    virtual void EnableAlphaBlend(uint32_t unused) = 0;
    virtual void SetWireframe(bool on) = 0;
    virtual void SetHidden(bool hidden) = 0;
    virtual bool IsHidden() = 0;
    // Whether the last draw found the model's "Box_torso" node, and the point the texts stand on.
    virtual bool HasTorsoAnchor() = 0;
    virtual void GetTorsoAnchor(float* x, float* y) = 0;
    // Moves the point down (or up, by at most 500) onto the ground; false when there is none.
    virtual bool ProjectToGround(NiPoint3* point) = 0;
    // The model has loaded (or the actor shows debug lines only).
    virtual bool IsReady() = 0;
    // Writes the bounding sphere of the actor and returns centre.
    virtual NiPoint3* GetBound(NiPoint3* centre, float* radius) = 0;
    // Unhides the actor; an animated actor waits for what is queued on it.
    virtual void Show() = 0;
    // Brings the actor's transforms and bounds up to date.
    virtual void Update() = 0;
};
