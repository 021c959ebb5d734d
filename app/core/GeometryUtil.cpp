#include "app/core/GeometryUtil.h"

#include <cmath>

namespace {

// Single-precision values, kept as the results depend on them.
constexpr float kHalfPi = 1.5707964f;
constexpr float kPi = 3.1415927f;

// The coordinate axis along which v has its smallest absolute component.
NiPoint3 SmallestAxis(const NiPoint3& v) {
    const float ax = std::fabs(v.x);
    const float ay = std::fabs(v.y);
    const float az = std::fabs(v.z);
    if (ax >= ay)
        return az < ay ? NiPoint3::UNIT_Z : NiPoint3::UNIT_Y;
    return az < ax ? NiPoint3::UNIT_Z : NiPoint3::UNIT_X;
}

NiQuaternion FromHalfAngle(float h, const NiPoint3& unitAxis) {
    const float s = std::sin(h);
    return NiQuaternion(std::cos(h), unitAxis.x * s, unitAxis.y * s, unitAxis.z * s);
}

}  // namespace

void RotationBetweenVectors(NiQuaternion& out, const NiPoint3& from, const NiPoint3& to) {
    const NiPoint3 a = from.UnitVector();
    const NiPoint3 b = to.UnitVector();
    const NiPoint3 c = a.Cross(b);
    const float s = c.Length();
    const float d = a.Dot(b);
    if (s != 0.0f) {
        // asin is defined only up to 1; rounding can carry s past it.
        const float angle = s >= 1.0f ? kHalfPi : std::asin(s);
        float h = angle / 2.0f;
        if (d < 0.0f)
            h = kHalfPi - h;
        out = FromHalfAngle(h, c / s);
    } else if (d > 0.0f) {
        out = NiQuaternion(1.0f, 0.0f, 0.0f, 0.0f);
    } else {
        out = FromHalfAngle(kPi / 2.0f, from.UnitCross(SmallestAxis(from)));
    }
}

NiMatrix3 FacingRotation(const NiPoint3& normal) {
    NiPoint3 t = normal.Cross(NiPoint3::UNIT_X);
    const float length = t.Length();
    t = length <= 1e-6f ? NiPoint3::ZERO : t / length;
    const NiPoint3 b = t.Cross(normal);
    return NiMatrix3(b, t, normal);
}
