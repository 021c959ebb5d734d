#pragma once
// A camera's view volume. In perspective the sides are tangents at unit distance along the view
// direction (left −aspect · tan(fov/2)); orthographic sides are world units from the view axis.

class NiFrustum {
public:
    NiFrustum() = default;
    NiFrustum(float left, float right, float top, float bottom, float nearDistance, float farDistance,
              bool ortho = false)
        : m_fLeft(left),
          m_fRight(right),
          m_fTop(top),
          m_fBottom(bottom),
          m_fNear(nearDistance),
          m_fFar(farDistance),
          m_bOrtho(ortho) {}

    bool operator==(const NiFrustum& f) const {
        return m_fLeft == f.m_fLeft && m_fRight == f.m_fRight && m_fTop == f.m_fTop && m_fBottom == f.m_fBottom &&
               m_fNear == f.m_fNear && m_fFar == f.m_fFar && m_bOrtho == f.m_bOrtho;
    }

    float m_fLeft = -0.5f;
    float m_fRight = 0.5f;
    float m_fTop = 0.5f;
    float m_fBottom = -0.5f;
    float m_fNear = 1.0f;
    float m_fFar = 2.0f;
    bool m_bOrtho = false;
};
