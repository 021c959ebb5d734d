/*
 * Clones a bind pose by copying its bones by value, weights included.
 */
#include "platform/engine/skin/NiSkinData.h"

NiImplementRTTI(NiSkinData, NiObject);
NiImplementCreateClone(NiSkinData)

NiSkinData::~NiSkinData() = default;

void NiSkinData::CopyMembers(NiSkinData* dest, NiCloningProcess& cloning) {
    NiObject::CopyMembers(dest, cloning);
    dest->m_kBones = m_kBones;
}
