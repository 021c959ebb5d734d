/*
 * Holds its on/off state in the inherited m_uFlags instead of a field of its own; GetWireframe
 * reads it through WIREFRAME_MASK, and Type returns the class constant that identifies this kind
 * of property.
 */
#pragma once
// Wireframe drawing. Flags: bit 0 wireframe on. Off by default.

#include "platform/engine/scene/NiProperty.h"

class NiWireframeProperty : public NiProperty {
    NiDeclareRTTI;
    NiDeclareClone(NiWireframeProperty);

public:
    static constexpr unsigned short WIREFRAME_MASK = 0x0001;
    static constexpr int TYPE = WIREFRAME;

    NiWireframeProperty();
    int Type() const override { return TYPE; }

    bool GetWireframe() const { return (m_uFlags & WIREFRAME_MASK) != 0; }
    void SetWireframe(bool on);
};

NiSmartPointer(NiWireframeProperty);
