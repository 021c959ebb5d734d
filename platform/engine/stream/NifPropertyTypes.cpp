// Streaming of the render properties.

#include "platform/engine/scene/NiAlphaProperty.h"
#include "platform/engine/scene/NiFogProperty.h"
#include "platform/engine/scene/NiMaterialProperty.h"
#include "platform/engine/scene/NiStencilProperty.h"
#include "platform/engine/scene/NiTexturingProperty.h"
#include "platform/engine/scene/NiVertexColorProperty.h"
#include "platform/engine/scene/NiWireframeProperty.h"
#include "platform/engine/scene/NiZBufferProperty.h"
#include "platform/engine/stream/NiStream.h"
#include "platform/engine/stream/NiStreamTypes.h"
#include "platform/engine/stream/NifTypeGroups.h"

namespace {

// Every property: its named-object fields and its flags word.
bool LoadProperty(NiStream& stream, NiProperty* property) {
    // The flags are set only once both reads have succeeded. The loaders below call this function
    // first, so these fields come ahead of their own.
    uint16_t flags = 0;
    if (!NiStreamLoadObjectNET(stream, property) || !stream.Read(flags))
        return false;
    property->SetFlags(flags);
    return true;
}

// Returns true in every case, which is why the save functions below do not look at its result.
bool SaveProperty(NiStream& stream, const NiProperty* property) {
    NiStreamSaveObjectNET(stream, property);
    stream.Write<uint16_t>(property->GetFlags());
    return true;
}

// The shared part of each comparison below; the derived functions test their own fields only when
// this one returns true.
bool IsEqualProperty(NiStreamCompare& compare, const NiProperty* a, const NiProperty* b) {
    return NiStreamIsEqualObjectNET(compare, a, b) && a->GetFlags() == b->GetFlags();
}

// Properties whose flags are all they hold.
template <class T>
void RegisterFlagsOnly() {
    // The three shared functions are registered as they are, so T must derive from NiProperty. A
    // class that gains a field beyond its flags needs its own load, save and compare functions, or
    // the field is neither written nor compared.
    NiStreamRegisterClass<T, LoadProperty, SaveProperty, IsEqualProperty>();
}

// The reference value is one byte in the stream, after the shared property fields.
bool LoadAlpha(NiStream& stream, NiAlphaProperty* alpha) {
    uint8_t ref = 0;
    if (!LoadProperty(stream, alpha) || !stream.Read(ref))
        return false;
    alpha->SetTestRef(ref);
    return true;
}
bool SaveAlpha(NiStream& stream, const NiAlphaProperty* alpha) {
    SaveProperty(stream, alpha);
    stream.Write<uint8_t>(alpha->GetTestRef());
    return true;
}
bool IsEqualAlpha(NiStreamCompare& compare, const NiAlphaProperty* a, const NiAlphaProperty* b) {
    return IsEqualProperty(compare, a, b) && a->GetTestRef() == b->GetTestRef();
}

// Depth and colour are read into locals first, so a stream that ends between them leaves both fog
// values untouched, though the shared fields are already set.
bool LoadFog(NiStream& stream, NiFogProperty* fog) {
    float depth = 0.0f;
    NiColor color;
    if (!LoadProperty(stream, fog) || !stream.Read(depth) || !stream.Reader().ReadColor(color))
        return false;
    fog->SetDepth(depth);
    fog->SetFogColor(color);
    return true;
}
bool SaveFog(NiStream& stream, const NiFogProperty* fog) {
    SaveProperty(stream, fog);
    stream.Write(fog->GetDepth());
    stream.Writer().WriteColor(fog->GetFogColor());
    return true;
}
bool IsEqualFog(NiStreamCompare& compare, const NiFogProperty* a, const NiFogProperty* b) {
    return IsEqualProperty(compare, a, b) && a->GetDepth() == b->GetDepth() && a->GetFogColor() == b->GetFogColor();
}

// Four colours in the order ambient, diffuse, specular, emissive, then shininess and alpha. The
// order of the reads in the condition is the stream layout: the || chain runs left to right and
// stops at the first failure, so the setters see only complete values.
bool LoadMaterial(NiStream& stream, NiMaterialProperty* material) {
    NiColor ambient, diffuse, specular, emissive;
    float shine = 0.0f, alpha = 0.0f;
    NiStreamReader& in = stream.Reader();
    if (!LoadProperty(stream, material) || !in.ReadColor(ambient) || !in.ReadColor(diffuse) ||
        !in.ReadColor(specular) || !in.ReadColor(emissive) || !in.Read(shine) || !in.Read(alpha))
        return false;
    material->SetAmbientColor(ambient);
    material->SetDiffuseColor(diffuse);
    material->SetSpecularColor(specular);
    material->SetEmittance(emissive);
    material->SetShineness(shine);
    material->SetAlpha(alpha);
    return true;
}
// Must follow the read order of LoadMaterial. Swapping two colours here would still load without
// an error, because they have the same size, but with the values exchanged.
bool SaveMaterial(NiStream& stream, const NiMaterialProperty* material) {
    SaveProperty(stream, material);
    NiStreamWriter& out = stream.Writer();
    out.WriteColor(material->GetAmbientColor());
    out.WriteColor(material->GetDiffuseColor());
    out.WriteColor(material->GetSpecularColor());
    out.WriteColor(material->GetEmittance());
    out.Write(material->GetShineness());
    out.Write(material->GetAlpha());
    return true;
}
// Colours and floats are compared exactly, so a small rounding difference makes two materials
// unequal.
bool IsEqualMaterial(NiStreamCompare& compare, const NiMaterialProperty* a, const NiMaterialProperty* b) {
    return IsEqualProperty(compare, a, b) && a->GetAmbientColor() == b->GetAmbientColor() &&
           a->GetDiffuseColor() == b->GetDiffuseColor() && a->GetSpecularColor() == b->GetSpecularColor() &&
           a->GetEmittance() == b->GetEmittance() && a->GetShineness() == b->GetShineness() &&
           a->GetAlpha() == b->GetAlpha();
}

// Both values are full 32-bit words and are taken without a range check.
bool LoadStencil(NiStream& stream, NiStencilProperty* stencil) {
    uint32_t reference = 0, mask = 0;
    if (!LoadProperty(stream, stencil) || !stream.Read(reference) || !stream.Read(mask))
        return false;
    stencil->SetStencilReference(reference);
    stencil->SetStencilMask(mask);
    return true;
}
bool SaveStencil(NiStream& stream, const NiStencilProperty* stencil) {
    SaveProperty(stream, stencil);
    stream.Write<uint32_t>(stencil->GetStencilReference());
    stream.Write<uint32_t>(stencil->GetStencilMask());
    return true;
}
bool IsEqualStencil(NiStreamCompare& compare, const NiStencilProperty* a, const NiStencilProperty* b) {
    return IsEqualProperty(compare, a, b) && a->GetStencilReference() == b->GetStencilReference() &&
           a->GetStencilMask() == b->GetStencilMask();
}

// Texturing: the flags, then for each map slot a presence byte and, when present, the texture
// link, clamp mode, filter mode and coordinate set.
bool LoadTexturing(NiStream& stream, NiTexturingProperty* texturing) {
    if (!LoadProperty(stream, texturing))
        return false;
    // The stream holds no slot count; the loop bound is the layout. A change to MAX_MAPS would
    // shift what is read after the last slot of data saved before it.
    for (unsigned int slot = 0; slot < NiTexturingProperty::MAX_MAPS; ++slot) {
        bool present = false;
        if (!stream.ReadBool(present))
            return false;
        // An absent map takes up just its presence byte, and the slot is left as it was.
        if (!present)
            continue;
        NiTexture* texture = nullptr;
        uint32_t clamp = 0, filter = 0, index = 0;
        if (!stream.ReadLink(texture) || !stream.Read(clamp) || !stream.Read(filter) || !stream.Read(index))
            return false;
        // The modes are checked as plain integers before they are cast to their enums. The two
        // named values are the highest accepted; one more fails the load. A null texture link is
        // not refused, so a map may be present without a texture.
        if (clamp > NiTexturingProperty::WRAP_S_WRAP_T || filter > NiTexturingProperty::FILTER_BILERP_MIPNEAREST) {
            stream.Reader().Fail();
            return false;
        }
        // The constructor takes the coordinate set second, while the stream has it last, so the
        // arguments are not in read order.
        auto* map = NiNew NiTexturingProperty::Map(texture, index, NiTexturingProperty::ClampMode(clamp),
                                                   NiTexturingProperty::FilterMode(filter));
        if (!map) {
            stream.Reader().Fail();
            return false;
        }
        texturing->SetMap(slot, map);
    }
    return true;
}
bool SaveTexturing(NiStream& stream, const NiTexturingProperty* texturing) {
    SaveProperty(stream, texturing);
    // Each slot gets its presence byte, empty ones too, since LoadTexturing expects one per slot.
    // With only slot 2 filled, the stream has two false bytes, a true byte with the map's fields,
    // then a false byte for each slot left.
    for (unsigned int slot = 0; slot < NiTexturingProperty::MAX_MAPS; ++slot) {
        const NiTexturingProperty::Map* map = texturing->GetMap(slot);
        stream.WriteBool(map != nullptr);
        if (!map)
            continue;
        stream.WriteLink(map->GetTexture());
        stream.Write<uint32_t>(map->GetClampMode());
        stream.Write<uint32_t>(map->GetFilterMode());
        stream.Write<uint32_t>(map->GetTextureIndex());
    }
    return true;
}
bool IsEqualTexturing(NiStreamCompare& compare, const NiTexturingProperty* a, const NiTexturingProperty* b) {
    if (!IsEqualProperty(compare, a, b))
        return false;
    // Maps are matched slot by slot, so the same map in a different slot makes the properties
    // unequal.
    for (unsigned int slot = 0; slot < NiTexturingProperty::MAX_MAPS; ++slot) {
        const NiTexturingProperty::Map* ma = a->GetMap(slot);
        const NiTexturingProperty::Map* mb = b->GetMap(slot);
        // With at least one map missing, the pointers are equal only if both are null. That slot
        // then matches and the loop goes on; a map on one side only ends the comparison.
        if (!ma || !mb) {
            if (ma != mb)
                return false;
            continue;
        }
        // The plain values are tested first, so the texture links are compared only for maps that
        // agree in everything else.
        if (ma->GetClampMode() != mb->GetClampMode() || ma->GetFilterMode() != mb->GetFilterMode() ||
            ma->GetTextureIndex() != mb->GetTextureIndex() || !compare.Links(ma->GetTexture(), mb->GetTexture()))
            return false;
    }
    return true;
}

}  // namespace

// Ties each property class to its load, save and compare functions. The first five have fields of
// their own; the last three go through RegisterFlagsOnly. A new property class needs an entry here
// as well as its functions.
void NifRegisterPropertyTypes() {
    NiStreamRegisterClass<NiAlphaProperty, LoadAlpha, SaveAlpha, IsEqualAlpha>();
    NiStreamRegisterClass<NiFogProperty, LoadFog, SaveFog, IsEqualFog>();
    NiStreamRegisterClass<NiMaterialProperty, LoadMaterial, SaveMaterial, IsEqualMaterial>();
    NiStreamRegisterClass<NiStencilProperty, LoadStencil, SaveStencil, IsEqualStencil>();
    NiStreamRegisterClass<NiTexturingProperty, LoadTexturing, SaveTexturing, IsEqualTexturing>();
    RegisterFlagsOnly<NiVertexColorProperty>();
    RegisterFlagsOnly<NiWireframeProperty>();
    RegisterFlagsOnly<NiZBufferProperty>();
}
