#pragma once
// The actor of one static NIF model: level models, the sky, editor tag markers, overlay actors, and
// the items an animated actor wears. It shows clones of a cached NIF scene, loaded at once or on the
// loading thread; one texture (or one merged from two files) may cover the whole model; it can play
// the animations embedded in the file, carry a trail between two named nodes, be drawn after the
// rest of the scene and, as a tag marker, show a label.

#include "actors/PetActorInternal.h"
#include "files/NifRes.h"
#include "files/TextureRes.h"

class NifActor : public PetActorInternal {
    NiDeclareRTTI;

public:
    NifActor();
    ~NifActor() override;

    void LookTo(const NiPoint3*) override {}
    // Adds a clone of the file's scene beside what the actor shows already; then runs what was queued
    // on the actor meanwhile.
    void SetModel(const char* file) override;
    void SetModelAsync(const char* file) override;
    void PlayDefaultAnimation() override;
    // The id is not used: the model's own animations start.
    void PlayAnimationByID(uint32_t id) override;
    void StopAnimations() override;
    void SetDeferDraw() override { deferDraw_ = 1; }
    void SetCaption(const char*, float, uint32_t) override {}
    void ShowCaption(bool) override {}
    void SetSubCaption(const char*, float, uint32_t) override {}
    void ShowSubCaption(bool) override {}
    // Stored only: a static model has no blob shadow.
    void SetShadowVisible(bool visible) override { shadowWanted_ = visible ? 1 : 0; }
    void AddSkinItem(PetActor*, const char*) override {}
    void AddAdornment(PetActor*, const char*, const char*) override {}
    void RemoveAdornmentFrom(const char*) override {}
    void RemoveAdornment(const char*) override {}
    // While the device is lost the texture is noted but neither loaded nor applied: the next device
    // reset does that.
    void SetMergedTexture(const char* first, const char* second) override;
    void SetTexture(const char* file) override;
    void SetTextureAsync(const char* file) override;
    bool WalkToScreenPoint(int32_t, int32_t) override { return false; }
    bool DefaultGenPath2(const NiPoint3*, const NiPoint3*, uint64_t) override { return false; }
    bool LongWalkTo(float, float) override { return false; }
    void ClearLongPath() override {}
    bool CatchUpWalk(const NiPoint3*, const NiPoint3*, float, bool) override { return false; }
    bool IsWalking() override { return false; }
    void StopWalking() override {}
    void Teleport(const NiPoint3* point) override;
    // (0, 0, 0).
    NiPoint3* GetFacing(NiPoint3* out) override;
    bool GetWalkPathInfo(WalkPathInfo*) override { return false; }
    void InitializeTrailEffect(const char* texture) override;
    void BindHostObject(uint32_t, uint16_t) override {}
    void UnbindHostObject() override {}
    bool HasTorsoAnchor() override { return false; }
    void GetTorsoAnchor(float*, float*) override {}
    bool IsReady() override { return IsReadyWith(nifRes_); }

    bool QueryBool(uint32_t) override { return false; }
    // A texture resource applies its texture; a NIF resource puts its model on.
    void OnResourceLoaded(ResObj* resource) override;
    void AttachTrailEffect(const char* texture) override;
    // Adds the step to the actor's clock; the node is updated when it is drawn.
    void TickByWorld(float step) override { animTime_ += step; }
    // A ready actor loads and applies its texture and merged texture again.
    void OnDeviceReset() override;
    // Strips every texture and dynamic effect from the model and covers it with the property.
    void ApplyTexture(NiTexturingProperty* property) override;
    void PlayDefaultAnimationImpl() override;

    // The cull pass: deferred to the world's second pass when asked, driven by its holder when
    // worn, hidden with its label while the world does not show tags.
    void OnVisible(NiCullingProcess& culler) override;

    // ApplyTexture at once, or queued behind what waits on the actor.
    void ApplyTexturingProperty(NiTexturingProperty* property);
    // Set when an animated actor hangs this one under one of its dummy nodes: the holder's update
    // drives it from then on.
    void SetAttachedAsItem() { attachedAsItem_ = 1; }

    bool GetAttachedAsItem() const { return attachedAsItem_ != 0; }
    bool GetDeferDraw() const { return deferDraw_ != 0; }
    NifRes* GetNifRes() const { return nifRes_; }
    TextureRes* GetTextureRes() const { return textureRes_; }
    TextureRes* GetMergedTextureRes() const { return mergedTextureRes_; }

private:
    void PutModelOn(NifRes* resource);
    // Loads the texture at once unless the device is lost, then applies it; false while lost.
    void LoadAndApply(TextureRes* resource);

    uint8_t attachedAsItem_ = 0;
    uint8_t deferDraw_ = 0;
    // Held, though the cache keeps them too: an actor may outlive the cache.
    NifResPtr nifRes_;
    TextureResPtr textureRes_;
    TextureResPtr mergedTextureRes_;
};

NiSmartPointer(NifActor);
