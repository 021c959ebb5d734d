/*
 * Puts clones of cached NIF scenes and a covering texture on an actor, either at once or when a
 * load finishes. SetModel and SetTexture load on the spot; the async forms go through ListenTo and
 * finish in OnResourceLoaded. Both ways meet in PutModelOn for models and in
 * ApplyTexturingProperty for textures. Texture, trail and animation-start requests run directly
 * when CanRunNow agrees and otherwise wait as commands in the base class queue, which keeps them
 * in the order asked.
 */
#include "actors/NifActor.h"

#include <cstdio>

#include "actors/ActorWorld.h"
#include "actors/EffectDesc.h"
#include "actors/GfxEffectNode.h"
#include "app/core/AppFacts.h"
#include "files/ModelMgr.h"
#include "platform/engine/animation/NiTimeController.h"

NiImplementRTTI(NifActor, PetActorInternal);

namespace {

// A tag marker's label stands this far above it.
constexpr float kLabelHeight = 200.0f;
constexpr uint32_t kLabelColour = 0xFFFFFFFF;

// Every object of the subtree loses its texturing property, every node its dynamic effects.
void StripTextures(NiAVObject* object) {
    // The property goes before the node test, so geometry leaves are stripped as well.
    object->RemoveProperty(NiProperty::TEXTURING);
    NiNode* node = NiDynamicCast(NiNode, object);
    if (!node)
        return;
    node->DetachAllEffects();
    for (unsigned int slot = 0; slot < node->GetArrayCount(); ++slot) {
        // A NiNode's child array can have empty slots.
        if (NiAVObject* child = node->GetAt(slot))
            StripTextures(child);
    }
}

}  // namespace

NifActor::NifActor() = default;

NifActor::~NifActor() {
    // Done here although the base destructor repeats both calls: during this body virtual calls
    // such as IsReady still reach NifActor, and its resource pointers still exist.
    StopListeningToAll();
    ReleaseAllCommands();
}

void NifActor::SetModel(const char* file) {
    ModelMgr* cache = ModelMgr::Get();
    if (!file || !cache)
        return;
    // A name cached as another kind gives no model.
    nifRes_ = cache->GetNifRes(file);
    if (!nifRes_)
        return;
    if (!nifRes_->IsLoaded())
        nifRes_->Load();
    if (nifRes_->IsLoaded()) {
        // The model goes on before the queue runs: a queued trail looks its nodes up by name and a
        // queued texture strips what is attached, so both need the clone in place.
        PutModelOn(nifRes_);
        // What was queued before would otherwise wait for a finish that no longer comes.
        ProcessCommands();
    } else if (nifRes_->IsRequested()) {
        // Another actor's load has it on the loading thread: the model comes with that load.
        ListenTo(nifRes_);
    }
}

void NifActor::SetModelAsync(const char* file) {
    ModelMgr* cache = ModelMgr::Get();
    if (!file || !cache)
        return;
    nifRes_ = cache->GetNifRes(file);
    if (!nifRes_)
        return;
    if (nifRes_->IsLoaded()) {
        PutModelOn(nifRes_);
        ProcessCommands();
    } else {
        ListenTo(nifRes_);
    }
}

void NifActor::PutModelOn(NifRes* resource) {
    animTime_ = 0.0f;
    // A file that failed to load has no scene to clone.
    if (const NiNodePtr scene = resource->CloneScene())
        AttachChild(scene);
    // A freshly attached subtree gets its world transforms, inherited properties and effect lists
    // from these three passes over the actor.
    UpdateNode();
    UpdateProperties();
    UpdateEffects();
}

void NifActor::PlayDefaultAnimation() {
    if (CanRunNow())
        PlayDefaultAnimationImpl();
    else
        Queue(new PlayDefaultAnimationCommand(this, this));
}

void NifActor::PlayAnimationByID(uint32_t) { PlayDefaultAnimation(); }

void NifActor::PlayDefaultAnimationImpl() {
    UpdateNode();
    // The start time is the actor's own clock. With animTime_ at 12, starting from 0 would count
    // those 12 seconds as already played.
    NiTimeController::StartAnimations(this, animTime_);
}

void NifActor::StopAnimations() { NiTimeController::StopAnimations(this); }

void NifActor::SetTexture(const char* file) {
    ModelMgr* cache = ModelMgr::Get();
    if (!file || !cache)
        return;
    textureRes_ = cache->GetTextureRes(RES_TEXTURE, file);
    if (textureRes_)
        LoadAndApply(textureRes_);
}

void NifActor::SetTextureAsync(const char* file) {
    ModelMgr* cache = ModelMgr::Get();
    if (!file || !cache)
        return;
    // Must come before textureRes_ is replaced. With a.dds pending and b.dds now asked for, a late
    // finish of a.dds would otherwise reach OnResourceLoaded and cover the model over b.dds.
    if (textureRes_ && !textureRes_->IsLoaded())
        StopListening(textureRes_);
    textureRes_ = cache->GetTextureRes(RES_TEXTURE, file);
    if (!textureRes_)
        return;
    if (textureRes_->IsLoaded())
        ApplyTexturingProperty(textureRes_->GetTexturingProperty());
    else if (!AppFacts::IsDeviceLost())
        ListenTo(textureRes_);
}

void NifActor::SetMergedTexture(const char* first, const char* second) {
    ModelMgr* cache = ModelMgr::Get();
    if (!first || !second || !cache)
        return;
    // The two names form one lower-case key: "Body.dds" and "Skin.dds" give "body.dds+skin.dds".
    // The order counts, so swapped names make another key.
    mergedTextureRes_ = cache->GetTextureRes(RES_TEXTURE_MERGE, ToLowerString(std::string(first) + "+" + second));
    if (mergedTextureRes_)
        LoadAndApply(mergedTextureRes_);
}

void NifActor::LoadAndApply(TextureRes* resource) {
    if (!resource->IsLoaded()) {
        // The callers have stored the resource in a member already, which is where OnDeviceReset
        // finds it later.
        if (AppFacts::IsDeviceLost())
            return;
        resource->Load();
    }
    ApplyTexturingProperty(resource->GetTexturingProperty());
}

void NifActor::ApplyTexturingProperty(NiTexturingProperty* property) {
    if (!property)
        return;
    // A ready actor still queues the texture while older commands wait, so a texture asked for
    // later cannot be overtaken by an earlier one.
    if (CanRunNow())
        ApplyTexture(property);
    else
        Queue(new SetTextureCommand(this, this, property));
}

void NifActor::ApplyTexture(NiTexturingProperty* property) {
    if (!property)
        return;
    // Strip first, attach second: stripping starts at the actor itself and would take the new
    // property away again. The children lose theirs because a property of their own would override
    // the inherited one.
    StripTextures(this);
    AttachProperty(property);
    UpdateProperties();
    UpdateEffects();
    UpdateNode();
}

void NifActor::Teleport(const NiPoint3* point) {
    if (!point)
        return;
    SetPosition(point);
    // SetPosition leaves out its update when skipNextUpdate_ is set; this call brings the world
    // transform up to date in that case too.
    UpdateNode();
}

NiPoint3* NifActor::GetFacing(NiPoint3* out) {
    if (out)
        *out = NiPoint3::ZERO;
    return out;
}

void NifActor::InitializeTrailEffect(const char* texture) {
    if (!texture)
        return;
    if (CanRunNow())
        AttachTrailEffect(texture);
    else
        Queue(new InitializeTrailEffectCommand(this, this, texture));
}

void NifActor::AttachTrailEffect(const char* texture) {
    // Both nodes must exist in the attached model; with either one absent no trail is made.
    NiAVObject* top = GetObjectByName(NiFixedString("trail_top"));
    NiAVObject* tail = GetObjectByName(NiFixedString("trail_tail"));
    if (!top || !tail)
        return;
    const EffectDesc desc(top, tail, texture);
    if (GfxEffectNode* effect = new GfxEffectNode(&desc))
        AttachChild(effect);
}

void NifActor::OnResourceLoaded(ResObj* resource) {
    if (!resource)
        return;
    // Merged textures match neither branch: SetMergedTexture loads them itself and does not
    // listen.
    if (resource->GetType() == RES_TEXTURE) {
        if (TextureRes* texture = NiDynamicCast(TextureRes, resource))
            ApplyTexturingProperty(texture->GetTexturingProperty());
    } else if (resource->GetType() == RES_NIF) {
        if (NifRes* model = NiDynamicCast(NifRes, resource))
            PutModelOn(model);
    }
}

void NifActor::OnDeviceReset() {
    if (!IsReady())
        return;
    // The order decides what shows. Each application strips the one before, so with both set the
    // merged texture is the one that stays.
    for (TextureRes* resource : {textureRes_.Get(), mergedTextureRes_.Get()}) {
        if (!resource)
            continue;
        if (!resource->IsLoaded())
            resource->Load();
        ApplyTexturingProperty(resource->GetTexturingProperty());
    }
}

void NifActor::OnVisible(NiCullingProcess& culler) {
    // Drawn after the scene: the world culls this actor again then, and refuses the second time.
    if (deferDraw_ && world_ && world_->DeferDraw(this))
        return;
    // The holder's update has placed it.
    if (attachedAsItem_) {
        NiNode::OnVisible(culler);
        return;
    }
    const bool tag = tagType_ != TAG_NONE;
    const bool showTags = world_ && world_->GetUserFlag();
    // Past this point a tag marker has a world, which is why world_ is used for the label without
    // another test.
    if (tag && !showTags)
        return;
    // TickByWorld only moves the clock, so the animation and transforms catch up here, before
    // culling reads them.
    UpdateNode();
    NiNode::OnVisible(culler);
    if (!tag)
        return;
    char label[32];
    if (tagType_ == TAG_NPC_GENERATION)
        std::snprintf(label, sizeof label, "NPC:%d", tagId_);
    else if (tagType_ == TAG_PET_ENTER)
        std::snprintf(label, sizeof label, "EnterPoint:");
    else
        return;
    const NiPoint3& position = GetTranslate();
    const float point[3] = {position.x, position.y, position.z + kLabelHeight};
    world_->AddScreenText(point, label, kLabelColour);
}
