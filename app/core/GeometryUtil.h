#pragma once
// Rotations: the one that carries one direction onto another, and the one that turns a flat quad
// to face along a normal.

#include "platform/engine/math/NiMatrix3.h"
#include "platform/engine/math/NiPoint3.h"
#include "platform/engine/math/NiQuaternion.h"

// The rotation carrying the direction of from onto that of to. Opposite directions give a half
// turn about an axis perpendicular to from.
void RotationBetweenVectors(NiQuaternion& out, const NiPoint3& from, const NiPoint3& to);

// The rotation with the columns b, t and normal, where t = unit(normal x (1, 0, 0)) and b = t x normal,
// so that a quad in the plane z = 0 faces along the normal; the identity for (0, 0, 1). A normal along
// +-x has no t (the cross product is at most 1e-6 long) and collapses the quad to a line.
NiMatrix3 FacingRotation(const NiPoint3& normal);
