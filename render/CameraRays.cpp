// The camera's rays through window points.

#include "render/Camera.h"

PickRay Camera::GetPickRay(int32_t x, int32_t y, uint32_t width, uint32_t height) {
    if (!camera_)
        return {};
    // A window of no size (before the renderer opened, or minimised) gives the centre ray.
    const float u = width ? 2.0f * static_cast<float>(x) / static_cast<float>(width) - 1.0f : 0.0f;
    const float v =
        height ? 2.0f * (static_cast<float>(height) - static_cast<float>(y)) / static_cast<float>(height) - 1.0f : 0.0f;
    const NiFrustum& frustum = camera_->GetViewFrustum();
    const NiPoint3 position = camera_->GetWorldTranslate();
    const NiPoint3 direction = camera_->GetWorldDirection();
    const NiPoint3 across = camera_->GetWorldRightVector() * (u * frustum.m_fRight);
    const NiPoint3 upward = camera_->GetWorldUpVector() * (v * frustum.m_fTop);
    NiPoint3 origin = position;
    NiPoint3 ray = direction;
    if (frustum.m_bOrtho)
        origin = position + across + upward;
    else
        ray = (direction + upward + across).UnitVector();
    return PickRay{origin.x, origin.y, origin.z, ray.x, ray.y, ray.z};
}
