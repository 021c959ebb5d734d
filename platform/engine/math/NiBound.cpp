#include "platform/engine/math/NiBound.h"

#include "platform/engine/math/NiPlane.h"
#include "platform/engine/math/NiTransform.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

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

namespace {

// Four floats in one register: the box takes a point at a time in its lanes (x, y, z and one
// lane unused), the radius one axis of four points at a time.
typedef float Lanes __attribute__((vector_size(16)));
static_assert(sizeof(NiPoint3) == 12, "points lie three floats apart");

// Sixteen bytes of an array of points, from the given point on, plus an offset in bytes.
Lanes LoadLanes(const NiPoint3* points, size_t offset = 0) {
    Lanes lanes;
    std::memcpy(&lanes, reinterpret_cast<const unsigned char*>(points) + offset, sizeof lanes);
    return lanes;
}

Lanes PointLanes(const NiPoint3& point) { return Lanes{point.x, point.y, point.z, point.z}; }

Lanes Splat(float value) { return Lanes{value, value, value, value}; }

}  // namespace

void NiBound::ComputeFromData(unsigned int count, const NiPoint3* points) {
    if (count == 0 || !points) {
        *this = NiBound();
        return;
    }
    // The box, each axis the smallest and largest value in the points' order. The points go in
    // four runs side by side, each started from the first point, so that the runs do not wait on
    // one another; the last run takes the points left over. Joining the runs in order, a later run
    // winning only when strictly beyond, gives what one pass over the points would, to the bit. A
    // point is loaded 16 bytes at a time, reaching into the next one: the last point is read alone.
    const unsigned int loaded = count - 1;
    const unsigned int run = loaded / 4;
    Lanes lo[4], hi[4];
    for (int r = 0; r < 4; ++r)
        lo[r] = hi[r] = PointLanes(points[0]);
    const auto take = [&](int r, const Lanes& p) {
        lo[r] = p < lo[r] ? p : lo[r];
        hi[r] = hi[r] < p ? p : hi[r];
    };
    for (unsigned int k = 0; k < run; ++k) {
        for (int r = 0; r < 4; ++r)
            take(r, LoadLanes(points + unsigned(r) * run + k));
    }
    for (unsigned int i = 4 * run; i < loaded; ++i)
        take(3, LoadLanes(points + i));
    take(3, PointLanes(points[loaded]));
    for (int r = 1; r < 4; ++r) {
        lo[0] = lo[r] < lo[0] ? lo[r] : lo[0];
        hi[0] = hi[0] < hi[r] ? hi[r] : hi[0];
    }
    m_kCenter = (NiPoint3(lo[0][0], lo[0][1], lo[0][2]) + NiPoint3(hi[0][0], hi[0][1], hi[0][2])) * 0.5f;

    // The farthest of the squared distances, four points at a time; the largest is the same in
    // any order.
    const Lanes cx = Splat(m_kCenter.x), cy = Splat(m_kCenter.y), cz = Splat(m_kCenter.z);
    Lanes farthest = Splat(0.0f);
    unsigned int i = 0;
    for (; i + 4 <= count; i += 4) {
        // a = x0 y0 z0 x1, b = y1 z1 x2 y2, c = z2 x3 y3 z3
        const Lanes a = LoadLanes(points + i), b = LoadLanes(points + i, 16), c = LoadLanes(points + i, 32);
        const Lanes xy2 = __builtin_shufflevector(b, c, 2, 3, 5, 6);  // x2 y2 x3 y3
        const Lanes yz0 = __builtin_shufflevector(a, b, 1, 2, 4, 5);  // y0 z0 y1 z1
        const Lanes dx = __builtin_shufflevector(a, xy2, 0, 3, 4, 6) - cx;
        const Lanes dy = __builtin_shufflevector(yz0, xy2, 0, 2, 5, 7) - cy;
        const Lanes dz = __builtin_shufflevector(yz0, c, 1, 3, 4, 7) - cz;
        const Lanes d = dx * dx + dy * dy + dz * dz;
        farthest = farthest < d ? d : farthest;
    }
    float sqrRadius = 0.0f;
    for (int lane = 0; lane < 4; ++lane)
        sqrRadius = std::max(sqrRadius, farthest[lane]);
    for (; i < count; ++i)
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
