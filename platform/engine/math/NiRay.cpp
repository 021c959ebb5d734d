#include "platform/engine/math/NiRay.h"

#include <algorithm>
#include <cmath>

namespace {

// Determinants below this are rays parallel to the triangle's plane, relative to the edge lengths.
constexpr float PARALLEL_TOLERANCE = 1e-12f;
// Barycentric slack, so that a ray through a shared edge hits one of the two triangles.
constexpr float EDGE_TOLERANCE = 1e-6f;

}  // namespace

bool NiRayIntersectTriangle(const NiPoint3& origin, const NiPoint3& direction, const NiPoint3& v0, const NiPoint3& v1,
                            const NiPoint3& v2, bool bothFaces, float& t, float& u, float& v) {
    NiPoint3 edge1 = v1 - v0;
    NiPoint3 edge2 = v2 - v0;
    NiPoint3 p = direction.Cross(edge2);
    float det = edge1.Dot(p);
    // det > 0: the ray meets the front face (direction · normal < 0).
    float scale = edge1.SqrLength() * edge2.SqrLength() * direction.SqrLength();
    if (det * det <= PARALLEL_TOLERANCE * scale || (!bothFaces && det < 0.0f))
        return false;
    float inverse = 1.0f / det;
    NiPoint3 s = origin - v0;
    float bu = s.Dot(p) * inverse;
    if (bu < -EDGE_TOLERANCE || bu > 1.0f + EDGE_TOLERANCE)
        return false;
    NiPoint3 q = s.Cross(edge1);
    float bv = direction.Dot(q) * inverse;
    if (bv < -EDGE_TOLERANCE || bu + bv > 1.0f + EDGE_TOLERANCE)
        return false;
    float hit = edge2.Dot(q) * inverse;
    if (hit < 0.0f)
        return false;
    t = hit;
    u = bu;
    v = bv;
    return true;
}

bool NiRayIntersectBox(const NiPoint3& origin, const NiPoint3& inverseDirection, const NiPoint3& boxMin,
                       const NiPoint3& boxMax, float tMax, float& tNear) {
    float t0 = 0.0f, t1 = tMax;
    for (int axis = 0; axis < 3; ++axis) {
        float inv = inverseDirection[axis];
        float a = (boxMin[axis] - origin[axis]) * inv;
        float b = (boxMax[axis] - origin[axis]) * inv;
        // A zero direction component gives inf or nan; nan means the origin lies on the slab's face.
        if (std::isnan(a) || std::isnan(b)) {
            if (origin[axis] < boxMin[axis] || origin[axis] > boxMax[axis])
                return false;
            continue;
        }
        if (a > b)
            std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1)
            return false;
    }
    tNear = t0;
    return true;
}
