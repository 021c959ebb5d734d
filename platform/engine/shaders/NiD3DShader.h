#pragma once
// A named fixed-function shader: render states and texture-stage states that a geometry drawn with
// it gets on top of its properties' states. NSF text files and NSB binary files describe shaders;
// shader libraries hold them by name.

#include "platform/d3d9/d3d9.h"
#include "platform/engine/core/NiFixedString.h"
#include "platform/engine/core/NiPointer.h"
#include "platform/engine/core/NiRefObject.h"

#include <vector>

class NiD3DShader : public NiRefObject {
public:
    // Texture stages a shader may set: 0 to MAX_STAGES - 1.
    static constexpr unsigned int MAX_STAGES = 8;

    struct RenderState {
        unsigned int m_uiState;  // a D3DRENDERSTATETYPE
        unsigned int m_uiValue;
        bool operator==(const RenderState&) const = default;
    };
    struct StageState {
        unsigned int m_uiStage;
        unsigned int m_uiState;  // a D3DTEXTURESTAGESTATETYPE
        unsigned int m_uiValue;
        bool operator==(const StageState&) const = default;
    };

    explicit NiD3DShader(const NiFixedString& name) : m_kName(name) {}

    const NiFixedString& GetName() const { return m_kName; }
    void AddRenderState(unsigned int state, unsigned int value) { m_kRenderStates.push_back({state, value}); }
    // False for a stage past the last.
    bool AddStageState(unsigned int stage, unsigned int state, unsigned int value);
    const std::vector<RenderState>& GetRenderStates() const { return m_kRenderStates; }
    const std::vector<StageState>& GetStageStates() const { return m_kStageStates; }

    // Sets the states on the device, in the order they were given.
    void Apply(IDirect3DDevice9* device) const;

    bool operator==(const NiD3DShader& other) const;

private:
    NiFixedString m_kName;
    std::vector<RenderState> m_kRenderStates;
    std::vector<StageState> m_kStageStates;
};

NiSmartPointer(NiD3DShader);
