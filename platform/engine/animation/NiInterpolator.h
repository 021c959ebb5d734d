#pragma once
// Interpolators turn a key time into a value. NiTransformInterpolator holds keyed translations
// (linear), rotations (spherical linear) and uniform scales (linear); each channel may be empty, and
// an empty channel leaves that part of the target alone. Keys are kept in time order.

#include "platform/engine/core/NiObject.h"
#include "platform/engine/math/NiPoint3.h"
#include "platform/engine/math/NiQuaternion.h"

#include <vector>

class NiAVObject;

class NiInterpolator : public NiObject {
    NiDeclareRTTI;

public:
    ~NiInterpolator() override;

protected:
    NiInterpolator() = default;
    void CopyMembers(NiInterpolator* dest, NiCloningProcess& cloning);
};

NiSmartPointer(NiInterpolator);

// One moment of a transform: the channels that have keys are marked valid.
struct NiQuatTransform {
    NiPoint3 m_kTranslate;
    NiQuaternion m_kRotate;
    float m_fScale = 1.0f;
    bool m_bTranslateValid = false;
    bool m_bRotateValid = false;
    bool m_bScaleValid = false;

    // Writes the valid channels into the object's local transform.
    void ApplyTo(NiAVObject& object) const;
};

class NiTransformInterpolator : public NiInterpolator {
    NiDeclareRTTI;
    NiDeclareClone(NiTransformInterpolator);

public:
    struct PosKey {
        float m_fTime;
        NiPoint3 m_kValue;
    };
    struct RotKey {
        float m_fTime;
        NiQuaternion m_kValue;
    };
    struct FloatKey {
        float m_fTime;
        float m_fValue;
    };

    NiTransformInterpolator() = default;
    ~NiTransformInterpolator() override;

    // Replace a channel's keys; they are sorted by time here.
    void SetPosKeys(std::vector<PosKey> keys);
    void SetRotKeys(std::vector<RotKey> keys);
    void SetScaleKeys(std::vector<FloatKey> keys);
    const std::vector<PosKey>& GetPosKeys() const { return m_kPosKeys; }
    const std::vector<RotKey>& GetRotKeys() const { return m_kRotKeys; }
    const std::vector<FloatKey>& GetScaleKeys() const { return m_kScaleKeys; }

    // The value at a key time: before the first key the first, after the last the last. False when
    // no channel has keys.
    bool Update(float time, NiQuatTransform& value) const;

    // The earliest and latest key time over the channels; (0, 0) without keys.
    void GetActiveTimeRange(float& begin, float& end) const;

private:
    std::vector<PosKey> m_kPosKeys;
    std::vector<RotKey> m_kRotKeys;
    std::vector<FloatKey> m_kScaleKeys;
};

NiSmartPointer(NiTransformInterpolator);
