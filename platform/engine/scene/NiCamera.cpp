/*
 * Turns a camera's world transform and frustum into a world-to-clip matrix, and uses it to project
 * points and the same frustum to build picking rays. UpdateProjection is the one place that fills
 * the matrix; it runs on construction, on a frustum change, on each world update and on cloning.
 * Projection and rays therefore reflect the last world update, not local changes made since. A
 * viewport change needs no recomputation, because the viewport is applied after the divide by w.
 */
#include "platform/engine/scene/NiCamera.h"

NiImplementRTTI(NiCamera, NiAVObject);
NiImplementCreateClone(NiCamera)

namespace {

// A zero-width side pair would divide by zero; it projects as if one unit wide.
float Span(float high, float low) {
    float span = high - low;
    return span == 0.0f ? 1.0f : span;
}

}  // namespace

// Gives a usable matrix before the first update; left at zero, it would yield w = 0 and report
// points as behind.
NiCamera::NiCamera() { UpdateProjection(); }

void NiCamera::SetViewFrustum(const NiFrustum& frustum) {
    m_kViewFrustum = frustum;
    UpdateProjection();
}

bool NiCamera::LookAtWorldPoint(const NiPoint3& target, const NiPoint3& up) {
    NiPoint3 w = m_kLocal.m_Translate - target;
    // The limit is on the squared length, so it refuses targets closer than about 1e-5 units.
    if (w.SqrLength() < 1e-10f)
        return false;
    w.Unitize();
    NiPoint3 right = up.UnitCross(w);
    // A unit vector has squared length 1, so a value below 0.5 means the cross product gave no
    // direction, as when up is parallel to the view.
    if (right.SqrLength() < 0.5f)
        return false;
    NiPoint3 trueUp = w.UnitCross(right);
    if (trueUp.SqrLength() < 0.5f)
        return false;
    // With the camera at the origin, target (5, 0, 0) and up +y: w is (-1, 0, 0), right (0, 0, 1)
    // and true up (0, 1, 0), which gives the identity rotation.
    m_kLocal.m_Rotate = NiMatrix3(-w, trueUp, right);
    return true;
}

// The base must run first, since UpdateProjection reads the world transform it writes.
void NiCamera::UpdateWorldData() {
    NiAVObject::UpdateWorldData();
    UpdateProjection();
}

void NiCamera::UpdateProjection() {
    const NiFrustum& f = m_kViewFrustum;
    NiPoint3 d = m_kWorld.m_Rotate.GetCol(0);
    NiPoint3 u = m_kWorld.m_Rotate.GetCol(1);
    NiPoint3 r = m_kWorld.m_Rotate.GetCol(2);
    const NiPoint3& eye = m_kWorld.m_Translate;
    // Camera coordinates as rows over (p, 1): right, up, along the view.
    float camRows[3][4] = {{r.x, r.y, r.z, -r.Dot(eye)}, {u.x, u.y, u.z, -u.Dot(eye)}, {d.x, d.y, d.z, -d.Dot(eye)}};
    float width = Span(f.m_fRight, f.m_fLeft);
    float height = Span(f.m_fTop, f.m_fBottom);
    float depth = Span(f.m_fFar, f.m_fNear);
    for (int c = 0; c < 4; ++c) {
        float xc = camRows[0][c], yc = camRows[1][c], zc = camRows[2][c];
        // The constant 1 of the point (p, 1) as a row, (0, 0, 0, 1), so that plain offsets land in
        // the last column.
        float one = c == 3 ? 1.0f : 0.0f;
        if (f.m_bOrtho) {
            m_aafWorldToCam[0][c] = (2.0f * xc - (f.m_fRight + f.m_fLeft) * one) / width;
            m_aafWorldToCam[1][c] = (2.0f * yc - (f.m_fTop + f.m_fBottom) * one) / height;
            m_aafWorldToCam[2][c] = (zc - f.m_fNear * one) / depth;
            m_aafWorldToCam[3][c] = one;
        } else {
            // Side extents are given at unit distance, so the centre offset scales with zc. With
            // sides -1 and 1, a point 2 to the right at distance 4 gives x′ = 2 and w = 4, hence
            // 0.5 after the divide.
            m_aafWorldToCam[0][c] = (2.0f * xc - (f.m_fRight + f.m_fLeft) * zc) / width;
            m_aafWorldToCam[1][c] = (2.0f * yc - (f.m_fTop + f.m_fBottom) * zc) / height;
            m_aafWorldToCam[2][c] = f.m_fFar * (zc - f.m_fNear * one) / depth;
            m_aafWorldToCam[3][c] = zc;
        }
    }
}

void NiCamera::WorldPtToClip(const NiPoint3& p, float& x, float& y, float& w) const {
    const auto& m = m_aafWorldToCam;
    x = m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3];
    y = m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3];
    w = m[3][0] * p.x + m[3][1] * p.y + m[3][2] * p.z + m[3][3];
}

NiCamera::ScreenResult NiCamera::WorldPtToScreenPt(const NiPoint3& point, float& x, float& y,
                                                   float zeroTolerance) const {
    float cx, cy, w;
    WorldPtToClip(point, cx, cy, w);
    // Tested before the divide, which would fail at w = 0 and mirror points behind the eye.
    // Orthographic w is 1, so the default tolerance reports no point as behind. Near and far are
    // not tested.
    if (w <= zeroTolerance)
        return SCREEN_BEHIND;
    float nx = cx / w, ny = cy / w;
    x = 0.5f * (m_kPort.m_right - m_kPort.m_left) * nx + 0.5f * (m_kPort.m_right + m_kPort.m_left);
    y = 0.5f * (m_kPort.m_top - m_kPort.m_bottom) * ny + 0.5f * (m_kPort.m_top + m_kPort.m_bottom);
    return nx < -1.0f || nx > 1.0f || ny < -1.0f || ny > 1.0f ? SCREEN_OUTSIDE : SCREEN_INSIDE;
}

namespace {

// Ray from normalised clip coordinates (x′/w, y′/w).
void ClipToRay(const NiCamera& camera, float nx, float ny, NiPoint3& origin, NiPoint3& direction) {
    const NiFrustum& f = camera.GetViewFrustum();
    // The point at unit distance (perspective) or on the view plane (orthographic), in camera axes.
    float across = 0.5f * (nx * (f.m_fRight - f.m_fLeft) + (f.m_fRight + f.m_fLeft));
    float upward = 0.5f * (ny * (f.m_fTop - f.m_fBottom) + (f.m_fTop + f.m_fBottom));
    NiPoint3 d = camera.GetWorldDirection();
    NiPoint3 u = camera.GetWorldUpVector();
    NiPoint3 r = camera.GetWorldRightVector();
    // Orthographic rays are parallel and differ in origin; perspective rays share the eye and
    // differ in direction.
    if (f.m_bOrtho) {
        origin = camera.GetWorldTranslate() + r * across + u * upward;
        direction = d;
    } else {
        origin = camera.GetWorldTranslate();
        direction = (d + u * upward + r * across).UnitVector();
    }
}

}  // namespace

void NiCamera::ViewPointToRay(float x, float y, NiPoint3& origin, NiPoint3& direction) const {
    float nx = (2.0f * x - (m_kPort.m_right + m_kPort.m_left)) / Span(m_kPort.m_right, m_kPort.m_left);
    float ny = (2.0f * y - (m_kPort.m_top + m_kPort.m_bottom)) / Span(m_kPort.m_top, m_kPort.m_bottom);
    ClipToRay(*this, nx, ny, origin, direction);
}

bool NiCamera::WindowPointToRay(float x, float y, unsigned int width, unsigned int height, NiPoint3& origin,
                                NiPoint3& direction) const {
    if (width == 0 || height == 0)
        return false;
    float u = 2.0f * x / static_cast<float>(width) - 1.0f;
    // Window y grows downward and clip y upward, hence the flip: y = 0 gives 1 and y = height
    // gives -1.
    float v = 2.0f * (static_cast<float>(height) - y) / static_cast<float>(height) - 1.0f;
    ClipToRay(*this, u, v, origin, direction);
    return true;
}

void NiCamera::CopyMembers(NiCamera* dest, NiCloningProcess& cloning) {
    NiAVObject::CopyMembers(dest, cloning);
    dest->m_kViewFrustum = m_kViewFrustum;
    dest->m_kPort = m_kPort;
    // The matrix is rebuilt rather than copied, which needs the world transform and frustum to be
    // in place already.
    dest->UpdateProjection();
}
