/*
 * Holds a table of property references indexed by type, which starts out filled with the shared
 * defaults. SetProperty replaces the entry that the property's own Type() names, Reset puts the
 * default back, and the typed getters read one entry and cast it. A state shares the properties it
 * points to and never changes them.
 */
#include "platform/engine/scene/NiPropertyState.h"

#include "platform/engine/scene/NiAlphaProperty.h"
#include "platform/engine/scene/NiFogProperty.h"
#include "platform/engine/scene/NiMaterialProperty.h"
#include "platform/engine/scene/NiStencilProperty.h"
#include "platform/engine/scene/NiTexturingProperty.h"
#include "platform/engine/scene/NiVertexColorProperty.h"
#include "platform/engine/scene/NiWireframeProperty.h"
#include "platform/engine/scene/NiZBufferProperty.h"

NiPropertyState::NiPropertyState() {
    for (int type = 0; type < NiProperty::MAX_TYPES; ++type)
        m_aspProps[type] = NiProperty::GetDefault(type);
}

// Copies the references, not the properties, so both states point to the same objects until one of
// them gets a new entry. The base is default-constructed, so nothing of the other object's base
// state is taken over.
NiPropertyState::NiPropertyState(const NiPropertyState& other) : NiRefObject() {
    for (int type = 0; type < NiProperty::MAX_TYPES; ++type)
        m_aspProps[type] = other.m_aspProps[type];
}

NiProperty* NiPropertyState::GetProperty(int type) const {
    return type >= 0 && type < NiProperty::MAX_TYPES ? m_aspProps[type].Get() : nullptr;
}

// Null returns early and leaves the table as it was, so this call cannot empty a slot; Reset is
// the way back to a default.
void NiPropertyState::SetProperty(NiProperty* property) {
    if (!property)
        return;
    // The property alone decides its slot. The typed getters cast without a check, so a class
    // whose Type() returned another class's value would be read as the wrong type.
    int type = property->Type();
    if (type >= 0 && type < NiProperty::MAX_TYPES)
        m_aspProps[type] = property;
}

void NiPropertyState::Reset(int type) {
    if (type >= 0 && type < NiProperty::MAX_TYPES)
        m_aspProps[type] = NiProperty::GetDefault(type);
}

// Each slot only ever holds a property of its own type, so the casts are exact.
NiAlphaProperty* NiPropertyState::GetAlpha() const {
    return static_cast<NiAlphaProperty*>(m_aspProps[NiProperty::ALPHA].Get());
}
NiFogProperty* NiPropertyState::GetFog() const {
    return static_cast<NiFogProperty*>(m_aspProps[NiProperty::FOG].Get());
}
NiMaterialProperty* NiPropertyState::GetMaterial() const {
    return static_cast<NiMaterialProperty*>(m_aspProps[NiProperty::MATERIAL].Get());
}
NiStencilProperty* NiPropertyState::GetStencil() const {
    return static_cast<NiStencilProperty*>(m_aspProps[NiProperty::STENCIL].Get());
}
NiTexturingProperty* NiPropertyState::GetTexturing() const {
    return static_cast<NiTexturingProperty*>(m_aspProps[NiProperty::TEXTURING].Get());
}
NiVertexColorProperty* NiPropertyState::GetVertexColor() const {
    return static_cast<NiVertexColorProperty*>(m_aspProps[NiProperty::VERTEX_COLOR].Get());
}
NiWireframeProperty* NiPropertyState::GetWireframe() const {
    return static_cast<NiWireframeProperty*>(m_aspProps[NiProperty::WIREFRAME].Get());
}
NiZBufferProperty* NiPropertyState::GetZBuffer() const {
    return static_cast<NiZBufferProperty*>(m_aspProps[NiProperty::ZBUFFER].Get());
}
