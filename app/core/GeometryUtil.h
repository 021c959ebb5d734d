#pragma once
// The rotation that carries one direction onto another.

#include "platform/engine/math/NiPoint3.h"
#include "platform/engine/math/NiQuaternion.h"

// The rotation carrying the direction of from onto that of to. Opposite directions give a half
// turn about an axis perpendicular to from.
void RotationBetweenVectors(NiQuaternion& out, const NiPoint3& from, const NiPoint3& to);
