// What a camera draws of a world and of an actor: the world's scene and texts, its layer textures,
// the navigation view and its cell numbers, and one actor at once.

#include <cstdio>

#include "actors/PetActorInternal.h"
#include "nav/NavMesh.h"
#include "nav/PathModel.h"
#include "render/Camera.h"
#include "render/CameraWorld.h"

namespace {

// Cell numbers: yellow, slightly see-through.
constexpr uint32_t kCellIdColour = 0xF0FFFF00;

}  // namespace

void Camera::RenderWorld(IWorld* world) {
    CameraWorld* target = CameraWorld::Of(world);
    if (!target)
        return;
    // The render draws and empties the world's texts; the text pass after it finds none left.
    target->Render(this);
    target->DrawScreenTexts();
}

void Camera::RenderScreenTextures(IWorld* world) {
    if (CameraWorld* target = CameraWorld::Of(world))
        target->DrawLayerTextures();
}

void Camera::RenderWorldTexts(IWorld* world) {
    if (CameraWorld* target = CameraWorld::Of(world))
        target->DrawScreenTexts();
}

void Camera::RenderNavMesh(IWorld* world) {
    CameraWorld* target = CameraWorld::Of(world);
    PathModel* model = target ? target->GetPathModel() : nullptr;
    if (model)
        model->Draw(camera_, *cullingProcess_);
}

void Camera::ShowNavCellIds(IWorld* world) {
    CameraWorld* target = CameraWorld::Of(world);
    PathModel* model = target ? target->GetPathModel() : nullptr;
    const NavMesh* mesh = model ? model->GetNavMesh() : nullptr;
    if (!mesh)
        return;
    // Seen by this camera, but queued through the world, which projects with its own camera. The
    // mesh keeps its cells in one array, in id order, with no empty entries.
    char text[24];
    const NavCellList& cells = mesh->GetCells();
    for (size_t id = 0; id < cells.size(); ++id) {
        const NiPoint3 centre = cells[id].GetCenter();
        if (!WorldToScreen(&centre, nullptr, nullptr))
            continue;
        std::snprintf(text, sizeof text, "%zu", id);
        const float point[3] = {centre.x, centre.y, centre.z};
        target->AddScreenText(point, text, kCellIdColour);
    }
}

void Camera::RenderActor(PetActor* actor) {
    // Held while it is culled: a cull-time step may reach the client, which may let the actor go.
    const NiAVObjectPtr node = PetActorInternal::FromHandle(actor);
    if (node && renderer_)
        renderer_->CullAndDraw(camera_, node, *cullingProcess_);
}
