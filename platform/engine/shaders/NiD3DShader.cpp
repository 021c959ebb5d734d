/*
 * Keeps a shader's states in the order they were added and replays them on a device, all render
 * states before all stage states, so of two entries for the same state the later one wins.
 */
#include "platform/engine/shaders/NiD3DShader.h"

bool NiD3DShader::AddStageState(unsigned int stage, unsigned int state, unsigned int value) {
    // Refused before anything is stored, so Apply can pass the stages on unchecked.
    if (stage >= MAX_STAGES)
        return false;
    m_kStageStates.push_back({stage, state, value});
    return true;
}

void NiD3DShader::Apply(IDirect3DDevice9* device) const {
    if (!device)
        return;
    for (const RenderState& state : m_kRenderStates)
        device->SetRenderState(static_cast<D3DRENDERSTATETYPE>(state.m_uiState), state.m_uiValue);
    for (const StageState& state : m_kStageStates)
        device->SetTextureStageState(state.m_uiStage, static_cast<D3DTEXTURESTAGESTATETYPE>(state.m_uiState),
                                     state.m_uiValue);
}

bool NiD3DShader::operator==(const NiD3DShader& other) const {
    return m_kName == other.m_kName && m_kRenderStates == other.m_kRenderStates &&
           m_kStageStates == other.m_kStageStates;
}
