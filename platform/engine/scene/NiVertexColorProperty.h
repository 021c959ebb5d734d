#pragma once
// How vertex colours enter lighting. Flags: bit 3 the lighting mode (0 emissive only, 1 emissive,
// ambient and diffuse); bits 4–5 the colour source (0 ignored, 1 as emissive, 2 as ambient and
// diffuse). The default, 8, ignores vertex colours under full lighting.

#include "platform/engine/scene/NiProperty.h"

class NiVertexColorProperty : public NiProperty {
    NiDeclareRTTI;
    NiDeclareClone(NiVertexColorProperty);

public:
    enum SourceVertexMode { SOURCE_IGNORE = 0, SOURCE_EMISSIVE = 1, SOURCE_AMB_DIFF = 2 };
    enum LightingMode { LIGHTING_E = 0, LIGHTING_E_A_D = 1 };
    static constexpr unsigned short DEFAULT_FLAGS = 0x8;
    static constexpr int TYPE = VERTEX_COLOR;

    NiVertexColorProperty();
    int Type() const override { return TYPE; }

    SourceVertexMode GetSourceMode() const { return SourceVertexMode((m_uFlags >> 4) & 0x3); }
    void SetSourceMode(SourceVertexMode mode);
    LightingMode GetLightingMode() const { return LightingMode((m_uFlags >> 3) & 0x1); }
    void SetLightingMode(LightingMode mode);
};

NiSmartPointer(NiVertexColorProperty);
