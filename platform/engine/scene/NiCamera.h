#pragma once
// A camera. It looks along the first column of its world rotation; the second is up and the third
// right (direction × up = right). A new camera has the identity rotation: it looks along +x with +y
// up and +z right. Its frustum and viewport are plain stores; the world-to-clip transform is
// recomputed at each update from the world transform and the frustum.

#include "platform/engine/math/NiFrustum.h"
#include "platform/engine/math/NiRect.h"
#include "platform/engine/scene/NiAVObject.h"

class NiCamera : public NiAVObject {
    NiDeclareRTTI;
    NiDeclareClone(NiCamera);

public:
    // How a world point projects: in front and inside [−1, 1] on both axes, in front but outside,
    // or behind the eye (w at or below the tolerance).
    enum ScreenResult { SCREEN_INSIDE = 0, SCREEN_OUTSIDE = 1, SCREEN_BEHIND = 2 };

    NiCamera();

    const NiFrustum& GetViewFrustum() const { return m_kViewFrustum; }
    void SetViewFrustum(const NiFrustum& frustum);
    const NiRect<float>& GetViewPort() const { return m_kPort; }
    void SetViewPort(const NiRect<float>& port) { m_kPort = port; }

    NiPoint3 GetWorldDirection() const { return m_kWorld.m_Rotate.GetCol(0); }
    NiPoint3 GetWorldUpVector() const { return m_kWorld.m_Rotate.GetCol(1); }
    NiPoint3 GetWorldRightVector() const { return m_kWorld.m_Rotate.GetCol(2); }

    // Turns the camera (its local rotation) toward a world point: w = position − target, refused
    // when w · w < 1e-10; right = unit(up × w), true up = unit(w × right), each refused when its
    // squared length is below 0.5; the columns become (−unit(w), true up, right). The position is
    // the local translation. False (rotation unchanged) when refused. No update is made.
    bool LookAtWorldPoint(const NiPoint3& target, const NiPoint3& up);

    // Homogeneous clip coordinates (x′, y′, w) of a world point: x′/w and y′/w are in [−1, 1] across
    // the frustum. In perspective w is the distance along the view direction; orthographic gives 1.
    void WorldPtToClip(const NiPoint3& point, float& x, float& y, float& w) const;
    // A world point to viewport fractions (x from the left, y from the bottom): x = 0.5(r − l)x′/w +
    // 0.5(r + l) over the viewport's sides, y likewise with top and bottom. x and y are written
    // unless the point is behind.
    ScreenResult WorldPtToScreenPt(const NiPoint3& point, float& x, float& y, float zeroTolerance = 1e-5f) const;
    // The ray through a point given in viewport fractions, the exact inverse of WorldPtToScreenPt:
    // from the eye along a unit direction in perspective, from the point on the view plane along
    // the view direction when orthographic.
    void ViewPointToRay(float x, float y, NiPoint3& origin, NiPoint3& direction) const;
    // The ray through a window pixel (from the top-left of a width × height window, the viewport not
    // consulted). False for an empty window.
    bool WindowPointToRay(float x, float y, unsigned int width, unsigned int height, NiPoint3& origin,
                          NiPoint3& direction) const;

    void UpdateWorldData() override;
    // The world-to-clip rows (x′, y′, z′, w) of the last update; z′ maps near to 0 and far to w.
    const float (*GetWorldToCameraMatrix() const)[4] { return m_aafWorldToCam; }

private:
    void UpdateProjection();

    NiFrustum m_kViewFrustum;
    NiRect<float> m_kPort;
    float m_aafWorldToCam[4][4] = {};
};

NiSmartPointer(NiCamera);
