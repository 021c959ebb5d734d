#pragma once
// Fog over the geometry below the property. Flags: bit 0 fog on; bits 1–2 the fog function. Depth is
// the fraction of the view range the fog fills; the curve itself is the renderer's.

#include "platform/engine/math/NiColor.h"
#include "platform/engine/scene/NiProperty.h"

class NiFogProperty : public NiProperty {
    NiDeclareRTTI;
    NiDeclareClone(NiFogProperty);

public:
    enum FogFunction { FOG_Z_LINEAR = 0, FOG_RANGE_SQ = 1 };
    static constexpr unsigned short FOG_MASK = 0x0001;
    static constexpr int TYPE = FOG;

    NiFogProperty();
    int Type() const override { return TYPE; }

    bool GetFog() const { return (m_uFlags & FOG_MASK) != 0; }
    void SetFog(bool on);
    FogFunction GetFogFunction() const { return FogFunction((m_uFlags >> 1) & 0x3); }
    void SetFogFunction(FogFunction function);
    float GetDepth() const { return m_fDepth; }
    void SetDepth(float depth) { m_fDepth = depth; }
    const NiColor& GetFogColor() const { return m_kColor; }
    void SetFogColor(const NiColor& color) { m_kColor = color; }

private:
    float m_fDepth = 1.0f;
    NiColor m_kColor{0.5f, 0.5f, 0.5f};
};

NiSmartPointer(NiFogProperty);
