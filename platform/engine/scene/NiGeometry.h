#pragma once
// The base of drawable shapes: model data, and the property and effect states the update passes
// give it. A geometry's world bound is its data's bound carried by its world transform.

#include "platform/engine/scene/NiAVObject.h"
#include "platform/engine/scene/NiDynamicEffectState.h"
#include "platform/engine/scene/NiGeometryData.h"
#include "platform/engine/scene/NiPropertyState.h"

class NiGeometry : public NiAVObject {
    NiDeclareRTTI;

public:
    ~NiGeometry() override;

    NiGeometryData* GetModelData() const { return m_spModelData; }
    void SetModelData(NiGeometryData* data) { m_spModelData = data; }

    // Current after the last property pass; null before the first.
    NiPropertyState* GetPropertyState() const { return m_spPropertyState; }
    void SetPropertyState(NiPropertyState* state) { m_spPropertyState = state; }
    // Current after the last effect pass; null before the first.
    NiDynamicEffectState* GetEffectState() const { return m_spEffectState; }
    void SetEffectState(NiDynamicEffectState* state) { m_spEffectState = state; }

    unsigned short GetVertexCount() const { return m_spModelData ? m_spModelData->GetVertexCount() : 0; }
    unsigned short GetActiveVertexCount() const { return m_spModelData ? m_spModelData->GetActiveVertexCount() : 0; }

    // A skinned geometry's world bound is refreshed from its deformed vertices at the end of the
    // update that moved its bones (NiAVObject::Update), once the whole subtree has been placed.
    void UpdateDownwardPass(float time, bool updateControllers) override;
    void UpdateWorldBound() override;
    void UpdatePropertiesDownward(NiPropertyState* parentState) override;
    void UpdateEffectsDownward(NiDynamicEffectState* parentState) override;
    void OnVisible(NiCullingProcess& culler) override;

protected:
    explicit NiGeometry(NiGeometryData* data = nullptr);
    // Data is copied, so that the copy shares nothing mutable. The property state is the source's,
    // re-pointed at the properties copied with it; the effect state is rebuilt by its pass.
    void CopyMembers(NiGeometry* dest, NiCloningProcess& cloning);

    NiGeometryDataPtr m_spModelData;
    NiPropertyStatePtr m_spPropertyState;
    NiDynamicEffectStatePtr m_spEffectState;
};

NiSmartPointer(NiGeometry);
