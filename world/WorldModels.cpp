// A world's level models and sky under the world node, the hand-off of a level's "terrain" to a new
// path model, the scene's bounds and the marker slots.

#include "actors/NifActor.h"
#include "world/World.h"

void World::LoadModel(const char* file) {
    if (!file)
        return;
    // A passing actor loads the file and starts the controllers it carries; the world node's
    // update drives them from then on.
    PetActorInternalPtr loader = new NifActor;
    loader->SetModel(DataPath(file).c_str());
    loader->PlayDefaultAnimation();
    NiAVObjectPtr root = loader->GetAt(0);
    if (!root)
        return;
    root->SetName(file);
    worldNode_->AttachChild(root);
    SetupTerrain();
}

void World::SetSkyModel(const char* file) {
    if (!file)
        return;
    // A former sky lets go of the world's reference but keeps its slot under the world node.
    sky_ = new NifActor;
    sky_->SetModel(DataPath(file).c_str());
    sky_->SetName(file);
    sky_->SetWorld(this);
    worldNode_->AttachChild(sky_);
}

void World::SetupTerrain() {
    NiAVObjectPtr terrain = worldNode_->GetObjectByName("terrain");
    if (!terrain)
        return;
    // Out of the drawn scene, into a new path model of its own; the old model and its mesh go.
    if (NiNode* parent = terrain->GetParent())
        parent->DetachChild(terrain);
    NiNodePtr holder = new NiNode;
    holder->AttachChild(terrain);
    pathModel_ = new PathModel;
    pathModel_->SetTerrain(terrain);
}

uint32_t World::GetModelCount() { return worldNode_->GetArrayCount(); }

const char* World::GetModelName(uint32_t index) {
    const NiAVObject* child = worldNode_->GetAt(index);
    return child ? child->GetName().c_str() : nullptr;
}

void World::RemoveModel(uint32_t index) { worldNode_->DetachChildAt(index); }

void World::SetSkyPosition(const float* point) {
    if (point && sky_)
        sky_->SetTranslate(point[0], point[1], point[2]);
}

void World::GetBounds(float* minX, float* minY, float* maxX, float* maxY) {
    const NiBound& bound = sceneRoot_->GetWorldBound();
    const NiPoint3 centre = bound.GetCenter();
    const float radius = bound.GetRadius();
    if (minX)
        *minX = centre.x - radius;
    if (minY)
        *minY = centre.y - radius;
    if (maxX)
        *maxX = centre.x + radius;
    if (maxY)
        *maxY = centre.y + radius;
}

// A world never has a marker, so there is nothing to show or place.
void World::ShowMarker(int32_t) {}

void World::SetMarkerPosition(float, float, float) {}
