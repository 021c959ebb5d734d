#include "platform/engine/scene/NiGeometry.h"

#include "platform/engine/core/NiCloningProcess.h"
#include "platform/engine/scene/NiCullingProcess.h"
#include "platform/engine/scene/NiVisibleArray.h"
#include "platform/engine/skin/NiSkinInstance.h"

NiImplementRTTI(NiGeometry, NiAVObject);

NiGeometry::NiGeometry(NiGeometryData* data) : m_spModelData(data) {}

NiGeometry::~NiGeometry() = default;

void NiGeometry::UpdateDownwardPass(float time, bool updateControllers) {
    NiAVObject::UpdateDownwardPass(time, updateControllers);
    // Most geometry carries no extra data at all; the skin lookup by name is not free.
    if (GetExtraDataSize() != 0 && NiSkinInstance::GetSkinInstance(this))
        NoteSkinnedInUpdate(this);
}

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
    // A copy drawn at once, before a property pass of its own, must look like its source: it takes
    // the source's state, with each property copied in this clone in place of its original.
    if (m_spPropertyState) {
        NiPropertyStatePtr state = new NiPropertyState(*m_spPropertyState);
        if (state) {
            for (int type = 0; type < NiProperty::MAX_TYPES; ++type) {
                if (NiObject* copy = cloning.FindClone(state->GetProperty(type)))
                    state->SetProperty(static_cast<NiProperty*>(copy));
            }
        }
        dest->m_spPropertyState = state;
    }
}
