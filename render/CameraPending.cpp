// The camera's rays, texts, screenshot, configuration files and its draws of worlds, actors and
// the navigation view are not built yet: each slot takes its arguments and answers its failure
// value.

#include "render/Camera.h"

void Camera::RenderWorld(IWorld*) {}

void Camera::RenderScreenTextures(IWorld*) {}

void Camera::AddText(const char*, int32_t, int32_t, int32_t, uint32_t) {}

void Camera::AddShadowText(const char*, int32_t, int32_t, int32_t, uint32_t, uint32_t) {}

void Camera::RenderActor(PetActor*) {}

void Camera::RenderWorldTexts(IWorld*) {}

void Camera::RequestSaveMap(const char*) {}

void Camera::SaveCutMapData(const char*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}

bool Camera::IntersectRayPlane(const NiPoint3*, NiPoint3, NiPoint3, NiPoint3, NiPoint3, NiPoint3*, float*) {
    return false;
}

void Camera::RenderNavMesh(IWorld*) {}

void Camera::ShowNavCellIds(IWorld*) {}

NiPoint3 Camera::ProjectRayOnLine(const NiPoint3*, const NiPoint3*, const PickRay*) { return NiPoint3::ZERO; }

NiPoint3 Camera::ProjectRayOnPlane(const NiPoint3*, const NiPoint3*, const PickRay*) { return NiPoint3::ZERO; }

void Camera::LoadConfig(const char*) {}

bool Camera::WorldToScreen(const NiPoint3*, float*, float*) { return false; }
