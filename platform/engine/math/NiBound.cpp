#include "platform/engine/math/NiBound.h"

#include "platform/engine/math/NiPlane.h"
#include "platform/engine/math/NiTransform.h"

#include <algorithm>
#include <cmath>

void NiBound::Merge(const NiBound* other) {
    if (!other || other->IsEmpty())
        return;
    if (IsEmpty()) {
        *this = *other;
        return;
    }
    NiPoint3 delta = other->m_kCenter - m_kCenter;
    float distance = delta.Length();
    if (distance + other->m_fRadius <= m_fRadius)
        return;
    if (distance + m_fRadius <= other->m_fRadius) {
        *this = *other;
        return;
    }
    float radius = 0.5f * (distance + m_fRadius + other->m_fRadius);
    // distance > 0 here: equal centres always nest in one of the two tests above.
    m_kCenter += delta * ((radius - m_fRadius) / distance);
    m_fRadius = radius;
}

void NiBound::ComputeFromData(unsigned int count, const NiPoint3* points) {
    if (count == 0 || !points) {
        *this = NiBound();
        return;
    }
    NiPoint3 lo = points[0], hi = points[0];
    for (unsigned int i = 1; i < count; ++i) {
        lo = NiPoint3(std::min(lo.x, points[i].x), std::min(lo.y, points[i].y), std::min(lo.z, points[i].z));
        hi = NiPoint3(std::max(hi.x, points[i].x), std::max(hi.y, points[i].y), std::max(hi.z, points[i].z));
    }
    m_kCenter = (lo + hi) * 0.5f;
    float sqrRadius = 0.0f;
    for (unsigned int i = 0; i < count; ++i)
        sqrRadius = std::max(sqrRadius, (points[i] - m_kCenter).SqrLength());
    m_fRadius = std::sqrt(sqrRadius);
    // A single point still bounds something: keep it from reading as empty.
    if (m_fRadius == 0.0f)
        m_fRadius = 1e-6f;
}

void NiBound::Update(const NiBound& model, const NiTransform& transform) {
    m_kCenter = transform * model.m_kCenter;
    m_fRadius = model.m_fRadius * std::fabs(transform.m_fScale);
}

int NiBound::WhichSide(const NiPlane& plane) const {
    float distance = plane.Distance(m_kCenter);
    if (distance >= m_fRadius)
        return 1;
    if (distance <= -m_fRadius)
        return -1;
    return 0;
}

bool NiBound::IntersectRay(const NiPoint3& origin, const NiPoint3& direction, float& t) const {
    NiPoint3 offset = origin - m_kCenter;
    float c = offset.SqrLength() - m_fRadius * m_fRadius;
    if (c <= 0.0f) {
        t = 0.0f;
        return true;
    }
    float a = direction.SqrLength();
    float b = offset.Dot(direction);
    if (a == 0.0f || b >= 0.0f)
        return false;
    float discriminant = b * b - a * c;
    if (discriminant < 0.0f)
        return false;
    t = (-b - std::sqrt(discriminant)) / a;
    return true;
}
