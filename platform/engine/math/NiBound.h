#pragma once
// A bounding sphere. A radius of 0 is an empty bound: merging it changes nothing.

#include "platform/engine/math/NiPoint3.h"

class NiPlane;
class NiTransform;

class NiBound {
public:
    NiBound() = default;
    NiBound(const NiPoint3& center, float radius) : m_kCenter(center), m_fRadius(radius) {}

    const NiPoint3& GetCenter() const { return m_kCenter; }
    float GetRadius() const { return m_fRadius; }
    void SetCenter(const NiPoint3& center) { m_kCenter = center; }
    void SetRadius(float radius) { m_fRadius = radius; }
    void SetCenterAndRadius(const NiPoint3& center, float radius) {
        m_kCenter = center;
        m_fRadius = radius;
    }
    bool IsEmpty() const { return m_fRadius <= 0.0f; }

    // The smallest sphere containing both; an empty side gives the other.
    void Merge(const NiBound* other);
    // A sphere containing the first count points (their box centre and the farthest distance);
    // none gives the empty bound.
    void ComputeFromData(unsigned int count, const NiPoint3* points);
    // This model bound carried by a transform.
    void Update(const NiBound& model, const NiTransform& transform);

    // Side of a plane: +1 wholly on the normal's side, −1 wholly behind, 0 crossing.
    int WhichSide(const NiPlane& plane) const;
    // Whether the ray (origin, direction) meets the sphere at or after its origin; t is the first
    // parameter inside the sphere (0 when the origin is inside).
    bool IntersectRay(const NiPoint3& origin, const NiPoint3& direction, float& t) const;

    bool operator==(const NiBound& other) const { return m_kCenter == other.m_kCenter && m_fRadius == other.m_fRadius; }

private:
    NiPoint3 m_kCenter;
    float m_fRadius = 0.0f;
};
