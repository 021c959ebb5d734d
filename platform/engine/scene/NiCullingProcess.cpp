/*
 * Walks a scene for one camera, testing world bounds against six planes and handing each object
 * that passes to its OnVisible. Process sets the camera, array and planes; Cull tests one object,
 * and OnVisible may call Cull again to descend. A rejected object gets no OnVisible call, which is
 * how its subtree is skipped.
 */
#include "platform/engine/scene/NiCullingProcess.h"

#include "platform/engine/math/NiBound.h"
#include "platform/engine/scene/NiAVObject.h"
#include "platform/engine/scene/NiCamera.h"

#include <cmath>

NiCullingProcess::NiCullingProcess(NiVisibleArray* visibleSet) : m_pkVisibleSet(visibleSet) {}

NiCullingProcess::~NiCullingProcess() = default;

void NiCullingProcess::Process(const NiCamera* camera, NiAVObject* scene, NiVisibleArray* visibleSet) {
    if (!camera || !scene)
        return;
    // Saved for a nested call from an OnVisible.
    const NiCamera* savedCamera = m_pkCamera;
    NiVisibleArray* savedSet = m_pkVisibleSet;
    NiPlane savedPlanes[6];
    for (int i = 0; i < 6; ++i)
        savedPlanes[i] = m_akPlanes[i];

    m_pkCamera = camera;
    if (visibleSet)
        m_pkVisibleSet = visibleSet;
    SetPlanes(*camera);
    Cull(scene);

    // After the outermost call the camera is null again, so Cull does nothing outside a Process.
    m_pkCamera = savedCamera;
    m_pkVisibleSet = savedSet;
    for (int i = 0; i < 6; ++i)
        m_akPlanes[i] = savedPlanes[i];
}

void NiCullingProcess::Cull(NiAVObject* object) {
    if (object && m_pkCamera && IsVisible(object))
        object->OnVisible(*this);
}

bool NiCullingProcess::IsVisible(const NiAVObject* object) const {
    if (!object || object->GetAppCulled())
        return false;
    const NiBound& bound = object->GetWorldBound();
    // An empty bound (nothing below, or never updated) has no extent to test: it passes, so that a
    // node whose children are all empty still reaches them.
    if (bound.IsEmpty())
        return true;
    // One plane with the bound wholly behind it is enough to reject. A bound just past a corner
    // may be behind no single plane and still pass, so the test can keep too much.
    for (const NiPlane& plane : m_akPlanes) {
        if (bound.WhichSide(plane) < 0)
            return false;
    }
    return true;
}

void NiCullingProcess::SetPlanes(const NiCamera& camera) {
    const NiFrustum& f = camera.GetViewFrustum();
    NiPoint3 d = camera.GetWorldDirection();
    NiPoint3 u = camera.GetWorldUpVector();
    NiPoint3 r = camera.GetWorldRightVector();
    const NiPoint3& eye = camera.GetWorldTranslate();
    // Normals point into the volume.
    if (f.m_bOrtho) {
        m_akPlanes[0] = NiPlane(r, r.Dot(eye) + f.m_fLeft);
        m_akPlanes[1] = NiPlane(-r, -(r.Dot(eye) + f.m_fRight));
        m_akPlanes[2] = NiPlane(-u, -(u.Dot(eye) + f.m_fTop));
        m_akPlanes[3] = NiPlane(u, u.Dot(eye) + f.m_fBottom);
    } else {
        // Side planes pass through the eye. For the left side, a point x across at depth z is
        // inside when x - z * left >= 0, which is the dot product with r - d * left.
        NiPoint3 normals[4] = {r - d * f.m_fLeft, d * f.m_fRight - r, d * f.m_fTop - u, u - d * f.m_fBottom};
        for (int i = 0; i < 4; ++i) {
            normals[i].Unitize();
            m_akPlanes[i] = NiPlane(normals[i], eye);
        }
    }
    m_akPlanes[4] = NiPlane(d, d.Dot(eye) + f.m_fNear);
    m_akPlanes[5] = NiPlane(-d, -(d.Dot(eye) + f.m_fFar));
}
