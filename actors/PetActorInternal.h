#pragma once
// The common base of the actors: an engine scene node that its world files under one of its actor
// nodes, and, as its second base, the PetActor the client holds. It carries what every kind of actor
// shares (placement, rotation, scale, tag words, picking, hiding, highlight, blending, wireframe,
// debug polylines, the actor XML element) and the two command lists through which operations wait
// for the actor's resources. NifActor (static models) and KfmActor (animated models) derive from it.
//
// Handle and node: the handle the client holds is the PetActor part; FromHandle and ToHandle convert
// between the two views of one object (null gives null). Actors are engine objects, counted and
// destroyed with their last reference; a world holds its actors, a wearer its items.
//
// Creation: a world makes the concrete actor, names its node, sets its world (SetWorld) and files
// it; everything else starts as the fields below say.
//
// Client thread only: the loading thread never touches an actor.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "actors/ActorCommand.h"
#include "app/core/PetActor.h"
#include "files/ResListener.h"
#include "files/ResObj.h"
#include "platform/engine/scene/NiLight.h"
#include "platform/engine/scene/NiNode.h"

class ActorWorld;
class NiTexturingProperty;
class TiXmlElement;

class PetActorInternal : public NiNode, public PetActor, public ResListener {
    NiDeclareRTTI;

public:
    ~PetActorInternal() override;

    // The engine's update and scale stay reachable beside the client's operations of those names.
    using NiAVObject::Update;

    // The two views of one actor; null gives null.
    static PetActorInternal* FromHandle(PetActor* handle) { return static_cast<PetActorInternal*>(handle); }
    static PetActor* ToHandle(PetActorInternal* actor) { return static_cast<PetActor*>(actor); }

    // The world the actor lives in (not owned); null for none.
    ActorWorld* GetWorld() const { return world_; }
    void SetWorld(ActorWorld* world) { world_ = world; }

    // The common operations.
    void SetPosition(const NiPoint3* position) override;
    void SetPositionXYZ(float x, float y, float z) override;
    NiPoint3* GetPosition(NiPoint3* out) override;
    void RotateEuler(const float* angles) override;
    float* GetRotation(float* out) override;
    void SetRotation(const float* quaternion) override;
    void SetYawDegrees(float degrees) override;
    float GetScale() override { return NiNode::GetScale(); }
    void SetScale(float scale) override;
    const char* PickRay(const float* ray, NiPoint3* hit) override;
    float DistanceTo(PetActor* other) override;
    void SetMoveSpeed(float speed) override { moveSpeed_ = speed; }
    float GetMoveSpeed() override { return moveSpeed_; }
    void SetNotifyArrival(uint32_t notify) override { notifyArrival_ = notify; }
    void SetUserWord(uint32_t word) override { userWord_ = word; }
    void SetDebugLines(const float* points, int32_t count, const float* colour) override;
    void SetNamedLines(const float* points, int32_t count, const float* colour, const char* name) override;
    void ShowChild(const char* name, bool show) override;
    void SetTagType(int32_t type) override { tagType_ = type; }
    int32_t GetTagType() override { return tagType_; }
    void SetTagId(int32_t id) override { tagId_ = id; }
    int32_t GetTagId() override { return tagId_; }
    void SetTagParam(int32_t param) override { tagParam_ = param; }
    int32_t GetTagParam() override { return tagParam_; }
    void SetTypeId(int32_t id) override { typeId_ = id; }
    int32_t GetTypeId() override { return typeId_; }
    float GetAnimTime() override { return animTime_; }
    void SetAnimTime(float time) override { animTime_ = time; }
    void SetHighlight(bool on) override;
    void EnableAlphaBlend(uint32_t unused) override;
    void SetWireframe(bool on) override;
    void SetHidden(bool hidden) override { SetAppCulled(hidden); }
    bool IsHidden() override { return GetAppCulled(); }
    bool ProjectToGround(NiPoint3* point) override;
    NiPoint3* GetBound(NiPoint3* centre, float* radius) override;
    void Show() override { SetAppCulled(false); }
    void Update() override;

    // Node-side operations, in the order the actor kinds override them.
    virtual bool QueryBool(uint32_t what) = 0;
    // A resource this actor listens to has finished; its loaded flag still reads 0.
    void OnResourceLoaded(ResObj* resource) override = 0;
    // Runs on every SetPosition; nothing in any kind of actor.
    virtual void OnPositionChanged() {}
    virtual void Notify(uint32_t what) {}
    // Reads an actor XML element: "trans" ("pos", "rot", "scale") then "model" ("src", relative to
    // the data folder). What is missing is skipped and leaves its value as it was.
    virtual void LoadFromXml(const TiXmlElement* element);
    virtual void AttachTrailEffect(const char* texture) {}
    // The per-frame step of step seconds, from the world's update. It may call into the client,
    // which may create or destroy actors or the world meanwhile.
    virtual void TickByWorld(float step) = 0;
    // After the renderer has reset its device: the actor applies its textures again.
    virtual void OnDeviceReset() = 0;
    // Runs this actor's ready commands, then the queues of the actors waiting on this one (a
    // finished resource calls it on each of its listeners).
    void ProcessCommands() override;
    virtual void AddSkinItemImpl(PetActor* item, const char* name) {}
    virtual void AddAdornmentImpl(PetActor* item, const char* partName, const char* dummyName) {}
    virtual void RemoveAdornmentFromImpl(const char* dummyName) {}
    virtual void RemoveAdornmentImpl(const char* name) {}
    virtual void ApplyTexture(NiTexturingProperty* property) {}
    virtual void PlayDefaultAnimationImpl() {}
    virtual void PlayAnimationByIDImpl(uint32_t id) {}
    // Runs the queued commands from the front while their sources are ready; true when one ran.
    virtual bool RunReadyCommands();

    // The two command lists, kept by the commands themselves (ActorCommand::Attach and the detach
    // operations). Removal takes the first entry that is the command and does nothing without one.
    void AppendToQueue(ActorCommand* command);
    void AppendDependent(ActorCommand* command);
    void RemoveFromQueue(ActorCommand* command);
    void RemoveDependent(ActorCommand* command);
    // Commands waiting to act on this actor, in arrival order, and those waiting for it to be ready.
    const std::vector<ActorCommandPtr>& GetQueue() const { return queue_; }
    const std::vector<ActorCommandPtr>& GetDependents() const { return dependents_; }

    NiDirectionalLight* GetActorLight() const { return light_; }
    bool GetHighlightFlag() const { return highlight_ != 0; }
    bool GetSkipNextUpdate() const { return skipNextUpdate_ != 0; }
    uint32_t GetNotifyArrival() const { return notifyArrival_; }
    uint32_t GetUserWord() const { return userWord_; }
    bool GetShadowWanted() const { return shadowWanted_ != 0; }
    bool GetAlwaysReady() const { return alwaysReady_ != 0; }

protected:
    PetActorInternal();

    // The engine's node update at the actor's clock, with controllers.
    void UpdateNode() { NiNode::Update(animTime_, true); }
    // Ready: showing debug lines only, or the main resource has loaded.
    bool IsReadyWith(const ResObj* mainResource) const;
    // Whether an operation that waits for the model may run at once: this actor is ready and has
    // nothing queued, and so is the item of a two-actor operation when there is one.
    bool CanRunNow(PetActorInternal* item = nullptr);
    // Files a command made because its operation could not run at once: its source lists it among
    // its dependents and its target queues it; the lists hold it.
    static void Queue(ActorCommand* command);

    // Asks the resource to tell this actor when it finishes, and notes it.
    void ListenTo(ResObj* resource);
    // Stops listening to the resource once.
    void StopListening(ResObj* resource);
    // The first step of destruction: stops listening as many times as it asked, on every resource.
    void StopListeningToAll();
    // The second: drops every command of both lists unexecuted, and lets the actors that waited on
    // this one move on.
    void ReleaseAllCommands();

    // The light an animated actor makes for itself; SetHighlight switches its colours.
    void SetActorLight(NiDirectionalLight* light) { light_ = light; }

    uint8_t highlight_ = 0;
    NiDirectionalLightPtr light_;
    float animTime_ = 0.0f;
    int32_t tagType_ = -1;
    int32_t tagId_ = -1;
    int32_t tagParam_ = -1;
    int32_t typeId_ = -1;
    ActorWorld* world_ = nullptr;
    uint8_t skipNextUpdate_ = 0;
    uint32_t notifyArrival_ = 0;
    uint32_t userWord_ = 0;
    float moveSpeed_ = 0.0f;
    float acceleratingSpeed_ = 0.0f;
    uint8_t shadowWanted_ = 0;
    std::vector<ActorCommandPtr> dependents_;
    std::vector<ActorCommandPtr> queue_;
    uint8_t alwaysReady_ = 0;

private:
    void SetLines(const float* points, int32_t count, const float* colour, const char* name);

    // Every resource asked to tell this actor, with how often: one actor may listen more than once,
    // and each request stays in the resource's list until it finishes.
    std::vector<std::pair<ResObjPtr, uint32_t>> listening_;
    // Set while RunReadyCommands runs this actor's queue.
    uint8_t runningQueue_ = 0;
};

NiSmartPointer(PetActorInternal);
