#pragma once
// The actor of an animated model (pets and NPCs): a KFM description, its NIF skeleton model and its
// numbered sequences, loaded through the resource cache. Each actor plays its own clone of the
// resource's actor manager and shows the clone's scene root. It has a light of its own, a caption
// and a sub-caption above its head (over the "Box_torso" node when the model has one) and a blob
// shadow; it turns towards points and walks planned paths over the ground, and reports starting,
// arriving and finished turns to the client's modules while it is bound to a client object.
//
// KfmActor.cpp: the model, the light, the animations and the draw; KfmActor_Walk.cpp: turning,
// walking and the reports; KfmActor_Items.cpp: the adornments and skin items it wears.

#include <string>

#include "actors/PetActorInternal.h"
#include "files/KfmRes.h"
#include "nav/LongPath.h"
#include "nav/Path.h"
#include "platform/engine/animation/NiActorManager.h"

class PathModel;

class KfmActor : public PetActorInternal {
    NiDeclareRTTI;

public:
    // The attachment points of the animated models, in the order the device reset visits them.
    static constexpr char kDummyNames[6][16] = {"head_dummy",  "body_dummy",  "nose_dummy",
                                                "lhand_dummy", "rhand_dummy", "mouth_dummy"};
    // The name an adornment takes under its dummy node; a dummy holds one at a time.
    static constexpr char kItemRootName[] = "item_root";
    // The sequence id the actor starts with and falls back to: none.
    static constexpr uint32_t kNoSequenceId = 0xFFFFFFFF;

    KfmActor();
    ~KfmActor() override;

    // Turning and walking (KfmActor_Walk.cpp).
    void LookTo(const NiPoint3* point) override;
    bool WalkToScreenPoint(int32_t x, int32_t y) override;
    bool DefaultGenPath2(const NiPoint3* start, const NiPoint3* end, uint64_t elapsed) override;
    bool LongWalkTo(float x, float y) override;
    void ClearLongPath() override { longPath_.Clear(); }
    bool CatchUpWalk(const NiPoint3* start, const NiPoint3* end, float elapsed, bool snap) override;
    bool IsWalking() override;
    void StopWalking() override;
    void Teleport(const NiPoint3* point) override;
    NiPoint3* GetFacing(NiPoint3* out) override;
    bool GetWalkPathInfo(WalkPathInfo* out) override;
    void BindHostObject(uint32_t id, uint16_t type) override;
    void UnbindHostObject() override { bound_ = 0; }
    // The ray (origin, direction) cast on the terrain; a walk from here to where it meets it.
    bool WalkToRay(const ::PickRay& ray);

    // The model, the light, the animations and the draw (KfmActor.cpp). A new model replaces
    // everything under the actor.
    void SetModel(const char* file) override;
    void SetModelAsync(const char* file) override;
    void PlayDefaultAnimation() override;
    void StopAnimations() override {}
    void SetDeferDraw() override {}
    void PlayAnimationByID(uint32_t id) override;
    void SetCaption(const char* text, float height, uint32_t colour) override;
    void ShowCaption(bool show) override { captionShown_ = show ? 1 : 0; }
    // The sub-caption is drawn in blue with a white shadow whatever the colour given.
    void SetSubCaption(const char* text, float height, uint32_t colour) override;
    void ShowSubCaption(bool show) override { subCaptionShown_ = show ? 1 : 0; }
    // Without the application's shadow manager there is no shadow.
    void SetShadowVisible(bool visible) override;
    void SetMergedTexture(const char*, const char*) override {}
    void SetTexture(const char*) override {}
    void SetTextureAsync(const char*) override {}
    void InitializeTrailEffect(const char*) override {}
    bool HasTorsoAnchor() override { return torsoFound_ != 0; }
    void GetTorsoAnchor(float* x, float* y) override;
    // Ready once this actor's own model is on, not merely its description loaded: another actor
    // may have loaded the description at once while this one still waits for its finish.
    bool IsReady() override { return IsReadyWith(modelOn_ ? kfmRes_.Get() : nullptr); }
    // Unhidden once the last command queued now has run; at once when nothing is queued.
    void Show() override;

    // Wearing items (KfmActor_Items.cpp): each runs at once when this actor (and the item) is ready
    // and nothing is queued here, else it waits in this actor's queue. A null item or name, the
    // wearer itself and an actor the wearer hangs under are refused, and so is every change that
    // would take away a node a skin outside it deforms by, or leave a worn skin deforming by nodes
    // that neither the item nor this actor keeps alive.
    // The item replaces this actor's part of the name (or joins the actor) and deforms with this
    // actor's bones.
    void AddSkinItem(PetActor* item, const char* name) override;
    // The item hangs under the dummy node as its "item_root", in place of the one before; its model
    // takes the part name.
    void AddAdornment(PetActor* item, const char* partName, const char* dummyName) override;
    void RemoveAdornmentFrom(const char* dummyName) override;
    void RemoveAdornment(const char* name) override;

    bool QueryBool(uint32_t) override { return false; }
    void OnResourceLoaded(ResObj* resource) override;
    // The common reading, then the child "actor": "playTime" becomes the clock and "animId", when
    // 0 or more, is played.
    void LoadFromXml(const TiXmlElement* element) override;
    void TickByWorld(float step) override;
    // A ready actor has the static parts of its model and the items under its dummies apply their
    // textures again.
    void OnDeviceReset() override;
    void PlayDefaultAnimationImpl() override;
    void PlayAnimationByIDImpl(uint32_t id) override;
    // What the wearing operations run. A missing dummy, part or "item_root" does nothing.
    void AddSkinItemImpl(PetActor* item, const char* name) override;
    void AddAdornmentImpl(PetActor* item, const char* partName, const char* dummyName) override;
    void RemoveAdornmentFromImpl(const char* dummyName) override;
    void RemoveAdornmentImpl(const char* name) override;

    // Points every skinned geometry of the object's subtree at the nodes of the same names under
    // root: a geometry is bound only when root has its skin's root parent and every one of its
    // bones, and keeps its own skeleton otherwise. True for a bound geometry, a node or any other
    // object; false without a root or an object, and for a geometry left as it was.
    static bool RebindSkinRecursive(NiNode* root, NiAVObject* object);

    // The cull pass: the light, the manager and the node at the actor's clock, the torso anchor,
    // the shadow, the children, then the captions. Without a manager nothing is drawn.
    void OnVisible(NiCullingProcess& culler) override;

    // Makes the actor's light when it has none and refreshes effects and properties, while the
    // light refresh flag is set; clears the flag.
    void EnsureLight();
    // Set when parts are attached or detached: the next light check refreshes effects and properties.
    void SetLightRefresh() { lightRefresh_ = 1; }

    // The first id of the model's sequence list; none when it has none.
    uint32_t GetDefaultSequenceId() const;
    NiActorManager* GetActorManager() const { return manager_; }
    KfmRes* GetKfmRes() const { return kfmRes_; }
    uint32_t GetLastSequenceId() const { return lastSequenceId_; }
    int32_t GetShadowIndex() const { return shadowIndex_; }
    float GetYaw() const { return yaw_; }
    float GetTargetYaw() const { return targetYaw_; }
    bool GetTurnDirection() const { return turnDirection_ != 0; }
    bool GetAccelerating() const { return accelerating_ != 0; }
    float GetAcceleratingSpeed() const { return acceleratingSpeed_; }
    const NiPoint3& GetCatchUpPoint() const { return catchUpPoint_; }
    bool GetWalkFinished() const { return walkFinished_ != 0; }
    const Path& GetWalkPath() const { return walkPath_; }
    const LongPath& GetLongPath() const { return longPath_; }
    bool IsBound() const { return bound_ != 0; }
    const std::string& GetCaption() const { return caption_; }
    bool GetCaptionShown() const { return captionShown_ != 0; }
    float GetCaptionHeight() const { return captionHeight_; }
    uint32_t GetCaptionColour() const { return captionColour_; }
    const std::string& GetSubCaption() const { return subCaption_; }
    bool GetSubCaptionShown() const { return subCaptionShown_ != 0; }
    float GetSubCaptionHeight() const { return subCaptionHeight_; }
    uint32_t GetSubCaptionColour() const { return subCaptionColour_; }

private:
    friend class KfmActorTestAccess;

    void PutModelOn();
    // Whether the actor may wear the item: there is one, and it is neither this actor nor one it
    // hangs under (the scene would then hold a cycle).
    bool CanWear(const PetActorInternal* item) const;
    // The item out of its world and into this actor's.
    void TakeFromWorld(PetActorInternal& item);
    // The blob shadow under the actor, over the "Box_torso" node when there is one.
    void PlaceShadow();

    // The walk step of a tick, and its parts.
    void WalkStep(float step);
    void PlanNextLeg();
    // Arrival reported when bound, the walk emptied and the actor placed at the end.
    void StopAtEnd(const NiPoint3& end);
    PathModel* GetPathModel() const;

    // The reports to the client while bound; each interface is looked up at its call.
    bool NotifyStartMoving();
    void NotifyArrived();
    void NotifyRotationFinished();

    uint8_t lightRefresh_ = 1;
    KfmResPtr kfmRes_;
    NiActorManagerPtr manager_;
    // Whether the model of kfmRes_ was put on (with or without a manager).
    bool modelOn_ = false;
    uint8_t walkFinished_ = 1;
    Path walkPath_;
    Path scratchPath_;
    LongPath longPath_;
    float yaw_ = 0.0f;
    float targetYaw_ = 0.0f;
    uint8_t turnDirection_ = 0;
    uint8_t accelerating_ = 0;
    NiPoint3 catchUpPoint_ = NiPoint3::ZERO;
    int32_t shadowIndex_ = -1;
    uint8_t captionShown_ = 0;
    std::string caption_;
    float captionHeight_ = 500.0f;
    uint32_t captionColour_ = 0xFFFFFFFF;
    std::string subCaption_;
    float subCaptionHeight_ = 700.0f;
    uint32_t subCaptionColour_ = 0xFFFF0000;
    uint8_t subCaptionShown_ = 0;
    uint8_t bound_ = 0;
    uint32_t hostId_ = 0;
    uint32_t hostType_ = 0;
    float torsoAnchor_[2] = {0.0f, 0.0f};
    uint8_t torsoFound_ = 0;
    uint32_t lastSequenceId_ = kNoSequenceId;
};

NiSmartPointer(KfmActor);
