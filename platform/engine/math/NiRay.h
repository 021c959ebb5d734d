#pragma once
// Ray tests. A ray is an origin and a direction used as given; hits are reported by the parameter
// t of origin + t · direction, and only at or beyond the origin (t ≥ 0).

#include "platform/engine/math/NiPoint3.h"

// Möller–Trumbore. A triangle's front face is the one its corners wind counter-clockwise around,
// that is, (v1 − v0) × (v2 − v0) points toward the viewer. With bothFaces false a ray that meets the
// back face misses. On a hit, t and the barycentric u (weight of v1) and v (weight of v2) are set.
bool NiRayIntersectTriangle(const NiPoint3& origin, const NiPoint3& direction, const NiPoint3& v0, const NiPoint3& v1,
                            const NiPoint3& v2, bool bothFaces, float& t, float& u, float& v);

// Slab test against an axis-aligned box, for parameters in [0, tMax]; tNear is where the ray enters
// (0 when the origin is inside). inverseDirection holds 1 / direction per axis.
bool NiRayIntersectBox(const NiPoint3& origin, const NiPoint3& inverseDirection, const NiPoint3& boxMin,
                       const NiPoint3& boxMax, float tMax, float& tNear);
