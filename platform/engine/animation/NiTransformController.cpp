#include "platform/engine/animation/NiTransformController.h"

#include "platform/engine/core/NiCloningProcess.h"
#include "platform/engine/scene/NiAVObject.h"

NiImplementRTTI(NiTransformController, NiTimeController);
NiImplementCreateClone(NiTransformController)

NiTransformController::NiTransformController(NiTransformInterpolator* interpolator) { SetInterpolator(interpolator); }

NiTransformController::~NiTransformController() = default;

void NiTransformController::SetInterpolator(NiTransformInterpolator* interpolator) {
    m_spInterpolator = interpolator;
    if (interpolator) {
        float begin, end;
        interpolator->GetActiveTimeRange(begin, end);
        SetKeyTimes(begin, end);
    }
}

void NiTransformController::Update(float time) {
    NiAVObject* target = NiDynamicCast(NiAVObject, GetTarget());
    if (!GetActive() || !target || !m_spInterpolator)
        return;
    NiQuatTransform value;
    if (m_spInterpolator->Update(ComputeScaledTime(time), value))
        value.ApplyTo(*target);
}

void NiTransformController::CopyMembers(NiTransformController* dest, NiCloningProcess& cloning) {
    NiTimeController::CopyMembers(dest, cloning);
    dest->m_spInterpolator = static_cast<NiTransformInterpolator*>(cloning.CloneObject(m_spInterpolator));
}
