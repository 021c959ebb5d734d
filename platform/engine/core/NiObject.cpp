/*
 * Runs a deep copy as two passes over one NiCloningProcess: CloneObject makes the copies, then
 * ProcessClone, called on the original, does the link step. The streaming defaults report success
 * without touching the stream.
 */
#include "platform/engine/core/NiObject.h"

#include "platform/engine/core/NiCloningProcess.h"

const NiRTTI NiObject::ms_RTTI("NiObject", nullptr);

NiObject* NiObject::Clone() {
    NiCloningProcess cloning;
    return Clone(cloning);
}

NiObject* NiObject::Clone(NiCloningProcess& cloning) {
    NiObject* clone = cloning.CloneObject(this);
    if (clone)
        ProcessClone(cloning);
    return clone;
}

NiObject* NiObject::CreateClone(NiCloningProcess&) { return nullptr; }

void NiObject::ProcessClone(NiCloningProcess& cloning) { cloning.MarkProcessed(this); }

void NiObject::CopyMembers(NiObject* dest, NiCloningProcess& cloning) { cloning.AddClone(this, dest); }

bool NiObject::LoadBinary(NiStream&) { return true; }

bool NiObject::LinkObject(NiStream&) { return true; }

bool NiObject::RegisterStreamables(NiStream&) { return true; }

bool NiObject::SaveBinary(NiStream&) { return true; }

// With no values at this level, equality comes down to the same exact class.
bool NiObject::IsEqual(NiObject* other) { return other && other->GetRTTI() == GetRTTI(); }
