/*
 * Evaluates keyed translation, rotation and scale at a key time and applies the outcome to a scene
 * object. The setters sort the keys by time, which the binary search in Bracket relies on. Update
 * treats the three channels separately and flags those that have keys, and ApplyTo writes just the
 * flagged ones, so the object's other components stay as they are.
 */
#include "platform/engine/animation/NiInterpolator.h"

#include "platform/engine/core/NiCloningProcess.h"
#include "platform/engine/scene/NiAVObject.h"

#include <algorithm>

NiImplementRTTI(NiInterpolator, NiObject);
NiImplementRTTI(NiTransformInterpolator, NiInterpolator);
NiImplementCreateClone(NiTransformInterpolator)

NiInterpolator::~NiInterpolator() = default;

void NiInterpolator::CopyMembers(NiInterpolator* dest, NiCloningProcess& cloning) {
    NiObject::CopyMembers(dest, cloning);
}

void NiQuatTransform::ApplyTo(NiAVObject& object) const {
    if (m_bTranslateValid)
        object.SetTranslate(m_kTranslate);
    if (m_bRotateValid)
        object.SetRotate(m_kRotate);
    if (m_bScaleValid)
        object.SetScale(m_fScale);
}

namespace {

template <class Key>
void SortKeys(std::vector<Key>& keys) {
    // The stable sort keeps keys of equal time in their given order, which decides the values on
    // either side of a jump.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.m_fTime < b.m_fTime; });
}

// The pair of keys around the time and the fraction between them. Index i with fraction 0 when the
// time is at or outside the ends, or not a number (a corrupt key range gives one): the search below
// would otherwise end past the last key.
template <class Key>
void Bracket(const std::vector<Key>& keys, float time, size_t& index, float& fraction) {
    // The keys must not be empty, because front and back are read below; Update checks this before
    // each call.
    fraction = 0.0f;
    // Comparisons with NaN are false, so the negated test sends a NaN time to the first key.
    if (!(time > keys.front().m_fTime)) {
        index = 0;
        return;
    }
    if (!(time < keys.back().m_fTime)) {
        index = keys.size() - 1;
        return;
    }
    // Finds the first key later than the time. The two returns above ensure that it is neither the
    // first key nor the end, so index and index + 1 both exist. With keys at 0, 1 and 3 and time
    // 2, it finds the key at 3, giving index 1, span 2 and fraction 0.5. With two keys at time 1,
    // a time of exactly 1 selects the second.
    const auto after =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& key) { return t < key.m_fTime; });
    index = static_cast<size_t>(after - keys.begin()) - 1;
    const float span = keys[index + 1].m_fTime - keys[index].m_fTime;
    fraction = span > 0.0f ? (time - keys[index].m_fTime) / span : 0.0f;
}

}  // namespace

NiTransformInterpolator::~NiTransformInterpolator() = default;

void NiTransformInterpolator::SetPosKeys(std::vector<PosKey> keys) {
    SortKeys(keys);
    m_kPosKeys = std::move(keys);
}

void NiTransformInterpolator::SetRotKeys(std::vector<RotKey> keys) {
    SortKeys(keys);
    m_kRotKeys = std::move(keys);
}

void NiTransformInterpolator::SetScaleKeys(std::vector<FloatKey> keys) {
    SortKeys(keys);
    m_kScaleKeys = std::move(keys);
}

bool NiTransformInterpolator::Update(float time, NiQuatTransform& value) const {
    size_t index;
    float fraction;
    value.m_bTranslateValid = !m_kPosKeys.empty();
    if (value.m_bTranslateValid) {
        Bracket(m_kPosKeys, time, index, fraction);
        const NiPoint3& from = m_kPosKeys[index].m_kValue;
        // The next key is read only for a positive fraction, since index may be the last key. From
        // 10 to 20 at fraction 0.25 gives 12.5.
        value.m_kTranslate = fraction > 0.0f ? from + (m_kPosKeys[index + 1].m_kValue - from) * fraction : from;
    }
    value.m_bRotateValid = !m_kRotKeys.empty();
    if (value.m_bRotateValid) {
        Bracket(m_kRotKeys, time, index, fraction);
        value.m_kRotate =
            fraction > 0.0f ? NiQuaternion::Slerp(fraction, m_kRotKeys[index].m_kValue, m_kRotKeys[index + 1].m_kValue)
                            : m_kRotKeys[index].m_kValue;
    }
    value.m_bScaleValid = !m_kScaleKeys.empty();
    if (value.m_bScaleValid) {
        Bracket(m_kScaleKeys, time, index, fraction);
        const float from = m_kScaleKeys[index].m_fValue;
        value.m_fScale = fraction > 0.0f ? from + (m_kScaleKeys[index + 1].m_fValue - from) * fraction : from;
    }
    // False means that no channel has keys, and the caller then skips ApplyTo.
    return value.m_bTranslateValid || value.m_bRotateValid || value.m_bScaleValid;
}

void NiTransformInterpolator::GetActiveTimeRange(float& begin, float& end) const {
    bool any = false;
    begin = end = 0.0f;
    // The first channel replaces the initial zeros instead of merging with them; otherwise keys
    // from 1 to 2 would report a begin of 0. Positions over 1 to 2 and rotations over 1.5 to 4
    // give 1 to 4.
    const auto widen = [&](float first, float last) {
        begin = any ? std::min(begin, first) : first;
        end = any ? std::max(end, last) : last;
        any = true;
    };
    if (!m_kPosKeys.empty())
        widen(m_kPosKeys.front().m_fTime, m_kPosKeys.back().m_fTime);
    if (!m_kRotKeys.empty())
        widen(m_kRotKeys.front().m_fTime, m_kRotKeys.back().m_fTime);
    if (!m_kScaleKeys.empty())
        widen(m_kScaleKeys.front().m_fTime, m_kScaleKeys.back().m_fTime);
}

void NiTransformInterpolator::CopyMembers(NiTransformInterpolator* dest, NiCloningProcess& cloning) {
    NiInterpolator::CopyMembers(dest, cloning);
    // The key vectors are copied by value, so later key changes on either interpolator leave the
    // other alone.
    dest->m_kPosKeys = m_kPosKeys;
    dest->m_kRotKeys = m_kRotKeys;
    dest->m_kScaleKeys = m_kScaleKeys;
}
