#include "platform/engine/core/NiExtraData.h"

#include "platform/engine/core/NiCloningProcess.h"

NiImplementRTTI(NiExtraData, NiObject);
NiImplementCreateClone(NiExtraData)
NiImplementRTTI(NiStringExtraData, NiExtraData);
NiImplementCreateClone(NiStringExtraData)

NiExtraData::NiExtraData(const NiFixedString& name) : m_kName(name) {}

void NiExtraData::CopyMembers(NiExtraData* dest, NiCloningProcess& cloning) {
    NiObject::CopyMembers(dest, cloning);
    dest->m_kName = m_kName;
}

NiStringExtraData::NiStringExtraData(const NiFixedString& name, const NiFixedString& value)
    : NiExtraData(name), m_kValue(value) {}

void NiStringExtraData::CopyMembers(NiStringExtraData* dest, NiCloningProcess& cloning) {
    NiExtraData::CopyMembers(dest, cloning);
    dest->m_kValue = m_kValue;
}
