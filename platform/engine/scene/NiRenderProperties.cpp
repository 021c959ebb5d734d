// The flag-word properties: alpha, depth, stencil, wireframe, vertex colour, material and fog.
#include "platform/engine/scene/NiAlphaProperty.h"
#include "platform/engine/scene/NiFogProperty.h"
#include "platform/engine/scene/NiMaterialProperty.h"
#include "platform/engine/scene/NiStencilProperty.h"
#include "platform/engine/scene/NiVertexColorProperty.h"
#include "platform/engine/scene/NiWireframeProperty.h"
#include "platform/engine/scene/NiZBufferProperty.h"

namespace {

// Replaces one field of a flag word and leaves the other bits alone. The mask is given unshifted,
// and a value too wide for it is cut: 9 under mask 0x7 is stored as 1. For flags 0x4180, shift 10,
// mask 0x3 and value 3, bits 10–11 are cleared and 0xC00 is put in, giving 0x4D80.
unsigned short WithBits(unsigned short flags, int shift, unsigned int mask, unsigned int value) {
    return static_cast<unsigned short>((flags & ~(mask << shift)) | ((value & mask) << shift));
}

}  // namespace

NiImplementRTTI(NiAlphaProperty, NiProperty);
NiImplementCreateClone(NiAlphaProperty)

NiAlphaProperty::NiAlphaProperty() : NiProperty(DEFAULT_FLAGS) {}

// Bit 0 holds blending, bits 1–4 the source mode, bits 5–8 the destination mode, bit 9 testing,
// bits 10–12 the test mode and bit 13 the no-sorter switch. The fields touch, so a wider mask or a
// wrong shift would overwrite a neighbour.
void NiAlphaProperty::SetAlphaBlending(bool on) { m_uFlags = WithBits(m_uFlags, 0, 1, on); }
void NiAlphaProperty::SetSrcBlendMode(AlphaFunction function) { m_uFlags = WithBits(m_uFlags, 1, 0xF, function); }
void NiAlphaProperty::SetDestBlendMode(AlphaFunction function) { m_uFlags = WithBits(m_uFlags, 5, 0xF, function); }
void NiAlphaProperty::SetAlphaTesting(bool on) { m_uFlags = WithBits(m_uFlags, 9, 1, on); }
void NiAlphaProperty::SetTestMode(TestFunction function) { m_uFlags = WithBits(m_uFlags, 10, 0x7, function); }
void NiAlphaProperty::SetNoSorter(bool on) { m_uFlags = WithBits(m_uFlags, 13, 1, on); }

void NiAlphaProperty::CopyMembers(NiAlphaProperty* dest, NiCloningProcess& cloning) {
    NiProperty::CopyMembers(dest, cloning);
    // The test reference lies outside the flag word, so the base copy does not bring it along.
    dest->m_ucTestRef = m_ucTestRef;
}

NiImplementRTTI(NiZBufferProperty, NiProperty);
NiImplementCreateClone(NiZBufferProperty)

NiZBufferProperty::NiZBufferProperty() : NiProperty(DEFAULT_FLAGS) {}

// Bit 0 is the test, bit 1 writing and bits 2–4 the function. Both switches on with function 3
// give 1 + 2 + (3 << 2) = 0xF.
void NiZBufferProperty::SetZBufferTest(bool on) { m_uFlags = WithBits(m_uFlags, 0, 1, on); }
void NiZBufferProperty::SetZBufferWrite(bool on) { m_uFlags = WithBits(m_uFlags, 1, 1, on); }
void NiZBufferProperty::SetTestFunction(TestFunction function) { m_uFlags = WithBits(m_uFlags, 2, 0x7, function); }

// The three fields above travel in the flag word that NiProperty copies; a setting kept outside it
// would need its own line here.
void NiZBufferProperty::CopyMembers(NiZBufferProperty* dest, NiCloningProcess& cloning) {
    NiProperty::CopyMembers(dest, cloning);
}

NiImplementRTTI(NiStencilProperty, NiProperty);
NiImplementCreateClone(NiStencilProperty)

NiStencilProperty::NiStencilProperty() : NiProperty(DEFAULT_FLAGS) {}

void NiStencilProperty::SetStencilOn(bool on) { m_uFlags = WithBits(m_uFlags, 0, 1, on); }
// The header's inline setters go through this method because WithBits is local to this source
// file.
void NiStencilProperty::SetField(int shift, unsigned int mask, unsigned int value) {
    m_uFlags = WithBits(m_uFlags, shift, mask, value);
}

void NiStencilProperty::CopyMembers(NiStencilProperty* dest, NiCloningProcess& cloning) {
    NiProperty::CopyMembers(dest, cloning);
    // Reference and mask are full integers kept beside the flag word, so each is copied
    // separately.
    dest->m_uiReference = m_uiReference;
    dest->m_uiMask = m_uiMask;
}

NiImplementRTTI(NiWireframeProperty, NiProperty);
NiImplementCreateClone(NiWireframeProperty)

NiWireframeProperty::NiWireframeProperty() : NiProperty(0) {}

void NiWireframeProperty::SetWireframe(bool on) { m_uFlags = WithBits(m_uFlags, 0, 1, on); }

void NiWireframeProperty::CopyMembers(NiWireframeProperty* dest, NiCloningProcess& cloning) {
    NiProperty::CopyMembers(dest, cloning);
}

NiImplementRTTI(NiVertexColorProperty, NiProperty);
NiImplementCreateClone(NiVertexColorProperty)

NiVertexColorProperty::NiVertexColorProperty() : NiProperty(DEFAULT_FLAGS) {}

// The source mode takes bits 4–5 and the lighting mode bit 3; bits 0–2 are not touched by either
// setter. Source mode 2 with lighting mode 1 gives 0x20 + 0x08 = 0x28 in these bits.
void NiVertexColorProperty::SetSourceMode(SourceVertexMode mode) { m_uFlags = WithBits(m_uFlags, 4, 0x3, mode); }
void NiVertexColorProperty::SetLightingMode(LightingMode mode) { m_uFlags = WithBits(m_uFlags, 3, 0x1, mode); }

void NiVertexColorProperty::CopyMembers(NiVertexColorProperty* dest, NiCloningProcess& cloning) {
    NiProperty::CopyMembers(dest, cloning);
}

NiImplementRTTI(NiMaterialProperty, NiProperty);
NiImplementCreateClone(NiMaterialProperty)

NiMaterialProperty::NiMaterialProperty() : NiProperty(0) {}

// No setter in this file puts material values into the flag word, so the colours, shine and alpha
// are copied one by one. A new member must be added here or clones will keep its constructed
// value.
void NiMaterialProperty::CopyMembers(NiMaterialProperty* dest, NiCloningProcess& cloning) {
    NiProperty::CopyMembers(dest, cloning);
    dest->m_kAmb = m_kAmb;
    dest->m_kDiff = m_kDiff;
    dest->m_kSpec = m_kSpec;
    dest->m_kEmit = m_kEmit;
    dest->m_fShine = m_fShine;
    dest->m_fAlpha = m_fAlpha;
    // Copied as it stands and not advanced, so right after the copy both materials carry the same
    // number.
    dest->m_uiRevID = m_uiRevID;
}

NiImplementRTTI(NiFogProperty, NiProperty);
NiImplementCreateClone(NiFogProperty)

NiFogProperty::NiFogProperty() : NiProperty(0) {}

// Bit 0 switches fog and bits 1–2 hold the function: fog on with function 2 gives 1 + (2 << 1) =
// 5.
void NiFogProperty::SetFog(bool on) { m_uFlags = WithBits(m_uFlags, 0, 1, on); }
void NiFogProperty::SetFogFunction(FogFunction function) { m_uFlags = WithBits(m_uFlags, 1, 0x3, function); }

void NiFogProperty::CopyMembers(NiFogProperty* dest, NiCloningProcess& cloning) {
    NiProperty::CopyMembers(dest, cloning);
    // Depth and colour are members of their own, which the flag copy leaves out.
    dest->m_fDepth = m_fDepth;
    dest->m_kColor = m_kColor;
}
