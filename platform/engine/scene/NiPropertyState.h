#pragma once
// One property of each type, as the property pass found them for a geometry.

#include "platform/engine/scene/NiProperty.h"

class NiAlphaProperty;
class NiFogProperty;
class NiMaterialProperty;
class NiStencilProperty;
class NiTexturingProperty;
class NiVertexColorProperty;
class NiWireframeProperty;
class NiZBufferProperty;

class NiPropertyState : public NiRefObject {
public:
    // Every type at its default.
    NiPropertyState();
    NiPropertyState(const NiPropertyState& other);

    NiProperty* GetProperty(int type) const;
    // Sets the property of its type; null is ignored.
    void SetProperty(NiProperty* property);
    // The default for that type.
    void Reset(int type);

    NiAlphaProperty* GetAlpha() const;
    NiFogProperty* GetFog() const;
    NiMaterialProperty* GetMaterial() const;
    NiStencilProperty* GetStencil() const;
    NiTexturingProperty* GetTexturing() const;
    NiVertexColorProperty* GetVertexColor() const;
    NiWireframeProperty* GetWireframe() const;
    NiZBufferProperty* GetZBuffer() const;

private:
    NiPropertyPtr m_aspProps[NiProperty::MAX_TYPES];
};

using NiPropertyStatePtr = NiPointer<NiPropertyState>;
