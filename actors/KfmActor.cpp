// The animated actor's model, light, animations and draw.

#include "actors/KfmActor.h"

#include <tinyxml.h>

#include "actors/ActorWorld.h"
#include "actors/NifActor.h"
#include "actors/ShadowManager.h"
#include "app/core/GeometryUtil.h"
#include "app/core/TextUtil.h"
#include "files/ModelMgr.h"

NiImplementRTTI(KfmActor, PetActorInternal);

namespace {

// The actor's light: soft grey, straight down.
const NiColor kLightAmbient(0.87f, 0.87f, 0.87f);
const NiColor kLightDiffuse(0.5f, 0.5f, 0.5f);
const NiColor kLightSpecular(0.0f, 0.0f, 0.0f);
const NiPoint3 kDown(0.0f, 0.0f, -1.0f);

// The blob shadow lies just above the actor's feet, facing up.
constexpr float kShadowLift = 5.0f;
constexpr float kShadowSize = 100.0f;
const NiPoint3 kShadowNormal(0.0f, 0.0f, 1.0f);

constexpr uint32_t kSubCaptionColour = 0xFF1B53E2;
constexpr uint32_t kSubCaptionShadowColour = 0xFFFFFFFF;

// The name is built on the first call, not at program start, because an NiFixedString registers in
// the engine's global string table, which must exist by then.
const NiFixedString& TorsoName() {
    static const NiFixedString name("Box_torso");
    return name;
}

const NiFixedString& ItemRootName() {
    static const NiFixedString name(KfmActor::kItemRootName);
    return name;
}

}  // namespace

KfmActor::KfmActor() = default;

KfmActor::~KfmActor() {
    shadowWanted_ = 0;
    // An index of -1 means no shadow is held; any other value is a slot that must be given back to
    // the manager.
    if (shadowIndex_ != -1) {
        if (ShadowManager* shadows = GetShadowManager())
            shadows->Remove(static_cast<uint32_t>(shadowIndex_));
        shadowIndex_ = -1;
    }
    // Ends the subscriptions made by SetModelAsync, so that no resource calls back into an actor
    // that is going away.
    StopListeningToAll();
    ReleaseAllCommands();
}

void KfmActor::SetModel(const char* file) {
    ModelMgr* cache = ModelMgr::Get();
    if (!file || !cache)
        return;
    // A name cached as another kind gives no model.
    kfmRes_ = cache->GetKfmRes(file);
    if (!kfmRes_)
        return;
    if (!kfmRes_->IsLoaded())
        kfmRes_->Load();
    PutModelOn();
    // What was queued before would otherwise wait for a finish that no longer comes.
    ProcessCommands();
}

void KfmActor::SetModelAsync(const char* file) {
    ModelMgr* cache = ModelMgr::Get();
    if (!file || !cache)
        return;
    kfmRes_ = cache->GetKfmRes(file);
    if (!kfmRes_)
        return;
    // A resource already in memory takes the same path as SetModel, without waiting for a
    // notification.
    if (kfmRes_->IsLoaded()) {
        PutModelOn();
        ProcessCommands();
        return;
    }
    ListenTo(kfmRes_);
    // The old model's nodes stay attached until PutModelOn removes them, but with no manager
    // OnVisible returns early and they are not drawn.
    modelOn_ = false;
    manager_ = nullptr;
    animTime_ = 0.0f;
}

void KfmActor::PutModelOn() {
    // The light stays the actor's, out of the children.
    RemoveAllChildren();
    manager_ = nullptr;
    animTime_ = 0.0f;
    // A KFM that did not read has no manager: the actor then shows nothing.
    manager_ = kfmRes_ ? kfmRes_->CloneActorManager() : nullptr;
    // Set even when no manager could be made: it records that loading is settled, not that there
    // is something to show.
    modelOn_ = true;
    if (!manager_)
        return;
    if (NiAVObject* root = manager_->GetNIFRoot())
        AttachChild(root);
    // Poses the new nodes at time zero first, so that UpdateNode works out world transforms from
    // that pose.
    manager_->Update(animTime_);
    UpdateNode();
    EnsureLight();
}

void KfmActor::OnResourceLoaded(ResObj* resource) {
    // A resource asked for before the latest SetModelAsync is no longer the actor's model.
    if (resource && resource->GetType() == RES_KFM && resource == kfmRes_)
        PutModelOn();
}

// Does its work only while lightRefresh_ is set, so calling it on every draw costs little. The
// light is created once; a later refresh only passes effects and properties down the tree again.
void KfmActor::EnsureLight() {
    if (!lightRefresh_)
        return;
    if (!light_) {
        NiDirectionalLightPtr light = new NiDirectionalLight;
        if (light) {
            light->SetName("Light");
            light->SetAmbientColor(kLightAmbient);
            light->SetDiffuseColor(kLightDiffuse);
            light->SetSpecularColor(kLightSpecular);
            NiQuaternion down;
            // The turn is measured from the light's present direction to straight down, so no
            // default direction is assumed.
            RotationBetweenVectors(down, light->GetWorldDirection(), kDown);
            NiQuaternion local;
            light->GetRotate(local);
            light->SetRotate(local * down);
            // It lights this actor's subtree and nothing else.
            light->AttachAffectedNode(this);
            AttachChild(light);
            SetActorLight(light);
        }
    }
    // Must follow the attachment above: this is what makes the light known to the geometry below
    // the actor.
    UpdateEffects();
    UpdateProperties();
    lightRefresh_ = 0;
}

// Takes the first id the KFM tool lists: for 3, 7, 9 the result is 3. Without a manager, a tool or
// any sequence it is kNoSequenceId.
uint32_t KfmActor::GetDefaultSequenceId() const {
    const NiKFMTool* tool = manager_ ? manager_->GetKFMTool() : nullptr;
    if (!tool)
        return kNoSequenceId;
    const std::vector<unsigned int> ids = tool->GetSequenceIDs();
    return ids.empty() ? kNoSequenceId : ids.front();
}

void KfmActor::PlayDefaultAnimation() {
    // An actor that cannot run the request yet queues a command with itself as target and source.
    // The default id is looked up when that command runs, as no tool can be asked before the model
    // is on.
    if (CanRunNow())
        PlayAnimationByIDImpl(GetDefaultSequenceId());
    else
        Queue(new PlayDefaultAnimationCommand(this, this));
}

void KfmActor::PlayDefaultAnimationImpl() { PlayAnimationByIDImpl(GetDefaultSequenceId()); }

void KfmActor::PlayAnimationByID(uint32_t id) {
    if (CanRunNow())
        PlayAnimationByIDImpl(id);
    else
        Queue(new PlayAnimationByIDCommand(this, this, id));
}

void KfmActor::PlayAnimationByIDImpl(uint32_t id) {
    if (!manager_)
        return;
    // Sequences are handed to the manager on first use: one it lacks is fetched from the resource
    // and registered under the same id.
    if (!manager_->HasSequence(id) && kfmRes_) {
        if (const NiControllerSequencePtr sequence = kfmRes_->GetSequence(id))
            manager_->ChangeSequence(id, sequence);
    }
    // Asking again for the animation asked for last restarts it.
    if (id == lastSequenceId_)
        manager_->Reset();
    // The restart relies on Reset having cleared the target, or this test would find the id
    // already set. An id without a sequence leaves the target as it is, while INVALID_SEQUENCE_ID
    // passes without one.
    if (manager_->GetTargetAnimation() != id &&
        (id == NiActorManager::INVALID_SEQUENCE_ID || manager_->HasSequence(id)))
        manager_->SetTargetAnimation(id);
    // Remembers what was asked for, even when the target was not changed.
    lastSequenceId_ = id;
}

// The text is copied, and null shows as an empty caption. The height is an offset that OnVisible
// adds to the actor's z.
void KfmActor::SetCaption(const char* text, float height, uint32_t colour) {
    caption_.assign(text ? text : "");
    captionHeight_ = height;
    captionColour_ = colour;
    captionShown_ = 1;
}

void KfmActor::SetSubCaption(const char* text, float height, uint32_t colour) {
    subCaption_.assign(text ? text : "");
    subCaptionHeight_ = height;
    subCaptionColour_ = colour;
    subCaptionShown_ = 1;
}

// Gives the anchor left by the latest OnVisible, not a fresh position; either pointer may be null.
void KfmActor::GetTorsoAnchor(float* x, float* y) {
    if (x)
        *x = torsoAnchor_[0];
    if (y)
        *y = torsoAnchor_[1];
}

// Repeated calls are harmless: a second show finds an index and adds nothing, and a second hide
// finds -1 and removes nothing.
void KfmActor::SetShadowVisible(bool visible) {
    shadowWanted_ = visible ? 1 : 0;
    ShadowManager* shadows = GetShadowManager();
    if (!visible) {
        if (shadowIndex_ != -1) {
            if (shadows)
                shadows->Remove(static_cast<uint32_t>(shadowIndex_));
            shadowIndex_ = -1;
        }
    } else if (shadowIndex_ == -1 && shadows) {
        const NiPoint3 position = GetTranslate() + NiPoint3(0.0f, 0.0f, kShadowLift);
        shadowIndex_ = shadows->Add(&position, &kShadowNormal, &kShadowSize);
    }
}

void KfmActor::PlaceShadow() {
    ShadowManager* shadows = GetShadowManager();
    if (shadowIndex_ == -1 || !shadows)
        return;
    // Height comes from the actor and x and y from the torso, so the blob follows a body that the
    // animation moves sideways but stays at the feet. An actor at z 10 has its shadow at z 15.
    NiPoint3 position = GetTranslate() + NiPoint3(0.0f, 0.0f, kShadowLift);
    if (const NiAVObject* torso = GetObjectByName(TorsoName())) {
        position.x = torso->GetWorldTranslate().x;
        position.y = torso->GetWorldTranslate().y;
    }
    shadows->Update(static_cast<uint32_t>(shadowIndex_), &position, &kShadowNormal, &kShadowSize, false);
}

// With work still queued, the last command gets the callback that shows the actor, so it does not
// appear half dressed. Commands queued after this call run after it is shown.
void KfmActor::Show() {
    if (queue_.empty())
        SetAppCulled(false);
    else
        queue_.back()->SetCallback(UnhideTargetCallback);
}

void KfmActor::LoadFromXml(const TiXmlElement* element) {
    PetActorInternal::LoadFromXml(element);
    const TiXmlElement* actor = element ? element->FirstChildElement("actor") : nullptr;
    if (!actor)
        return;
    // Holds only for the model now on: PutModelOn sets the time back to zero.
    if (const char* text = actor->Attribute("playTime"))
        animTime_ = StringToFloat(text);
    if (const char* text = actor->Attribute("animId")) {
        const int32_t id = StringToInt(text);
        // Negative ids are skipped before the cast, which would turn -1 into 4294967295.
        if (id >= 0)
            PlayAnimationByID(static_cast<uint32_t>(id));
    }
    UpdateNode();
    UpdateProperties();
}

void KfmActor::OnDeviceReset() {
    if (!IsReady())
        return;
    if (NiNode* root = manager_ ? NiDynamicCast(NiNode, manager_->GetNIFRoot()) : nullptr) {
        // The array count includes empty slots, so a slot may give null, which the cast passes on
        // as null.
        for (unsigned int slot = 0; slot < root->GetArrayCount(); ++slot) {
            if (NifActor* part = NiDynamicCast(NifActor, root->GetAt(slot)))
                part->OnDeviceReset();
        }
    }
    for (const char* name : kDummyNames) {
        NiNode* dummy = NiDynamicCast(NiNode, GetObjectByName(NiFixedString(name)));
        if (!dummy)
            continue;
        for (unsigned int slot = 0; slot < dummy->GetArrayCount(); ++slot) {
            NiAVObject* child = dummy->GetAt(slot);
            if (child && child->GetName() == ItemRootName()) {
                if (NifActor* item = NiDynamicCast(NifActor, child))
                    item->OnDeviceReset();
                // Stops at the first child with the item name, whatever its kind, so one item per
                // dummy is reset.
                break;
            }
        }
    }
}

void KfmActor::OnVisible(NiCullingProcess& culler) {
    if (!manager_)
        return;
    EnsureLight();
    // The order matters: the manager poses the bones for animTime_, UpdateNode turns them into
    // world transforms, and only then can the torso be read for the anchor, the shadow and the
    // captions.
    manager_->Update(animTime_);
    UpdateNode();
    // The next SetPosition need not update the node again.
    skipNextUpdate_ = 1;

    const NiPoint3& position = GetTranslate();
    // The actor's own position serves as the anchor for a model without a torso node.
    torsoAnchor_[0] = position.x;
    torsoAnchor_[1] = position.y;
    torsoFound_ = 0;
    if (const NiAVObject* torso = GetObjectByName(TorsoName())) {
        torsoAnchor_[0] = torso->GetWorldTranslate().x;
        torsoAnchor_[1] = torso->GetWorldTranslate().y;
        torsoFound_ = 1;
    }
    PlaceShadow();
    NiNode::OnVisible(culler);

    if (!world_)
        return;
    if (captionShown_) {
        // The caption follows the torso sideways but not its bobbing: with the actor at z 10 and a
        // height of 180 it stays at z 190.
        const float point[3] = {torsoAnchor_[0], torsoAnchor_[1], position.z + captionHeight_};
        world_->AddScreenText(point, caption_.c_str(), captionColour_);
    }
    if (subCaptionShown_) {
        const float point[3] = {torsoAnchor_[0], torsoAnchor_[1], position.z + subCaptionHeight_};
        world_->AddScreenTextShadowed(point, subCaption_.c_str(), kSubCaptionColour, kSubCaptionShadowColour);
    }
}
