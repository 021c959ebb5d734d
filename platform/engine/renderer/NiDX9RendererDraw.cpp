// The immediate draw of one geometry: its world transform, property state and dynamic effects
// become fixed-function device states, then its vertices are sent from user memory.

#include "platform/engine/renderer/NiDX9Renderer.h"

#include "platform/engine/images/NiSourceTexture.h"
#include "platform/engine/renderer/NiD3DValues.h"
#include "platform/engine/renderer/NiDX9RendererHookState.h"
#include "platform/engine/renderer/NiDX9TextureData.h"
#include "platform/engine/renderer/NiRenderTargetGroup.h"
#include "platform/engine/scene/NiAlphaProperty.h"
#include "platform/engine/scene/NiDynamicEffectState.h"
#include "platform/engine/scene/NiFogProperty.h"
#include "platform/engine/scene/NiGeometry.h"
#include "platform/engine/scene/NiLight.h"
#include "platform/engine/scene/NiLines.h"
#include "platform/engine/scene/NiMaterialProperty.h"
#include "platform/engine/scene/NiPropertyState.h"
#include "platform/engine/scene/NiStencilProperty.h"
#include "platform/engine/scene/NiTextureEffect.h"
#include "platform/engine/scene/NiTexturingProperty.h"
#include "platform/engine/scene/NiTriShape.h"
#include "platform/engine/scene/NiTriangleWalk.h"
#include "platform/engine/scene/NiVertexColorProperty.h"
#include "platform/engine/scene/NiWireframeProperty.h"
#include "platform/engine/scene/NiZBufferProperty.h"
#include "platform/engine/shaders/NiShaderFactory.h"
#include "platform/engine/skin/NiSkinInstance.h"

#include <algorithm>

namespace {

// Directional and point lights share these device slots. ApplyLights skips such lights once eight
// are placed, while ambient lights take no slot and are not limited.
constexpr unsigned int MAX_LIGHTS = 8;
// FillVertices sends at most this many coordinate sets per vertex, and ApplyBaseMap clamps its set
// index to the same limit, so both must keep using this constant.
constexpr unsigned int MAX_TEXTURE_SETS = 2;

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

// The scale touches only the three colours. Alpha passes through as given, so a scale of 0 blanks
// a material term without changing its opacity.
D3DCOLORVALUE ColorValue(const NiColor& color, float scale, float alpha) {
    return {color.r * scale, color.g * scale, color.b * scale, alpha};
}

// The engine's blend factors (alpha property bits 1–4 and 5–8) as the device's.
DWORD BlendOf(NiAlphaProperty::AlphaFunction function) {
    // Indexed by the enumerator's value, so the entries must stay in the engine's order: 6 gives
    // D3DBLEND_SRCALPHA and 7 its inverse.
    static constexpr DWORD blends[] = {
        D3DBLEND_ONE,       D3DBLEND_ZERO,         D3DBLEND_SRCCOLOR,    D3DBLEND_INVSRCCOLOR,
        D3DBLEND_DESTCOLOR, D3DBLEND_INVDESTCOLOR, D3DBLEND_SRCALPHA,    D3DBLEND_INVSRCALPHA,
        D3DBLEND_DESTALPHA, D3DBLEND_INVDESTALPHA, D3DBLEND_SRCALPHASAT,
    };
    // The unsigned cast turns a negative value into a very large one, so a single comparison
    // rejects bad values at both ends.
    const auto index = static_cast<unsigned int>(function);
    return index < std::size(blends) ? blends[index] : D3DBLEND_ONE;
}

// Test functions of the alpha and depth properties: always, less, equal, less-or-equal, greater,
// not-equal, greater-or-equal, never.
DWORD CompareOf(unsigned int function) {
    // A table is needed because the engine's order differs from the device's, which runs from
    // never to always: here 0 is always and 7 is never. Values past the end let everything pass.
    static constexpr DWORD compares[] = {D3DCMP_ALWAYS,  D3DCMP_LESS,     D3DCMP_EQUAL,        D3DCMP_LESSEQUAL,
                                         D3DCMP_GREATER, D3DCMP_NOTEQUAL, D3DCMP_GREATEREQUAL, D3DCMP_NEVER};
    return function < std::size(compares) ? compares[function] : D3DCMP_ALWAYS;
}

// The stencil property numbers its functions from never up to always.
DWORD StencilCompareOf(NiStencilProperty::TestFunction function) {
    const auto index = static_cast<unsigned int>(function);
    // The device numbers its functions consecutively from D3DCMP_NEVER, which is 1, so adding the
    // index is enough: 0 becomes never (1), 3 becomes less-or-equal (4) and 7 becomes always (8).
    return index <= 7 ? D3DCMP_NEVER + index : D3DCMP_ALWAYS;
}

// Increment and decrement map to the saturating forms, which stop at the ends of the stencil range
// instead of wrapping round. An unknown action leaves the stored value as it is.
DWORD StencilOpOf(NiStencilProperty::Action action) {
    static constexpr DWORD ops[] = {D3DSTENCILOP_KEEP,    D3DSTENCILOP_ZERO,    D3DSTENCILOP_REPLACE,
                                    D3DSTENCILOP_INCRSAT, D3DSTENCILOP_DECRSAT, D3DSTENCILOP_INVERT};
    const auto index = static_cast<unsigned int>(action);
    return index < std::size(ops) ? ops[index] : D3DSTENCILOP_KEEP;
}

// Sets both addressing modes and all three filters on each call, so nothing a stage kept from an
// earlier texture survives. The S direction maps to U and T to V.
void SetSamplerFor(IDirect3DDevice9* device, DWORD stage, NiTexturingProperty::ClampMode clamp,
                   NiTexturingProperty::FilterMode filter, bool mipmapped) {
    const bool wrapS = clamp == NiTexturingProperty::WRAP_S_CLAMP_T || clamp == NiTexturingProperty::WRAP_S_WRAP_T;
    const bool wrapT = clamp == NiTexturingProperty::CLAMP_S_WRAP_T || clamp == NiTexturingProperty::WRAP_S_WRAP_T;
    device->SetSamplerState(stage, D3DSAMP_ADDRESSU, wrapS ? D3DTADDRESS_WRAP : D3DTADDRESS_CLAMP);
    device->SetSamplerState(stage, D3DSAMP_ADDRESSV, wrapT ? D3DTADDRESS_WRAP : D3DTADDRESS_CLAMP);
    // These starting values are plain bilinear filtering without mip levels. FILTER_BILERP keeps
    // them, and the other cases change only what differs.
    DWORD magMin = D3DTEXF_LINEAR;
    DWORD mip = D3DTEXF_NONE;
    switch (filter) {
        case NiTexturingProperty::FILTER_NEAREST:
            magMin = D3DTEXF_POINT;
            break;
        case NiTexturingProperty::FILTER_BILERP:
            break;
        case NiTexturingProperty::FILTER_TRILERP:
            mip = D3DTEXF_LINEAR;
            break;
        case NiTexturingProperty::FILTER_NEAREST_MIPNEAREST:
            magMin = D3DTEXF_POINT;
            mip = D3DTEXF_POINT;
            break;
        case NiTexturingProperty::FILTER_NEAREST_MIPLERP:
            magMin = D3DTEXF_POINT;
            mip = D3DTEXF_LINEAR;
            break;
        case NiTexturingProperty::FILTER_BILERP_MIPNEAREST:
            mip = D3DTEXF_POINT;
            break;
    }
    device->SetSamplerState(stage, D3DSAMP_MAGFILTER, magMin);
    device->SetSamplerState(stage, D3DSAMP_MINFILTER, magMin);
    // A texture with a single level has nothing to choose between, so its mip filter is off
    // whatever the filter mode asks for.
    device->SetSamplerState(stage, D3DSAMP_MIPFILTER, mipmapped ? mip : D3DTEXF_NONE);
}

// The engine's column-vector transform p ↦ R · p · s + t as the device's row-vector matrix.
D3DMATRIX WorldMatrixOf(const NiTransform& transform) {
    // Zeroing leaves the fourth column at 0 except for the corner set below, which keeps w at 1
    // for transformed points.
    D3DMATRIX matrix{};
    // Row and column are swapped on reading: the engine multiplies the matrix by a column, the
    // device a row by the matrix, so the rotation must be transposed or objects would turn the
    // opposite way.
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col)
            matrix.m[row][col] = transform.m_Rotate.GetEntry(col, row) * transform.m_fScale;
    }
    // With row vectors the translation sits in the fourth row, unscaled. For no rotation, scale 2
    // and translation (5, 0, 0), the point (1, 0, 0) lands at 1 * 2 + 5 = 7 on x.
    matrix.m[3][0] = transform.m_Translate.x;
    matrix.m[3][1] = transform.m_Translate.y;
    matrix.m[3][2] = transform.m_Translate.z;
    matrix.m[3][3] = 1.0f;
    return matrix;
}

// For row vectors the product applies a first and then b, so the order of the arguments matters to
// callers.
D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b) {
    D3DMATRIX out{};
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a.m[row][k] * b.m[k][col];
            out.m[row][col] = sum;
        }
    }
    return out;
}

// Copies raw bytes with no padding, which lets FillVertices pack attributes of different types
// back to back as the vertex format expects.
void AppendBytes(std::vector<unsigned char>& out, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

// --- The property steps, one per property a geometry is drawn with.

void ApplyAlpha(IDirect3DDevice9* device, const NiAlphaProperty* alpha) {
    // A missing property means no blending. The factors are written only when blending is on,
    // because the device ignores them otherwise.
    const bool blend = alpha && alpha->GetAlphaBlending();
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, blend ? TRUE : FALSE);
    if (blend) {
        device->SetRenderState(D3DRS_SRCBLEND, BlendOf(alpha->GetSrcBlendMode()));
        device->SetRenderState(D3DRS_DESTBLEND, BlendOf(alpha->GetDestBlendMode()));
    }
    // Testing is independent of blending: a geometry can use either, both or neither. The enable
    // state is written in both cases, so a test left on by an earlier draw is ended here.
    const bool alphaTest = alpha && alpha->GetAlphaTesting();
    device->SetRenderState(D3DRS_ALPHATESTENABLE, alphaTest ? TRUE : FALSE);
    if (alphaTest) {
        device->SetRenderState(D3DRS_ALPHAFUNC, CompareOf(alpha->GetTestMode()));
        device->SetRenderState(D3DRS_ALPHAREF, alpha->GetTestRef());
    }
}

void ApplyDepth(IDirect3DDevice9* device, const NiZBufferProperty* depth) {
    // The conditional operator binds last, so this reads as (no property, or test on) ? TRUE :
    // FALSE. Geometry without a depth property therefore tests and writes depth, with
    // less-or-equal as its function.
    device->SetRenderState(D3DRS_ZENABLE, !depth || depth->GetZBufferTest() ? TRUE : FALSE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, !depth || depth->GetZBufferWrite() ? TRUE : FALSE);
    device->SetRenderState(D3DRS_ZFUNC, depth ? CompareOf(depth->GetTestFunction()) : D3DCMP_LESSEQUAL);
}

// The stencil test, and the faces drawn.
void ApplyStencil(IDirect3DDevice9* device, const NiStencilProperty* stencil) {
    // The test can be off while the property is still present. Its draw mode is then still
    // honoured by the culling code below.
    const bool stencilOn = stencil && stencil->GetStencilOn();
    device->SetRenderState(D3DRS_STENCILENABLE, stencilOn ? TRUE : FALSE);
    if (stencilOn) {
        device->SetRenderState(D3DRS_STENCILFUNC, StencilCompareOf(stencil->GetStencilFunction()));
        device->SetRenderState(D3DRS_STENCILREF, stencil->GetStencilReference());
        // One mask serves both sides: it limits the bits compared with the reference and the bits
        // the actions may change.
        device->SetRenderState(D3DRS_STENCILMASK, stencil->GetStencilMask());
        device->SetRenderState(D3DRS_STENCILWRITEMASK, stencil->GetStencilMask());
        // The three actions cover the three outcomes in turn: the stencil test fails, it passes
        // but the depth test fails, or both pass.
        device->SetRenderState(D3DRS_STENCILFAIL, StencilOpOf(stencil->GetStencilFailAction()));
        device->SetRenderState(D3DRS_STENCILZFAIL, StencilOpOf(stencil->GetStencilPassZFailAction()));
        device->SetRenderState(D3DRS_STENCILPASS, StencilOpOf(stencil->GetStencilPassAction()));
    }
    // Front faces are counter-clockwise on screen, so the device culls the clockwise ones.
    DWORD cull = D3DCULL_CW;
    // Without a property the clockwise faces stay culled. DRAW_CW swaps which side is visible, and
    // DRAW_BOTH turns culling off.
    if (stencil) {
        switch (stencil->GetDrawMode()) {
            case NiStencilProperty::DRAW_CCW_OR_BOTH:
            case NiStencilProperty::DRAW_CCW:
                cull = D3DCULL_CW;
                break;
            case NiStencilProperty::DRAW_CW:
                cull = D3DCULL_CCW;
                break;
            case NiStencilProperty::DRAW_BOTH:
                cull = D3DCULL_NONE;
                break;
        }
    }
    // Written on every call, since the previous draw or ApplyScreenSpaceStates may have left
    // another cull mode on the device.
    device->SetRenderState(D3DRS_CULLMODE, cull);
}

void ApplyWireframe(IDirect3DDevice9* device, const NiWireframeProperty* wireframe) {
    device->SetRenderState(D3DRS_FILLMODE, wireframe && wireframe->GetWireframe() ? D3DFILL_WIREFRAME : D3DFILL_SOLID);
}

// Material and vertex colours. Emissive-only lighting keeps just the emissive term.
void ApplyMaterial(IDirect3DDevice9* device, const NiMaterialProperty* material,
                   const NiVertexColorProperty* vertexColor, bool hasNormals, bool hasColors) {
    // Without a vertex colour property the geometry is fully lit and its vertex colours are
    // ignored.
    const bool fullLighting = !vertexColor || vertexColor->GetLightingMode() == NiVertexColorProperty::LIGHTING_E_A_D;
    const NiVertexColorProperty::SourceVertexMode source =
        vertexColor ? vertexColor->GetSourceMode() : NiVertexColorProperty::SOURCE_IGNORE;
    // Used as a multiplier, this blanks the ambient, diffuse and specular colours under
    // emissive-only lighting. Their alpha is kept, so the material's transparency still holds.
    const float lit = fullLighting ? 1.0f : 0.0f;
    D3DMATERIAL9 d3dMaterial{};
    if (material) {
        const float alpha = material->GetAlpha();
        d3dMaterial.Emissive = ColorValue(material->GetEmittance(), 1.0f, alpha);
        d3dMaterial.Diffuse = ColorValue(material->GetDiffuseColor(), lit, alpha);
        d3dMaterial.Ambient = ColorValue(material->GetAmbientColor(), lit, alpha);
        d3dMaterial.Specular = ColorValue(material->GetSpecularColor(), lit, alpha);
        d3dMaterial.Power = material->GetShineness();
    } else {
        // A state without a material (its default could not be made): the material defaults.
        d3dMaterial.Diffuse = {0.5f * lit, 0.5f * lit, 0.5f * lit, 1.0f};
        d3dMaterial.Ambient = {0.5f * lit, 0.5f * lit, 0.5f * lit, 1.0f};
        d3dMaterial.Emissive = {0.0f, 0.0f, 0.0f, 1.0f};
    }
    device->SetMaterial(&d3dMaterial);
    // Vertex colours that are the whole emissive term under emissive-only lighting are the whole
    // lit colour: drawn unlit they keep their alpha too, which lighting would take from the material.
    const bool colorsEmissive = source == NiVertexColorProperty::SOURCE_EMISSIVE;
    // Requires actual colours in the data: with lighting off the device takes the diffuse colour
    // from the vertices, and without any it would draw white instead of the material's emissive
    // colour.
    const bool unlit = colorsEmissive && !fullLighting && hasColors;
    device->SetRenderState(D3DRS_LIGHTING, unlit ? FALSE : TRUE);
    // The world matrix carries the geometry's scale, which also stretches normals. Renormalising
    // keeps a scaled object from being lit too brightly or too darkly; without normals there is
    // nothing to correct.
    device->SetRenderState(D3DRS_NORMALIZENORMALS, hasNormals ? TRUE : FALSE);
    device->SetRenderState(D3DRS_SPECULARENABLE, FALSE);
    device->SetRenderState(D3DRS_COLORVERTEX, source != NiVertexColorProperty::SOURCE_IGNORE ? TRUE : FALSE);
    // Limited to full lighting because a vertex colour source bypasses the material: under
    // emissive-only lighting it would bring back the diffuse and ambient terms that were just
    // zeroed.
    const bool colorsAmbDiff = source == NiVertexColorProperty::SOURCE_AMB_DIFF && fullLighting;
    // At most one of the two groups reads vertex colours. SOURCE_EMISSIVE feeds only the emissive
    // term, SOURCE_AMB_DIFF the ambient and diffuse terms together, and whatever is not fed comes
    // from the material set above.
    device->SetRenderState(D3DRS_EMISSIVEMATERIALSOURCE, colorsEmissive ? D3DMCS_COLOR1 : D3DMCS_MATERIAL);
    device->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, colorsAmbDiff ? D3DMCS_COLOR1 : D3DMCS_MATERIAL);
    device->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, colorsAmbDiff ? D3DMCS_COLOR1 : D3DMCS_MATERIAL);
    device->SetRenderState(D3DRS_SPECULARMATERIALSOURCE, D3DMCS_MATERIAL);
}

// Fog over the camera's far range: it starts where the property's depth of the range begins.
void ApplyFog(IDirect3DDevice9* device, const NiFogProperty* fog, float fogFar) {
    const bool fogOn = fog && fog->GetFog();
    device->SetRenderState(D3DRS_FOGENABLE, fogOn ? TRUE : FALSE);
    if (fogOn) {
        const NiColor& color = fog->GetFogColor();
        // Clamping keeps the start between 0 and the far distance, whatever depth the property
        // holds.
        const float depth = Clamp01(fog->GetDepth());
        device->SetRenderState(D3DRS_FOGCOLOR, NiD3DPackColor(color.r, color.g, color.b, 1.0f));
        // Table fog must be off for the linear vertex fog set next to be the one in use.
        device->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_NONE);
        device->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
        // Range fog measures the true distance from the eye instead of the depth along the view
        // direction, so fog does not shift at the screen's edges as the camera turns.
        device->SetRenderState(D3DRS_RANGEFOGENABLE,
                               fog->GetFogFunction() == NiFogProperty::FOG_RANGE_SQ ? TRUE : FALSE);
        // The device takes these floats as raw bits in a DWORD; a plain numeric conversion would
        // give the wrong distances. With a far range of 1000 and a depth of 0.25 the fog runs from
        // 750 to 1000.
        device->SetRenderState(D3DRS_FOGSTART, NiD3DFloatBits(fogFar * (1.0f - depth)));
        device->SetRenderState(D3DRS_FOGEND, NiD3DFloatBits(fogFar));
    }
}

// --- The texture steps.

// The lit colour alone, when no texture takes stage 0.
void ApplyNoTexture(IDirect3DDevice9* device) {
    // With no texture bound, both operations select their second argument, the diffuse colour, so
    // what lighting or the vertices produced passes through unchanged.
    device->SetTexture(0, nullptr);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    // A projected texture may have used this stage in an earlier draw, so its coordinate transform
    // is switched off.
    device->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
}

// The stage after the last one used ends the cascade.
void EndTextureStages(IDirect3DDevice9* device, DWORD stage) {
    // The device stops at the first stage whose colour operation is disabled. Without this, stages
    // set up for an earlier geometry with more textures would still be blended in.
    device->SetTexture(stage, nullptr);
    device->SetTextureStageState(stage, D3DTSS_COLOROP, D3DTOP_DISABLE);
    device->SetTextureStageState(stage, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
}

}  // namespace

// Prepares the device for flat, alpha-blended drawing with an optional texture: no lighting,
// depth, fog, stencil or culling. It restores nothing afterwards; RenderImmediate sets these
// states again for each geometry it draws.
void NiDX9Renderer::ApplyScreenSpaceStates(IDirect3DBaseTexture9* texture) {
    IDirect3DDevice9* device = m_pkD3DDevice9;
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    device->SetRenderState(D3DRS_FOGENABLE, FALSE);
    device->SetRenderState(D3DRS_STENCILENABLE, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetTexture(0, texture);
    // With a texture the result is texture times vertex colour. Without one, modulating would
    // bring in an empty stage, so the vertex colour is selected alone.
    device->SetTextureStageState(0, D3DTSS_COLOROP, texture ? D3DTOP_MODULATE : D3DTOP_SELECTARG2);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, texture ? D3DTOP_MODULATE : D3DTOP_SELECTARG2);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    // Plain use of the first coordinate set, undoing any generated coordinates and texture
    // transform that ApplyProjectedTexture left on this stage.
    device->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    device->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    // Point sampling without mip levels takes single texels instead of blending neighbours, and
    // clamping keeps the edges from picking up the opposite side.
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
}

// Sets up the whole device state and then draws in the same call. The steps run from general to
// specific: transform, properties, lights, textures, then a named shader's overrides, and the
// vertices last, because the device draws with whatever is set at that moment.
void NiDX9Renderer::RenderImmediate(NiGeometry* geometry) {
    if (!geometry || !m_pkD3DDevice9 || !m_pkCurrentRenderTargetGroup)
        return;
    // Recorded before the data is looked at, so geometry that turns out to have no vertices is
    // still counted as a draw request.
    NiDX9RendererHooks::RecordDraw(NiDX9RendererTestDraw::RENDER_IMMEDIATE, geometry, geometry->GetName());
    NiGeometryData* data = geometry->GetModelData();
    if (!data || data->GetActiveVertexCount() == 0 || !data->GetVertices())
        return;

    // Geometry whose properties were never propagated draws with every property at its default.
    const NiPropertyState* state = geometry->GetPropertyState();
    // The default state is made on first need and kept in the member, so later geometries share it
    // instead of allocating their own.
    if (!state) {
        if (!m_spDefaultProperties)
            m_spDefaultProperties = new NiPropertyState;
        // The steps below take the state by reference, so the draw is dropped if there is still
        // none.
        if (!m_spDefaultProperties)
            return;
        state = m_spDefaultProperties;
    }
    // May be null, meaning no lights and no projected textures. ApplyLights and
    // ApplyProjectedTexture both handle that themselves.
    const NiDynamicEffectState* effects = geometry->GetEffectState();

    const D3DMATRIX world = WorldMatrixOf(geometry->GetWorldTransform());
    m_pkD3DDevice9->SetTransform(D3DTS_WORLD, &world);
    // The flags describe the arrays of the model data: normals decide whether the device
    // renormalises, and colours whether emissive vertex colours can be drawn unlit.
    ApplyProperties(*state, data->GetNormals() != nullptr, data->GetColors() != nullptr);
    ApplyLights(effects);
    ApplyTextures(*state, effects, data->GetTextureSets());
    // Has to follow all the property and texture steps, which would otherwise overwrite the
    // shader's states.
    ApplyMaterialShader(*state);
    DrawGeometryData(geometry);
}

// A material named after a loaded shader gets the shader's states over the properties' own. The
// shader's states stay set for later draws only where no property or texture step sets them again.
void NiDX9Renderer::ApplyMaterialShader(const NiPropertyState& state) {
    const NiMaterialProperty* material = state.GetMaterial();
    // These cheap tests spare the lookup by name for unnamed materials, and for all of them while
    // no shader library is loaded.
    if (!material || !material->GetName().Exists() || NiShaderFactory::GetLibraryCount() == 0)
        return;
    if (const NiD3DShader* shader = NiShaderFactory::FindShader(material->GetName()))
        shader->Apply(m_pkD3DDevice9);
}

// Each property may be absent, and each step then writes the default. Since the enabling states
// are set in both cases, one geometry's settings do not leak into the next.
void NiDX9Renderer::ApplyProperties(const NiPropertyState& state, bool hasNormals, bool hasColors) {
    IDirect3DDevice9* device = m_pkD3DDevice9;
    ApplyAlpha(device, state.GetAlpha());
    ApplyDepth(device, state.GetZBuffer());
    ApplyStencil(device, state.GetStencil());
    ApplyWireframe(device, state.GetWireframe());
    ApplyMaterial(device, state.GetMaterial(), state.GetVertexColor(), hasNormals, hasColors);
    ApplyFog(device, state.GetFog(), m_fFogFar);
}

// Packs the lights that are switched on into device slots from 0 upwards without gaps, and sums
// the ambient lights into one global colour. The slot count is kept between calls to know which
// slots need switching off.
void NiDX9Renderer::ApplyLights(const NiDynamicEffectState* effects) {
    IDirect3DDevice9* device = m_pkD3DDevice9;
    NiColor ambient(0.0f, 0.0f, 0.0f);
    unsigned int enabled = 0;
    if (effects) {
        for (const NiPointer<NiLight>& light : effects->GetLights()) {
            if (!light || !light->GetSwitchState())
                continue;
            const float dimmer = light->GetDimmer();
            if (light->GetEffectType() == NiDynamicEffect::AMBIENT_LIGHT) {
                // Each ambient light is weighted by its dimmer and added. Two lights of 0.2 grey,
                // one at full and one at half strength, give 0.2 + 0.1 = 0.3.
                ambient = ambient + light->GetAmbientColor() * dimmer;
                continue;
            }
            // Goes on instead of leaving the loop, so ambient lights later in the list still count
            // once the slots are full.
            if (enabled == MAX_LIGHTS)
                continue;
            D3DLIGHT9 d3dLight{};
            d3dLight.Diffuse = ColorValue(light->GetDiffuseColor(), dimmer, 1.0f);
            d3dLight.Specular = ColorValue(light->GetSpecularColor(), dimmer, 1.0f);
            d3dLight.Ambient = ColorValue(light->GetAmbientColor(), dimmer, 1.0f);
            // The effect type decides the cast to the concrete light class, so a light's reported
            // type must match its actual class.
            if (light->GetEffectType() == NiDynamicEffect::DIR_LIGHT) {
                const NiPoint3& direction = static_cast<const NiDirectionalLight*>(light.Get())->GetWorldDirection();
                d3dLight.Type = D3DLIGHT_DIRECTIONAL;
                d3dLight.Direction = {direction.x, direction.y, direction.z};
            } else if (light->GetEffectType() == NiDynamicEffect::POINT_LIGHT) {
                const auto* point = static_cast<const NiPointLight*>(light.Get());
                const NiPoint3& position = point->GetWorldLocation();
                d3dLight.Type = D3DLIGHT_POINT;
                d3dLight.Position = {position.x, position.y, position.z};
                // The range is set very large so that it does not cut the light off in ordinary
                // scenes. The falloff comes from the three attenuation factors below.
                d3dLight.Range = 1.0e6f;
                d3dLight.Attenuation0 = point->GetConstantAttenuation();
                d3dLight.Attenuation1 = point->GetLinearAttenuation();
                d3dLight.Attenuation2 = point->GetQuadraticAttenuation();
            } else {
                // Other kinds of light are passed over before a slot is taken, which keeps the
                // used slots contiguous.
                continue;
            }
            device->SetLight(enabled, &d3dLight);
            device->LightEnable(enabled, TRUE);
            ++enabled;
        }
    }
    // Switches off only the slots the previous call used beyond this one's. After five lights, a
    // geometry with two turns off slots 2, 3 and 4.
    for (unsigned int index = enabled; index < m_uiLightsEnabled; ++index)
        device->LightEnable(index, FALSE);
    // The loop above relies on this count matching the device, so it must be updated after that
    // loop and on every call, including those without effects.
    m_uiLightsEnabled = enabled;
    device->SetRenderState(D3DRS_AMBIENT, NiD3DPackColor(ambient.r, ambient.g, ambient.b, 1.0f));
}

void NiDX9Renderer::ApplyTextures(const NiPropertyState& state, const NiDynamicEffectState* effects,
                                  unsigned short textureSets) {
    IDirect3DDevice9* device = m_pkD3DDevice9;
    // Counts the stages used so far. A base map and a projection take stages 0 and 1 and the
    // cascade ends at 2; a projection alone takes stage 0 and it ends at 1.
    DWORD stage = 0;
    if (ApplyBaseMap(state.GetTexturing(), textureSets, stage))
        ++stage;
    if (ApplyProjectedTexture(effects, stage))
        ++stage;
    // Stage 0 must hold something valid: if EndTextureStages disabled it, the selection of the lit
    // colour would be lost. The plain colour therefore takes the stage and the end moves to stage
    // 1.
    if (stage == 0) {
        ApplyNoTexture(device);
        ++stage;
    }
    EndTextureStages(device, stage);
}

// The base map, combined with the lit colour by the apply mode.
bool NiDX9Renderer::ApplyBaseMap(const NiTexturingProperty* texturing, unsigned short textureSets, DWORD stage) {
    IDirect3DDevice9* device = m_pkD3DDevice9;
    const NiTexturingProperty::Map* baseMap = texturing ? texturing->GetBaseMap() : nullptr;
    // A base map needs at least one coordinate set in the geometry. If the map, the coordinates or
    // the device texture is absent, the stage is left untouched for the next step to use.
    IDirect3DBaseTexture9* base = baseMap && textureSets > 0 ? GetD3DTexture(baseMap->GetTexture()) : nullptr;
    if (!base)
        return false;
    DWORD colorOp = D3DTOP_MODULATE;
    DWORD alphaOp = D3DTOP_MODULATE;
    switch (texturing->GetApplyMode()) {
        // Takes colour and alpha from the texture alone, so lighting and vertex colours have no
        // effect on the result.
        case NiTexturingProperty::APPLY_REPLACE:
            colorOp = D3DTOP_SELECTARG1;
            alphaOp = D3DTOP_SELECTARG1;
            break;
        // Lays the texture over the lit colour by the texture's own alpha: at 0.25 the result is a
        // quarter texture and three quarters lit colour. The output alpha stays that of the lit
        // colour.
        case NiTexturingProperty::APPLY_DECAL:
            colorOp = D3DTOP_BLENDTEXTUREALPHA;
            alphaOp = D3DTOP_SELECTARG2;
            break;
        case NiTexturingProperty::APPLY_MODULATE:
            break;
    }
    device->SetTexture(stage, base);
    device->SetTextureStageState(stage, D3DTSS_COLOROP, colorOp);
    device->SetTextureStageState(stage, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(stage, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(stage, D3DTSS_ALPHAOP, alphaOp);
    device->SetTextureStageState(stage, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(stage, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    // Keeps the index within the sets FillVertices really sends. With index 3 and four sets the
    // limit is min(4, 2) - 1, so set 1 is used. Subtracting 1 cannot wrap, as textureSets is above
    // 0 here.
    device->SetTextureStageState(
        stage, D3DTSS_TEXCOORDINDEX,
        std::min<unsigned int>(baseMap->GetTextureIndex(), std::min<unsigned int>(textureSets, MAX_TEXTURE_SETS) - 1));
    device->SetTextureStageState(stage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    SetSamplerFor(device, stage, baseMap->GetClampMode(), baseMap->GetFilterMode(), base->GetLevelCount() > 1);
    return true;
}

// A projected texture: its coordinates come from the world position, through the inverse view.
bool NiDX9Renderer::ApplyProjectedTexture(const NiDynamicEffectState* effects, DWORD stage) {
    IDirect3DDevice9* device = m_pkD3DDevice9;
    if (!effects)
        return false;
    // The first effect that qualifies takes the stage and ends the search; any further projections
    // in the list are not drawn.
    for (const NiPointer<NiTextureEffect>& effect : effects->GetTextureEffects()) {
        // Accepts only effects that are switched on, use world-parallel coordinates and project a
        // shadow or a light.
        if (!effect || !effect->GetSwitchState() || effect->GetTextureCoordGen() != NiTextureEffect::WORLD_PARALLEL ||
            (effect->GetTextureType() != NiTextureEffect::PROJECTED_SHADOW &&
             effect->GetTextureType() != NiTextureEffect::PROJECTED_LIGHT)) {
            continue;
        }
        // An effect without a usable device texture does not end the search, so a later one can
        // still take its place.
        IDirect3DBaseTexture9* projected = GetD3DTexture(effect->GetEffectTexture());
        if (!projected)
            continue;
        D3DMATRIX projection{};
        const NiMatrix3& matrix = effect->GetWorldProjectionMatrix();
        const NiPoint3& translation = effect->GetWorldProjectionTranslation();
        // Transposed for row vectors in the same way as WorldMatrixOf, but with no scale factor.
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col)
                projection.m[row][col] = matrix.GetEntry(col, row);
        }
        projection.m[3][0] = translation.x;
        projection.m[3][1] = translation.y;
        projection.m[3][2] = translation.z;
        projection.m[3][3] = 1.0f;
        // The generated coordinates start as camera-space positions. The inverse view comes first
        // to bring them back to world space, where the effect's projection is defined; in the
        // other order the image would move with the camera.
        const D3DMATRIX textureMatrix = Multiply(m_kInverseView, projection);
        device->SetTexture(stage, projected);
        device->SetTransform(static_cast<D3DTRANSFORMSTATETYPE>(D3DTS_TEXTURE0 + stage), &textureMatrix);
        // The projection multiplies the colour so far, so a dark texel shadows and a white one
        // changes nothing. Alpha is taken over unchanged from the previous colour.
        device->SetTextureStageState(stage, D3DTSS_COLOROP, D3DTOP_MODULATE);
        device->SetTextureStageState(stage, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        // On stage 0 there is no earlier texture result, so the lit colour is the input. On stage
        // 1 it is the output of the base map.
        device->SetTextureStageState(stage, D3DTSS_COLORARG2, stage == 0 ? D3DTA_DIFFUSE : D3DTA_CURRENT);
        device->SetTextureStageState(stage, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
        device->SetTextureStageState(stage, D3DTSS_ALPHAARG2, stage == 0 ? D3DTA_DIFFUSE : D3DTA_CURRENT);
        // The flag in the high bits makes the device generate coordinates from the position, so
        // the projection works even on geometry without texture coordinates.
        device->SetTextureStageState(stage, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACEPOSITION | stage);
        // Only the first two transformed components are used, with no division, which suits a
        // parallel projection.
        device->SetTextureStageState(stage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
        SetSamplerFor(device, stage, effect->GetTextureClamp(), effect->GetTextureFilter(),
                      projected->GetLevelCount() > 1);
        return true;
    }
    return false;
}

// Gathers the positions and normals, interleaves them into the vertex scratch, then draws by kind
// of geometry. FillVertices must run first, because both draw methods send the scratch and need
// its stride.
void NiDX9Renderer::DrawGeometryData(NiGeometry* geometry) {
    const NiGeometryData* data = geometry->GetModelData();
    const unsigned short vertices = data->GetActiveVertexCount();
    // A skinned geometry draws the positions and normals its bones give it.
    const NiPoint3* positions = nullptr;
    const NiPoint3* normals = nullptr;
    // If no vertices can be provided nothing is drawn, and the scratch keeps its earlier content.
    if (!NiSkinInstance::GetDeformedVertices(*geometry, positions, normals))
        return;
    const UINT stride = FillVertices(*data, positions, normals);
    // Geometry that is neither lines nor triangle-based matches no branch and draws nothing.
    if (const NiLines* lines = NiDynamicCast(NiLines, geometry))
        DrawLines(*lines, vertices, stride);
    else if (const NiTriBasedGeom* triangles = NiDynamicCast(NiTriBasedGeom, geometry))
        DrawTriangles(*triangles, vertices, stride);
}

// Interleaves the arrays in the device's vertex order (position, normal, colour, coordinates) in
// the vertex scratch and sets the matching vertex format; returns the stride.
UINT NiDX9Renderer::FillVertices(const NiGeometryData& data, const NiPoint3* positions, const NiPoint3* normals) {
    const unsigned short vertices = data.GetActiveVertexCount();
    const NiColorA* colors = data.GetColors();
    // Extra sets are left out of the vertex, and the format, the stride and the copy loop all use
    // this limited count.
    const unsigned short sets = std::min<unsigned short>(data.GetTextureSets(), MAX_TEXTURE_SETS);
    DWORD fvf = D3DFVF_XYZ;
    if (normals)
        fvf |= D3DFVF_NORMAL;
    if (colors)
        fvf |= D3DFVF_DIFFUSE;
    // The format stores the number of coordinate sets as a small number in its own bit field, not
    // as one flag per set.
    fvf |= static_cast<DWORD>(sets) << D3DFVF_TEXCOUNT_SHIFT;
    // Must equal exactly what the loop appends per vertex. With 12-byte points, normals, colours
    // and two sets of 8-byte coordinates it is 24 + 4 + 16 = 44 bytes.
    const UINT stride =
        static_cast<UINT>(sizeof(NiPoint3) * (normals ? 2 : 1) + (colors ? 4 : 0) + sizeof(NiPoint2) * sets);
    // Clearing keeps the memory of earlier draws, and reserving the full size avoids regrowth
    // while appending. The content is valid only until the next call.
    m_kVertexScratch.clear();
    m_kVertexScratch.reserve(static_cast<size_t>(stride) * vertices);
    for (unsigned short i = 0; i < vertices; ++i) {
        // The order of the appends is fixed by the device's vertex format. Swapping two of them
        // would make it read one attribute as another, without any error.
        AppendBytes(m_kVertexScratch, &positions[i], sizeof(NiPoint3));
        if (normals)
            AppendBytes(m_kVertexScratch, &normals[i], sizeof(NiPoint3));
        if (colors) {
            // Four floats are packed into one 32-bit colour, the 4 bytes counted in the stride.
            const D3DCOLOR color = NiD3DPackColor(colors[i].r, colors[i].g, colors[i].b, colors[i].a);
            AppendBytes(m_kVertexScratch, &color, sizeof(color));
        }
        for (unsigned short set = 0; set < sets; ++set)
            AppendBytes(m_kVertexScratch, &data.GetTextureSet(set)[i], sizeof(NiPoint2));
    }
    m_pkD3DDevice9->SetFVF(fvf);
    return stride;
}

// One strip through every vertex, or the connected pairs the flags name.
void NiDX9Renderer::DrawLines(const NiLines& lines, unsigned short vertices, UINT stride) {
    IDirect3DDevice9* device = m_pkD3DDevice9;
    const NiLinesData* linesData = lines.GetLinesData();
    if (!linesData->GetFlags()) {
        // A strip of n vertices has n - 1 segments, so five vertices give four. Fewer than two
        // make no line.
        if (vertices >= 2)
            device->DrawPrimitiveUP(D3DPT_LINESTRIP, vertices - 1u, m_kVertexScratch.data(), stride);
        return;
    }
    m_kIndexScratch.clear();
    // Stops one short of the end, since a flag joins a vertex to its successor and the last has
    // none. With four vertices and flags on 0 and 2, the indices become 0, 1, 2, 3: two separate
    // lines.
    for (unsigned short i = 0; i + 1 < vertices; ++i) {
        if (linesData->IsConnected(i)) {
            m_kIndexScratch.push_back(i);
            m_kIndexScratch.push_back(static_cast<unsigned short>(i + 1));
        }
    }
    // Flags may connect nothing at all, in which case there is no primitive to send.
    if (!m_kIndexScratch.empty()) {
        device->DrawIndexedPrimitiveUP(D3DPT_LINELIST, 0, vertices, static_cast<UINT>(m_kIndexScratch.size() / 2),
                                       m_kIndexScratch.data(), D3DFMT_INDEX16, m_kVertexScratch.data(), stride);
    }
}

// Sends the geometry's own index list when every corner is in range, which avoids a copy.
// Otherwise it builds a list in the index scratch holding only the triangles that fit.
void NiDX9Renderer::DrawTriangles(const NiTriBasedGeom& triangles, unsigned short vertices, UINT stride) {
    const NiTriBasedGeomData* triData = triangles.GetTriData();
    if (!triData)
        return;
    // Every corner is checked against the active vertices: the device reads only what was sent.
    const unsigned short count = triangles.GetActiveTriangleCount();
    // Data of another kind, such as strips, gives null here and goes through the triangle walk
    // below, which yields separate corners.
    const NiTriShapeData* listData = NiDynamicCast(NiTriShapeData, triData);
    const unsigned short* list = listData ? listData->GetTriList() : nullptr;
    bool direct = list != nullptr;
    // Stops at the first index out of range. Only the active triangles are checked, three corners
    // each, as only those are drawn.
    for (unsigned int i = 0; direct && i < 3u * count; ++i)
        direct = list[i] < vertices;
    if (!direct) {
        m_kIndexScratch.clear();
        NiForEachTriangle(*triData, count,
                          [&](unsigned short, unsigned short i0, unsigned short i1, unsigned short i2) {
                              // A triangle with even one corner beyond the active vertices is
                              // dropped whole, which keeps the list in groups of three.
                              if (i0 < vertices && i1 < vertices && i2 < vertices) {
                                  m_kIndexScratch.push_back(i0);
                                  m_kIndexScratch.push_back(i1);
                                  m_kIndexScratch.push_back(i2);
                              }
                              return true;
                          });
        list = m_kIndexScratch.data();
    }
    // The rebuilt list may be shorter than the active count, so its own size decides: nine indices
    // make three triangles.
    const UINT drawn = direct ? count : static_cast<UINT>(m_kIndexScratch.size() / 3);
    if (drawn > 0) {
        m_pkD3DDevice9->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, vertices, drawn, list, D3DFMT_INDEX16,
                                               m_kVertexScratch.data(), stride);
    }
}

// Finds the device texture for an engine texture, creating it if possible. Null means there is
// none to use, and the texture steps then act as if no map or effect were there.
IDirect3DBaseTexture9* NiDX9Renderer::GetD3DTexture(NiTexture* texture) {
    if (!texture)
        return nullptr;
    if (const NiDX9TextureData* data = NiDX9TextureData::FromTexture(texture))
        return data->GetD3DTexture();
    // A texture made from pixel data gets its copy on first request.
    auto* source = NiDynamicCast(NiSourceTexture, texture);
    // Only source textures that hold pixel data can be prepared here. Any other texture without
    // device data ends in null.
    if (source && source->GetSourcePixelData() && PrepareTexture(source)) {
        // Looked up again because the first lookup found nothing and preparing the texture may
        // have attached the data since.
        const NiDX9TextureData* data = NiDX9TextureData::FromTexture(texture);
        return data ? data->GetD3DTexture() : nullptr;
    }
    return nullptr;
}
