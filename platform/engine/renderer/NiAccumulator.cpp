/*
 * Holds the scene's camera as a bare pointer from start to finish; the clone step here does not
 * copy it.
 */
#include "platform/engine/renderer/NiAccumulator.h"

NiImplementRTTI(NiAccumulator, NiObject);

void NiAccumulator::StartAccumulating(const NiCamera* camera) { m_pkCamera = camera; }

void NiAccumulator::FinishAccumulating() { m_pkCamera = nullptr; }

void NiAccumulator::CopyMembers(NiAccumulator* dest, NiCloningProcess& cloning) {
    NiObject::CopyMembers(dest, cloning);
}
