/*
 * Holds the start time and active flag that derived controllers consult when they update.
 */
#include "platform/engine/NiTimeController.h"

#include "platform/engine/NiCloningProcess.h"

NiImplementRTTI(NiTimeController, NiObject);

NiTimeController::~NiTimeController() = default;

void NiTimeController::Start(float time) {
    m_fStartTime = time;
    m_bActive = true;
}

void NiTimeController::Stop() {
    m_bActive = false;
}

// The target and next links are not copied; they belong to the original's list.
void NiTimeController::CopyMembers(NiTimeController* dest, NiCloningProcess& cloning) {
    NiObject::CopyMembers(dest, cloning);
    dest->m_fStartTime = m_fStartTime;
    dest->m_bActive = m_bActive;
}
