#include "platform/engine/animation/NiTimeController.h"

#include "platform/engine/core/NiCloningProcess.h"
#include "platform/engine/scene/NiNode.h"

#include <cmath>

NiImplementRTTI(NiTimeController, NiObject);

NiTimeController::~NiTimeController() = default;

void NiTimeController::Start(float time) {
    m_fStartTime = time;
    m_bActive = true;
}

void NiTimeController::Stop() { m_bActive = false; }

float NiTimeController::ComputeScaledTime(float time) const {
    return ScaleTime(GetElapsedTime(time), m_fFrequency, m_fPhase, m_eCycleType, m_fBeginKeyTime, m_fEndKeyTime);
}

float NiTimeController::ScaleTime(float elapsed, float frequency, float phase, CycleType type, float begin, float end) {
    const float span = end - begin;
    const float local = elapsed * frequency + phase;
    // A single key, a reversed range or a non-finite time has nowhere to cycle to.
    if (!(span > 0.0f) || !std::isfinite(local))
        return begin;
    switch (type) {
        case CLAMP:
            return local <= 0.0f ? begin : (local >= span ? end : begin + local);
        case REVERSE: {
            float folded = std::fmod(local, 2.0f * span);
            if (folded < 0.0f)
                folded += 2.0f * span;
            return begin + (folded <= span ? folded : 2.0f * span - folded);
        }
        case LOOP:
        default: {
            float folded = std::fmod(local, span);
            if (folded < 0.0f)
                folded += span;
            return begin + folded;
        }
    }
}

namespace {

template <class Visit>
void ForEachController(NiObjectNET* object, const Visit& visit) {
    if (!object)
        return;
    for (NiTimeController* controller = object->GetControllers(); controller; controller = controller->GetNext())
        visit(controller);
    NiAVObject* scene = NiDynamicCast(NiAVObject, object);
    if (!scene)
        return;
    for (const NiPropertyPtr& property : scene->GetPropertyList())
        ForEachController(property, visit);
    if (NiNode* node = NiDynamicCast(NiNode, scene)) {
        for (unsigned int slot = 0; slot < node->GetArrayCount(); ++slot)
            ForEachController(node->GetAt(slot), visit);
    }
}

}  // namespace

void NiTimeController::StartAnimations(NiObjectNET* object, float time) {
    ForEachController(object, [time](NiTimeController* controller) { controller->Start(time); });
}

void NiTimeController::StopAnimations(NiObjectNET* object) {
    ForEachController(object, [](NiTimeController* controller) { controller->Stop(); });
}

void NiTimeController::CopyMembers(NiTimeController* dest, NiCloningProcess& cloning) {
    NiObject::CopyMembers(dest, cloning);
    dest->m_fStartTime = m_fStartTime;
    dest->m_bActive = m_bActive;
    dest->m_eCycleType = m_eCycleType;
    dest->m_fFrequency = m_fFrequency;
    dest->m_fPhase = m_fPhase;
    dest->m_fBeginKeyTime = m_fBeginKeyTime;
    dest->m_fEndKeyTime = m_fEndKeyTime;
}
