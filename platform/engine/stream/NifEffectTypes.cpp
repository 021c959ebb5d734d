// Streaming of lights and texture effects. The nodes an effect affects are saved with those nodes
// (their effect lists), so an effect's block holds only its own values.

#include "platform/engine/scene/NiLight.h"
#include "platform/engine/scene/NiTextureEffect.h"
#include "platform/engine/stream/NiStream.h"
#include "platform/engine/stream/NiStreamTypes.h"
#include "platform/engine/stream/NifTypeGroups.h"

namespace {

// The base's fields come first in the block, so they are loaded before the switch byte. The load,
// save and compare functions below all build on their base's version in this way, and moving a
// call would shift every field after it.
bool LoadEffect(NiStream& stream, NiDynamicEffect* effect) {
    bool on = false;
    if (!NiStreamLoadAVObject(stream, effect) || !stream.ReadBool(on))
        return false;
    effect->SetSwitchState(on);
    return true;
}
bool SaveEffect(NiStream& stream, const NiDynamicEffect* effect) {
    NiStreamSaveAVObject(stream, effect);
    stream.WriteBool(effect->GetSwitchState());
    return true;
}
// Compares the switch state only, not the affected nodes, since the block does not hold them.
bool IsEqualEffect(NiStreamCompare& compare, const NiDynamicEffect* a, const NiDynamicEffect* b) {
    return NiStreamIsEqualAVObject(compare, a, b) && a->GetSwitchState() == b->GetSwitchState();
}

bool LoadLight(NiStream& stream, NiLight* light) {
    float dimmer = 0.0f;
    NiColor ambient, diffuse, specular;
    NiStreamReader& in = stream.Reader();
    // The light's own values go into locals and are set only once all of them have arrived. The
    // base part has already been applied by then, so a failed load can leave the light half
    // filled.
    if (!LoadEffect(stream, light) || !in.Read(dimmer) || !in.ReadColor(ambient) || !in.ReadColor(diffuse) ||
        !in.ReadColor(specular))
        return false;
    light->SetDimmer(dimmer);
    light->SetAmbientColor(ambient);
    light->SetDiffuseColor(diffuse);
    light->SetSpecularColor(specular);
    return true;
}
bool SaveLight(NiStream& stream, const NiLight* light) {
    SaveEffect(stream, light);
    NiStreamWriter& out = stream.Writer();
    // Write takes its width from the getter's return type, which must stay the same size as the
    // float that LoadLight reads.
    out.Write(light->GetDimmer());
    out.WriteColor(light->GetAmbientColor());
    out.WriteColor(light->GetDiffuseColor());
    out.WriteColor(light->GetSpecularColor());
    return true;
}
bool IsEqualLight(NiStreamCompare& compare, const NiLight* a, const NiLight* b) {
    // The values are compared exactly, with no tolerance, so a light matches its reloaded copy
    // only if each number survives the trip unchanged.
    return IsEqualEffect(compare, a, b) && a->GetDimmer() == b->GetDimmer() &&
           a->GetAmbientColor() == b->GetAmbientColor() && a->GetDiffuseColor() == b->GetDiffuseColor() &&
           a->GetSpecularColor() == b->GetSpecularColor();
}

// Lights with nothing of their own beyond the light's values.
template <class T>
void RegisterPlainLight() {
    // The functions take NiLight, a base of T; T itself supplies the registered name, the type
    // record and the object that gets created.
    NiStreamRegisterClass<T, LoadLight, SaveLight, IsEqualLight>();
}

bool LoadPointLight(NiStream& stream, NiPointLight* light) {
    float constant = 0.0f, linear = 0.0f, quadratic = 0.0f;
    // Reads through the stream instead of its Reader(), still in file order: constant, linear,
    // quadratic. SavePointLight must write them in the same order.
    if (!LoadLight(stream, light) || !stream.Read(constant) || !stream.Read(linear) || !stream.Read(quadratic))
        return false;
    light->SetConstantAttenuation(constant);
    light->SetLinearAttenuation(linear);
    light->SetQuadraticAttenuation(quadratic);
    return true;
}
bool SavePointLight(NiStream& stream, const NiPointLight* light) {
    SaveLight(stream, light);
    stream.Write(light->GetConstantAttenuation());
    stream.Write(light->GetLinearAttenuation());
    stream.Write(light->GetQuadraticAttenuation());
    return true;
}
bool IsEqualPointLight(NiStreamCompare& compare, const NiPointLight* a, const NiPointLight* b) {
    return IsEqualLight(compare, a, b) && a->GetConstantAttenuation() == b->GetConstantAttenuation() &&
           a->GetLinearAttenuation() == b->GetLinearAttenuation() &&
           a->GetQuadraticAttenuation() == b->GetQuadraticAttenuation();
}

bool LoadTextureEffect(NiStream& stream, NiTextureEffect* effect) {
    NiMatrix3 projection;
    NiPoint3 translation;
    uint32_t filter = 0, clamp = 0, type = 0, coords = 0;
    NiTexture* texture = nullptr;
    NiStreamReader& in = stream.Reader();
    // The texture link can be resolved here because textures are made before the blocks that link
    // to them are read. It may come back null when the texture is absent.
    if (!LoadEffect(stream, effect) || !in.ReadMatrix3(projection) || !in.ReadPoint3(translation) || !in.Read(filter) ||
        !in.Read(clamp) || !in.Read(type) || !in.Read(coords) || !stream.ReadLink(texture))
        return false;
    // The values are unsigned, so an upper bound is enough: a stored -1 reads as 0xFFFFFFFF and is
    // refused. Each bound names the highest value accepted, so an enumerator added above it is
    // rejected on load until the bound is raised.
    if (filter > NiTexturingProperty::FILTER_BILERP_MIPNEAREST || clamp > NiTexturingProperty::WRAP_S_WRAP_T ||
        type > NiTextureEffect::FOG_MAP || coords > NiTextureEffect::DIFFUSE_CUBE_MAP) {
        // The reads themselves succeeded, so the reader has to be told that the data is bad.
        in.Fail();
        return false;
    }
    effect->SetModelProjectionMatrix(projection);
    effect->SetModelProjectionTranslation(translation);
    // The casts come after the range check, so no out-of-range number reaches the setters.
    effect->SetTextureFilter(NiTexturingProperty::FilterMode(filter));
    effect->SetTextureClamp(NiTexturingProperty::ClampMode(clamp));
    effect->SetTextureType(NiTextureEffect::TextureType(type));
    effect->SetTextureCoordGen(NiTextureEffect::CoordGenType(coords));
    effect->SetEffectTexture(texture);
    return true;
}
bool SaveTextureEffect(NiStream& stream, const NiTextureEffect* effect) {
    SaveEffect(stream, effect);
    NiStreamWriter& out = stream.Writer();
    out.WriteMatrix3(effect->GetModelProjectionMatrix());
    out.WritePoint3(effect->GetModelProjectionTranslation());
    // Write accepts arithmetic types only, so the enum is converted by naming uint32_t. That also
    // fixes the field at the four bytes LoadTextureEffect reads, whatever the enum's own size.
    out.Write<uint32_t>(effect->GetTextureFilter());
    out.Write<uint32_t>(effect->GetTextureClamp());
    out.Write<uint32_t>(effect->GetTextureType());
    out.Write<uint32_t>(effect->GetTextureCoordGen());
    // The link closes the block, after the four enum values, just where LoadTextureEffect expects
    // it.
    stream.WriteLink(effect->GetEffectTexture());
    return true;
}
// The texture comes last, so its objects are visited only when all the plain values match. Going
// through compare.Links compares textures by content, so two separately loaded copies can be
// equal.
bool IsEqualTextureEffect(NiStreamCompare& compare, const NiTextureEffect* a, const NiTextureEffect* b) {
    return IsEqualEffect(compare, a, b) && a->GetModelProjectionMatrix() == b->GetModelProjectionMatrix() &&
           a->GetModelProjectionTranslation() == b->GetModelProjectionTranslation() &&
           a->GetTextureFilter() == b->GetTextureFilter() && a->GetTextureClamp() == b->GetTextureClamp() &&
           a->GetTextureType() == b->GetTextureType() && a->GetTextureCoordGen() == b->GetTextureCoordGen() &&
           compare.Links(a->GetEffectTexture(), b->GetEffectTexture());
}

}  // namespace

// Only the four concrete classes get entries; the shared effect and light functions are reached
// through them. The ambient and directional lights have the same block layout and differ in their
// registered name and type.
void NifRegisterEffectTypes() {
    RegisterPlainLight<NiAmbientLight>();
    RegisterPlainLight<NiDirectionalLight>();
    NiStreamRegisterClass<NiPointLight, LoadPointLight, SavePointLight, IsEqualPointLight>();
    NiStreamRegisterClass<NiTextureEffect, LoadTextureEffect, SaveTextureEffect, IsEqualTextureEffect>();
}
