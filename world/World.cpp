// The world object: construction and destruction, the scene's reset with its fog and clouds, the
// main light, the device-reset hand-on and the accessors of its path model and long-range grid.

#include "world/World.h"

#include "app/core/AppContext.h"
#include "app/core/GeometryUtil.h"
#include "app/core/TextUtil.h"
#include "platform/engine/images/NiSourceTexture.h"
#include "platform/engine/scene/NiFogProperty.h"

NiImplementRTTI(World, NiObject);

namespace {

// The client's three floats, unless it passed none; returns them.
float* WriteThree(float* out, float a, float b, float c) {
    if (out) {
        out[0] = a;
        out[1] = b;
        out[2] = c;
    }
    return out;
}

}  // namespace

World::World(const char* name) : name_(name ? name : "") {
    AppContext* context = AppContext::Get();
    NiFont* font = context ? context->GetFont() : nullptr;
    for (short y = kLogLineTop; y < kLogLineBottomLimit; y += kLogLineStep) {
        // Without the application's font a line keeps its place in the log but holds no string.
        NiString2DPtr line =
            font ? new NiString2D(font, 1, 128, "", NiColorA(1.0f, 1.0f, 1.0f, 1.0f), kLogLineX, y) : nullptr;
        logLines_.push_back(line);
    }

    // The main light, which no level makes: it lights the world node from ResetScene on. Its
    // colours are those of an actor's own light; it shines along +x until the client turns it.
    mainLight_ = new NiDirectionalLight;
    mainLight_->SetAmbientColor(NiColor(0.87f, 0.87f, 0.87f));
    mainLight_->SetDiffuseColor(NiColor(0.5f, 0.5f, 0.5f));
    mainLight_->SetSpecularColor(NiColor(0.0f, 0.0f, 0.0f));
    mainLight_->Update(0.0f);

    ResetScene();
}

World::~World() {
    currentActor_ = nullptr;
    for (NiString2DPtr& line : logLines_)
        line = nullptr;
    pathModel_ = nullptr;
    longPathGrid_.reset();
    // The members go in reverse order of their declaration, which is the order they are released in.
}

void World::ResetScene() {
    currentActor_ = nullptr;

    sceneRoot_ = new NiNode;
    worldNode_ = new NiNode;

    NiFogPropertyPtr fog = new NiFogProperty;
    fog->SetDepth(0.7f);
    fog->SetFogColor(NiColor(1.0f, 1.0f, 1.0f));
    fog->SetFogFunction(NiFogProperty::FOG_RANGE_SQ);
    fog->SetFog(true);
    worldNode_->AttachProperty(fog);

    actorNode_ = new NiNode;
    subGroupNode_ = new NiNode;

    // The layers are emptied after their nodes, so that an actor still held by its node goes with it.
    if (toggleNode_) {
        toggleNode_->RemoveAllChildren();
        toggleNode_ = nullptr;
    }
    toggleNode_ = new NiNode;
    toggleLayer_.clear();
    if (overlayNode_) {
        overlayNode_->RemoveAllChildren();
        overlayNode_ = nullptr;
    }
    overlayNode_ = new NiNode;
    overlayLayer_.clear();

    actorNode_->AttachChild(subGroupNode_);
    sceneRoot_->AttachChild(worldNode_);
    sceneRoot_->AttachChild(actorNode_);

    mainLayer_.clear();
    pathModel_ = new PathModel;
    MakeCloudEffect();

    if (mainLight_) {
        mainLight_->DetachAllAffectedNodes();
        mainLight_->AttachAffectedNode(worldNode_);
    }
}

void World::MakeCloudEffect() {
    cloudEffect_ = new NiTextureEffect;

    NiPoint3 direction(0.5f, -0.25f, -1.0f);
    direction.Unitize();
    NiMatrix3 projection;
    projection.SetRow(0, 0.5f, 0.0f, direction.x);
    projection.SetRow(1, 0.0f, 0.5f, direction.y);
    projection.SetRow(2, 0.0f, 0.0f, 0.0f);
    cloudEffect_->m_kModelProjMat = projection;
    cloudEffect_->m_kModelProjTrans = NiPoint3(0.0f, 0.0f, 0.0f);
    cloudEffect_->SetScale(0.01f);

    // Not joined to the data path: the file hook finds it under the current directory or in a pack.
    // A missing file leaves the clouds without an image.
    cloudEffect_->SetEffectTexture(NiSourceTexture::Create("Data/clouds.tga"));
    cloudEffect_->m_eFilter = NiTexturingProperty::FILTER_BILERP;
    cloudEffect_->m_eClamp = NiTexturingProperty::WRAP_S_WRAP_T;
    cloudEffect_->m_eTextureMode = NiTextureEffect::PROJECTED_SHADOW;
    cloudEffect_->m_eCoordMode = NiTextureEffect::WORLD_PARALLEL;

    cloudEffect_->AttachAffectedNode(worldNode_);
    cloudEffect_->AttachAffectedNode(actorNode_);
    cloudEffect_->SetSwitchState(false);
    cloudEffect_->Update(0.0f, true);
}

void World::SetFogEnabled(bool enabled) {
    auto* fog = static_cast<NiFogProperty*>(worldNode_->GetProperty(NiProperty::FOG));
    if (!fog)
        return;
    fog->SetFog(enabled);
    worldNode_->Update(0.0f, true);
}

void World::SetAmbientColor(float red, float green, float blue) {
    mainLight_->SetAmbientColor(NiColor(red, green, blue));
}

float* World::GetAmbientColor(float* color) {
    const NiColor& ambient = mainLight_->GetAmbientColor();
    return WriteThree(color, ambient.r, ambient.g, ambient.b);
}

void World::SetDiffuseColor(float red, float green, float blue) {
    mainLight_->SetDiffuseColor(NiColor(red, green, blue));
}

float* World::GetDiffuseColor(float* color) {
    const NiColor& diffuse = mainLight_->GetDiffuseColor();
    return WriteThree(color, diffuse.r, diffuse.g, diffuse.b);
}

void World::SetLightDirection(float x, float y, float z) {
    NiQuaternion turn;
    RotationBetweenVectors(turn, mainLight_->GetWorldDirection(), NiPoint3(x, y, z));
    NiQuaternion current;
    mainLight_->GetRotate(current);
    // The turn is found in the world's frame, so it acts after the light's own rotation; the other
    // order would aim right only while that rotation is the identity.
    mainLight_->SetRotate(turn * current);
    mainLight_->Update(0.0f, true);
}

float* World::GetLightDirection(float* direction) {
    const NiPoint3& world = mainLight_->GetWorldDirection();
    return WriteThree(direction, world.x, world.y, world.z);
}

void World::WalkLayer(ActorLayer& layer, void (*step)(PetActorInternal& actor, float seconds), float seconds) {
    // A walk that the step re-enters starts from an empty scratch of its own.
    std::vector<PetActorInternalPtr> actors;
    actors.swap(walkScratch_);
    actors.clear();
    for (const auto& entry : layer)
        actors.push_back(entry.second);
    for (const PetActorInternalPtr& actor : actors) {
        // An actor that a step before it destroyed, or that a reset dropped, is no longer filed.
        const char* name = actor->GetName();
        auto it = layer.find(std::string_view(name ? name : ""));
        if (it == layer.end() || it->second != actor)
            continue;
        step(*actor, seconds);
    }
    actors.clear();
    if (actors.capacity() > walkScratch_.capacity())
        walkScratch_.swap(actors);
}

void World::OnDeviceReset() {
    const WorldPtr keepAlive = this;
    const auto reset = [](PetActorInternal& actor, float) { actor.OnDeviceReset(); };
    WalkLayer(mainLayer_, reset, 0.0f);
    WalkLayer(toggleLayer_, reset, 0.0f);
}

PathModel* World::GetPathModel() {
    if (!pathModel_)
        pathModel_ = new PathModel;
    return pathModel_;
}

std::string World::DataPath(const char* name) {
    std::string path;
    if (AppContext* context = AppContext::Get())
        context->JoinDataPath(path, name);
    else
        JoinToDataPath(path, std::string(), name);
    return path;
}

LongPathGrid* World::GetLongPathGrid() {
    if (!longPathGrid_) {
        longPathGrid_ = std::make_unique<LongPathGrid>();
        longPathGrid_->Build(this);
    }
    return longPathGrid_.get();
}
