// The camera's projection, placement, orbit, zoom and render bracket.

#include "render/Camera.h"

#include <cmath>

#include "platform/engine/math/NiQuaternion.h"
#include "platform/engine/renderer/NiString2D.h"

NiImplementRTTI(Camera, NiObject);

namespace {

const NiPoint3 kWorldUp(0.0f, 0.0f, 1.0f);
// The whole render target.
const NiRect<float> kFullViewport(0.0f, 1.0f, 1.0f, 0.0f);

// Inside a frame, on-screen or off, with a render-target group in use.
bool IsTargetOpen(const NiDX9Renderer& renderer) {
    const NiDX9Renderer::FrameState state = renderer.GetFrameState();
    return (state == NiDX9Renderer::FRAMESTATE_INSIDE_FRAME ||
            state == NiDX9Renderer::FRAMESTATE_INSIDE_OFFSCREEN_FRAME) &&
           renderer.IsRenderTargetGroupActive();
}

// Orbit angles: degrees to radians with the orbit's own value of pi, kept in single precision.
float OrbitRadians(float degrees) {
    return static_cast<float>(static_cast<double>(degrees) / 180.0 * static_cast<double>(3.14159f));
}

// One value of the zoom and its inertia over a step of dt seconds. A positive velocity lowers the
// value; passing a limit stops the value on it, a value exactly on its limit is not clamped.
// False when the value is at rest.
bool StepZoom(float dt, float& value, float& velocity, float deceleration, float minValue, float maxValue) {
    if (!(velocity > 1e-5f || velocity < -1e-5f))
        return false;
    // Limits with a zoom time of 0 make the velocity and deceleration infinite; times a step of 0
    // they would give a value that is not a number, and the camera would follow it for good.
    if (!(dt > 0.0f) && !(std::isfinite(velocity) && std::isfinite(deceleration)))
        return false;

    value = value - dt * velocity;
    if (velocity > 0.0f) {
        if (minValue > value) {
            value = minValue;
            velocity = 0.0f;
        } else {
            velocity = velocity - dt * deceleration;
            if (velocity < 0.0f)
                velocity = 0.0f;
        }
    } else {
        if (maxValue < value) {
            value = maxValue;
            velocity = 0.0f;
        } else {
            velocity = velocity + dt * deceleration;
            if (velocity > 0.0f)
                velocity = 0.0f;
        }
    }
    return true;
}

}  // namespace

Camera::Camera(const char* name, IRaster* raster, NiDX9Renderer* renderer)
    : name_(name ? name : ""),
      raster_(raster),
      rasterHold_(dynamic_cast<NiObject*>(raster)),
      camera_(new NiCamera),
      renderer_(renderer),
      visibleArray_(std::make_unique<NiVisibleArray>(1024, 1024)),
      cullingProcess_(std::make_unique<NiCullingProcess>(visibleArray_.get())) {
    if (!camera_)
        return;
    baseDirection_ = camera_->GetWorldDirection();
    UpdateProjection();
}

Camera::~Camera() {
    cullingProcess_.reset();
    visibleArray_.reset();
    camera_ = nullptr;
    renderer_ = nullptr;
}

void Camera::UpdateCamera() { camera_->Update(0.0f); }

void Camera::UpdateProjection() {
    const float t = std::tan(fov_ * 0.017453293f * 0.5f);
    camera_->SetViewFrustum(NiFrustum(-aspect_ * t, aspect_ * t, t, -t, near_, far_, false));
    camera_->SetViewPort(kFullViewport);
    UpdateCamera();
}

void Camera::SetProjection(const ProjectionParams* params) {
    if (!params)
        return;
    aspect_ = params->aspect;
    fov_ = params->fov;
    near_ = params->nearPlane;
    far_ = params->farPlane;
    UpdateProjection();
}

ProjectionParams Camera::GetProjection() { return {aspect_, fov_, near_, far_}; }

void Camera::SetPosition(const NiPoint3* position) {
    if (!position)
        return;
    camera_->SetTranslate(*position);
    UpdateCamera();
}

NiPoint3 Camera::GetPosition() { return camera_->GetWorldTranslate(); }

void Camera::LookAt(const NiPoint3* target) { LookAtUp(target, &kWorldUp); }

NiPoint3 Camera::GetDirection() { return camera_->GetWorldDirection(); }

NiPoint3 Camera::GetUp() { return camera_->GetWorldUpVector(); }

void Camera::LookAtUp(const NiPoint3* target, const NiPoint3* up) {
    if (!target || !up)
        return;
    // A refused look-at keeps the rotation; the camera is updated either way.
    camera_->LookAtWorldPoint(*target, *up);
    UpdateCamera();
}

void Camera::SetTopView(bool on) {
    if (!on) {
        UpdateProjection();
        return;
    }
    // The 0.01 keeps the view direction off world up, which the look-at would refuse.
    const NiPoint3 position = GetPosition();
    const NiPoint3 below(position.x + 0.01f, position.y, position.z - 100.0f);
    LookAt(&below);
    const float s = topViewSize_;
    camera_->SetViewFrustum(NiFrustum(-aspect_ * s, aspect_ * s, s, -s, near_, far_, true));
    camera_->SetViewPort(kFullViewport);
    UpdateCamera();
}

void Camera::SetTopViewSize(float size) {
    topViewSize_ = size;
    SetTopView(true);
}

void Camera::MoveLocal(const NiPoint3* offset) {
    if (!offset)
        return;
    camera_->SetTranslate(camera_->GetWorldTranslate() + offset->z * camera_->GetWorldDirection() +
                          offset->y * camera_->GetWorldUpVector() + offset->x * camera_->GetWorldRightVector());
    UpdateCamera();
}

void Camera::Rotate(float aroundUp, float aroundRight) {
    const NiQuaternion turn(aroundUp, NiPoint3(0.0f, 1.0f, 0.0f));
    const NiQuaternion tilt(aroundRight, NiPoint3(0.0f, 0.0f, 1.0f));
    NiQuaternion current;
    camera_->GetRotate(current);
    NiMatrix3 rotation;
    (current * turn * tilt).ToRotation(rotation);
    const NiPoint3 direction = rotation * baseDirection_;
    // Looking along the new direction with world up leaves no roll.
    camera_->LookAtWorldPoint(camera_->GetWorldTranslate() + direction, kWorldUp);
    UpdateCamera();
}

void Camera::SetOrbit(float elevation, float heading, float distance) {
    angle_ = elevation;
    heading_ = heading;
    distance_ = distance;
    const float e = OrbitRadians(elevation);
    const float h = OrbitRadians(heading);
    orbitOffset_ = distance * NiPoint3(std::cos(e) * std::sin(h), std::cos(e) * std::cos(h), std::sin(e));
}

void Camera::GetOrbit(float* elevation, float* heading, float* distance) {
    if (elevation)
        *elevation = angle_;
    if (heading)
        *heading = heading_;
    if (distance)
        *distance = distance_;
}

void Camera::Follow(const NiPoint3* target) {
    if (!target)
        return;
    const NiPoint3 position = *target + orbitOffset_;
    SetPosition(&position);
    LookAt(target);
}

void Camera::SetZoomLimits(float minAngle, float maxAngle, float minDistance, float maxDistance, float time) {
    if (minAngle < 0.0f || maxAngle < 0.0f || minDistance < 0.0f || maxDistance < 0.0f || time < 0.0f)
        return;
    if (maxAngle <= minAngle || maxDistance <= minDistance)
        return;
    minAngle_ = minAngle;
    maxAngle_ = maxAngle;
    minDistance_ = minDistance;
    maxDistance_ = maxDistance;
    zoomTime_ = time;
    angleDeceleration_ = (maxAngle - minAngle) / time * 4.0f;
    distanceDeceleration_ = (maxDistance - minDistance) / time * 4.0f;
}

// Before any accepted limits the zoom time is 0 and these are 0 / 0: not numbers, which Update
// leaves alone.
void Camera::ZoomIn() {
    angleVelocity_ = (maxAngle_ - minAngle_) / zoomTime_;
    distanceVelocity_ = (maxDistance_ - minDistance_) / zoomTime_;
}

void Camera::ZoomOut() {
    angleVelocity_ = -((maxAngle_ - minAngle_) / zoomTime_);
    distanceVelocity_ = -((maxDistance_ - minDistance_) / zoomTime_);
}

void Camera::Update(float seconds) {
    if (StepZoom(seconds, distance_, distanceVelocity_, distanceDeceleration_, minDistance_, maxDistance_))
        SetOrbit(angle_, heading_, distance_);
    if (StepZoom(seconds, angle_, angleVelocity_, angleDeceleration_, minAngle_, maxAngle_))
        SetOrbit(angle_, heading_, distance_);
}

bool Camera::BeginRender() {
    // Without a raster there is nothing to open.
    if (!raster_ || !raster_->BeginRender())
        return false;
    if (renderer_)
        renderer_->SetCameraData(camera_);
    visibleArray_->RemoveAll();
    return true;
}

void Camera::EndRender() {
    DrawTexts();
    if (raster_)
        raster_->EndRender(this);
    SaveRequestedScreenshot();
}

void Camera::ClearDepth() {
    if (renderer_ && IsTargetOpen(*renderer_))
        renderer_->ClearBuffer(NiDX9Renderer::CLEAR_ZBUFFER);
}

void Camera::DrawString2D(NiString2D* string) {
    if (string && renderer_ && IsTargetOpen(*renderer_))
        string->Draw(renderer_);
}
