#include "platform/engine/scene/NiGeometry.h"

#include "platform/engine/core/NiCloningProcess.h"
#include "platform/engine/scene/NiCullingProcess.h"
#include "platform/engine/scene/NiVisibleArray.h"

NiImplementRTTI(NiGeometry, NiAVObject);

NiGeometry::NiGeometry(NiGeometryData* data) : m_spModelData(data) {}

NiGeometry::~NiGeometry() = default;

void NiGeometry::UpdateWorldBound() {
    if (m_spModelData)
        m_kWorldBound.Update(m_spModelData->GetBound(), m_kWorld);
    else
        m_kWorldBound = NiBound();
}

void NiGeometry::UpdatePropertiesDownward(NiPropertyState* parentState) {
    NiPropertyState* state = PushLocalProperties(parentState);
    m_spPropertyState = state ? state : new NiPropertyState;
}

void NiGeometry::UpdateEffectsDownward(NiDynamicEffectState* parentState) { m_spEffectState = parentState; }

void NiGeometry::OnVisible(NiCullingProcess& culler) {
    if (NiVisibleArray* visible = culler.GetVisibleSet())
        visible->Add(*this);
}

void NiGeometry::CopyMembers(NiGeometry* dest, NiCloningProcess& cloning) {
    NiAVObject::CopyMembers(dest, cloning);
    dest->m_spModelData = static_cast<NiGeometryData*>(cloning.CloneObject(m_spModelData));
}
