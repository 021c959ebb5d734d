#include "platform/engine/math/NiPoint3.h"

#include <cmath>

const NiPoint3 NiPoint3::ZERO(0.0f, 0.0f, 0.0f);
const NiPoint3 NiPoint3::UNIT_X(1.0f, 0.0f, 0.0f);
const NiPoint3 NiPoint3::UNIT_Y(0.0f, 1.0f, 0.0f);
const NiPoint3 NiPoint3::UNIT_Z(0.0f, 0.0f, 1.0f);
const NiPoint3 NiPoint3::UNIT_ALL(1.0f, 1.0f, 1.0f);

NiPoint3 NiPoint3::operator/(float s) const { return {x / s, y / s, z / s}; }

float NiPoint3::Length() const { return std::sqrt(x * x + y * y + z * z); }

float NiPoint3::Unitize() {
    float length = Length();
    if (length < UNIT_TOLERANCE) {
        x = y = z = 0.0f;
        return 0.0f;
    }
    float inverse = 1.0f / length;
    x *= inverse;
    y *= inverse;
    z *= inverse;
    return length;
}

NiPoint3 NiPoint3::UnitVector() const {
    NiPoint3 unit = *this;
    unit.Unitize();
    return unit;
}

NiPoint3 NiPoint3::UnitCross(const NiPoint3& p) const { return Cross(p).UnitVector(); }
