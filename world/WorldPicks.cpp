// A world's picks and path queries: the actor under a ray or a window point, the ground under one,
// the navigation cell of a point and paths over the navigation mesh.

#include "app/core/AppContext.h"
#include "app/core/IApp.h"
#include "app/core/ICamera.h"
#include "world/World.h"

namespace {

NiPoint3 OriginOf(const PickRay& ray) { return NiPoint3(ray.originX, ray.originY, ray.originZ); }
NiPoint3 DirectionOf(const PickRay& ray) { return NiPoint3(ray.dirX, ray.dirY, ray.dirZ); }

PickRay RayFrom(const float* ray) { return PickRay{ray[0], ray[1], ray[2], ray[3], ray[4], ray[5]}; }

}  // namespace

const char* World::PickChildName(NiNode* target, const PickRay& ray) {
    picker_.SetTarget(target);
    picker_.PickObjects(OriginOf(ray), DirectionOf(ray));
    const NiPick::Record* nearest = picker_.GetResults().GetAt(0);
    if (!nearest)
        return nullptr;
    // Up from the hit object's parent to the child of the target that holds it. A hit on geometry
    // hanging straight under the target climbs past it to the top of the tree, whose name is none.
    NiNode* node = nearest->GetAVObject()->GetParent();
    while (node && node->GetParent() && node->GetParent() != target)
        node = node->GetParent();
    if (!node)
        return nullptr;
    const char* name = node->GetName();
    return name && *name ? name : nullptr;
}

bool World::WindowRay(int32_t x, int32_t y, PickRay& ray) {
    AppContext* context = AppContext::Get();
    IApp* app = context ? context->GetApp() : nullptr;
    ICamera* camera = app ? app->GetCamera("MainCamera") : nullptr;
    if (!camera)
        return false;
    ray = camera->GetPickRay(x, y, static_cast<uint32_t>(app->GetWidth()), static_cast<uint32_t>(app->GetHeight()));
    return true;
}

const char* World::PickActorName(const float* ray, const void*) {
    lastPickedName_.clear();
    if (ray) {
        if (const char* name = PickChildName(actorNode_, RayFrom(ray)))
            lastPickedName_ = name;
    }
    return lastPickedName_.c_str();
}

PetActor* World::PickActor(int32_t x, int32_t y) {
    PickRay ray;
    if (!WindowRay(x, y, ray))
        return nullptr;
    const char* name = PickActorName(&ray.originX, nullptr);
    return *name ? FindActor(name) : nullptr;
}

PetActor* World::PickActorDirect(int32_t x, int32_t y) {
    PickRay ray;
    if (!WindowRay(x, y, ray))
        return nullptr;
    const char* name = PickChildName(actorNode_, ray);
    return name ? FindActor(name) : nullptr;
}

PetActor* World::PickActorWithSubGroup(int32_t x, int32_t y) {
    PickRay ray;
    if (!WindowRay(x, y, ray))
        return nullptr;
    // The sub-group's actors come first, even behind nearer actors of the actor node.
    if (const char* name = PickChildName(subGroupNode_, ray))
        return FindActor(name);
    const char* name = PickChildName(actorNode_, ray);
    return name ? FindActor(name) : nullptr;
}

bool World::PickGroundAtScreen(int32_t x, int32_t y, float* point) {
    PickRay ray;
    if (!point || !WindowRay(x, y, ray))
        return false;
    NiPoint3 hit;
    if (!GetPathModel()->PickRay(ray, hit))
        return false;
    point[0] = hit.x;
    point[1] = hit.y;
    point[2] = hit.z;
    return true;
}

bool World::PickTerrain(const float* ray, float* point) {
    if (!ray || !point || !pathModel_)
        return false;
    NiPoint3 hit;
    if (!pathModel_->PickRay(RayFrom(ray), hit))
        return false;
    point[0] = hit.x;
    point[1] = hit.y;
    point[2] = hit.z;
    return true;
}

int32_t World::GetNavCellId(float x, float y, float z) {
    if (!pathModel_)
        return 0;
    // A point that snaps nowhere (an empty mesh) keeps the id of "not on the mesh".
    WayPoint snapped{x, y, z, -1};
    pathModel_->SnapToMesh(snapped, NiPoint3(x, y, z));
    return snapped.cell;
}

bool World::FindPath(const float* from, const float* to, PathPointList* list) {
    if (!from || !to || !list || !pathModel_)
        return false;
    return pathModel_->FindPathPoints(NiPoint3(from[0], from[1], from[2]), NiPoint3(to[0], to[1], to[2]), *list);
}
