// Window points to rays, rays to points on planes and lines, and world points to the screen.

#include <cmath>

#include "render/Camera.h"

namespace {

bool IsFinite(const NiPoint3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

NiPoint3 OriginOf(const PickRay& ray) { return NiPoint3(ray.originX, ray.originY, ray.originZ); }
NiPoint3 DirectionOf(const PickRay& ray) { return NiPoint3(ray.dirX, ray.dirY, ray.dirZ); }

}  // namespace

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

bool Camera::IntersectRayPlane(const NiPoint3* origin, NiPoint3 direction, NiPoint3 a, NiPoint3 b, NiPoint3 c,
                               NiPoint3* hit, float* t) {
    if (!origin)
        return false;
    const NiPoint3 normal = (b - a).Cross(c - a);
    const float along = normal.Dot(direction);
    // A ray parallel to the plane, or points on one line, meet nothing; nor does a plane so nearly
    // parallel that the distance is not a number, whose hit would lie nowhere.
    const float distance = along != 0.0f ? normal.Dot(a - *origin) / along : 0.0f;
    if (along == 0.0f || !std::isfinite(distance)) {
        if (t)
            *t = 0.0f;
        return false;
    }
    if (t)
        *t = distance;
    if (distance < 0.0f)
        return false;
    if (hit)
        *hit = *origin + distance * direction;
    return true;
}

NiPoint3 Camera::ProjectRayOnLine(const NiPoint3* start, const NiPoint3* axis, const PickRay* ray) {
    if (!start || !axis || !ray)
        return NiPoint3::ZERO;
    const NiPoint3 w = *start - OriginOf(*ray);
    const NiPoint3 d = DirectionOf(*ray);
    const float a = axis->Dot(*axis);
    const float b = axis->Dot(d);
    const float c = d.Dot(d);
    const float dw = axis->Dot(w);
    const float e = d.Dot(w);
    const float denominator = a * c - b * b;
    // A ray along the line (or no line) gives no nearest point, and a drag must not throw the
    // object to infinity.
    if (denominator == 0.0f)
        return NiPoint3::ZERO;
    const NiPoint3 offset = ((b * e - c * dw) / denominator) * *axis;
    return IsFinite(offset) ? offset : NiPoint3::ZERO;
}

NiPoint3 Camera::ProjectRayOnPlane(const NiPoint3* start, const NiPoint3* normal, const PickRay* ray) {
    if (!start || !normal || !ray)
        return NiPoint3::ZERO;
    const NiPoint3 origin = OriginOf(*ray);
    const NiPoint3 d = DirectionOf(*ray);
    const float denominator = normal->Dot(d);
    if (denominator == 0.0f)
        return NiPoint3::ZERO;
    const float t = normal->Dot(*start - origin) / denominator;
    const NiPoint3 offset = (origin + t * d) - *start;
    return IsFinite(offset) ? offset : NiPoint3::ZERO;
}

bool Camera::WorldToScreen(const NiPoint3* point, float* x, float* y) {
    if (!point)
        return false;
    float cx = 0.0f;
    float cy = 0.0f;
    float w = 0.0f;
    camera_->WorldPtToClip(*point, cx, cy, w);
    // Behind the eye or on its plane; a point that is not a number is nowhere.
    if (!(w > 1e-5f))
        return false;
    const float nx = cx / w;
    const float ny = cy / w;
    if (!(nx >= -1.0f && nx <= 1.0f && ny >= -1.0f && ny <= 1.0f))
        return false;
    const NiRect<float>& port = camera_->GetViewPort();
    if (x)
        *x = 0.5f * (port.m_right - port.m_left) * nx + 0.5f * (port.m_right + port.m_left);
    if (y)
        *y = 0.5f * (port.m_top - port.m_bottom) * ny + 0.5f * (port.m_top + port.m_bottom);
    return true;
}
