/*
 * Fills a state record with its starting values, drops pointers to objects that go away, and maps
 * each render state to the group a draw must re-apply. None of this calls OpenGL or marks anything
 * dirty: the record holds plain Direct3D values, and the device's setters compare against it,
 * store into it and OR the mapped group into their dirty mask. The bound pointers are not counted,
 * so Unbind has to run before a bound object's memory is gone.
 */
#include "platform/d3d9/DeviceState.h"

#include "platform/d3d9/StateValues.h"

namespace {

D3DMATRIX Identity() {
    D3DMATRIX m{};
    m._11 = m._22 = m._33 = m._44 = 1.f;
    return m;
}

}  // namespace

// Writes every field of the record, so it also works on uninitialised memory. Old bindings are
// overwritten without a Release, since they hold no reference.
void DeviceState::SetDefaults(UINT targetWidth, UINT targetHeight) {
    // Zeroing first gives every state not listed below its default of 0, which turns off alpha
    // blending, alpha test, fog, stencil and the scissor test.
    std::memset(renderStates, 0, sizeof renderStates);
    DWORD* rs = renderStates;
    rs[D3DRS_ZENABLE] = D3DZB_TRUE;
    rs[D3DRS_FILLMODE] = D3DFILL_SOLID;
    rs[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
    rs[D3DRS_ZWRITEENABLE] = TRUE;
    rs[D3DRS_LASTPIXEL] = TRUE;
    rs[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    rs[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    rs[D3DRS_CULLMODE] = D3DCULL_CCW;
    rs[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    rs[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    // Render states are DWORDs, so float values travel as their bit patterns: 1.f is stored as
    // 0x3F800000, not as the integer 1.
    rs[D3DRS_FOGSTART] = FloatBits(0.f);
    rs[D3DRS_FOGEND] = FloatBits(1.f);
    rs[D3DRS_FOGDENSITY] = FloatBits(1.f);
    rs[D3DRS_STENCILFAIL] = D3DSTENCILOP_KEEP;
    rs[D3DRS_STENCILZFAIL] = D3DSTENCILOP_KEEP;
    rs[D3DRS_STENCILPASS] = D3DSTENCILOP_KEEP;
    rs[D3DRS_STENCILFUNC] = D3DCMP_ALWAYS;
    rs[D3DRS_STENCILMASK] = 0xFFFFFFFFu;
    rs[D3DRS_STENCILWRITEMASK] = 0xFFFFFFFFu;
    rs[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFFu;
    rs[D3DRS_CLIPPING] = TRUE;
    rs[D3DRS_LIGHTING] = TRUE;
    rs[D3DRS_COLORVERTEX] = TRUE;
    rs[D3DRS_LOCALVIEWER] = TRUE;
    rs[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
    rs[D3DRS_SPECULARMATERIALSOURCE] = D3DMCS_COLOR2;
    rs[D3DRS_AMBIENTMATERIALSOURCE] = D3DMCS_MATERIAL;
    rs[D3DRS_EMISSIVEMATERIALSOURCE] = D3DMCS_MATERIAL;
    rs[D3DRS_POINTSIZE] = FloatBits(1.f);
    rs[D3DRS_MULTISAMPLEANTIALIAS] = TRUE;
    // One bit per channel: red 1, green 2, blue 4 and alpha 8 add up to 0xF, so all four are
    // written.
    rs[D3DRS_COLORWRITEENABLE] = 0xF;
    rs[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
    rs[D3DRS_SRCBLENDALPHA] = D3DBLEND_ONE;
    rs[D3DRS_DESTBLENDALPHA] = D3DBLEND_ZERO;
    rs[D3DRS_BLENDOPALPHA] = D3DBLENDOP_ADD;

    std::memset(stageStates, 0, sizeof stageStates);
    for (DWORD stage = 0; stage < D3D9_MAX_TEXTURE_STAGES; ++stage) {
        DWORD* ts = stageStates[stage];
        // Only stage 0 starts active. The first D3DTOP_DISABLE ends the cascade, so by default
        // stage 1 stops it.
        ts[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        ts[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        ts[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        ts[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        ts[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        ts[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        // Each stage starts with the coordinate set of its own number: stage 2 reads set 2.
        ts[D3DTSS_TEXCOORDINDEX] = stage;
        ts[D3DTSS_COLORARG0] = D3DTA_CURRENT;
        ts[D3DTSS_ALPHAARG0] = D3DTA_CURRENT;
        ts[D3DTSS_RESULTARG] = D3DTA_CURRENT;

        DWORD* ss = samplerStates[stage];
        // The size is taken from the array row, because sizeof ss would give only the size of a
        // pointer.
        std::memset(ss, 0, sizeof samplerStates[stage]);
        ss[D3DSAMP_ADDRESSU] = D3DTADDRESS_WRAP;
        ss[D3DSAMP_ADDRESSV] = D3DTADDRESS_WRAP;
        ss[D3DSAMP_ADDRESSW] = D3DTADDRESS_WRAP;
        ss[D3DSAMP_MAGFILTER] = D3DTEXF_POINT;
        ss[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
        ss[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
        ss[D3DSAMP_MAXANISOTROPY] = 1;

        textureMatrices[stage] = Identity();
        textures[stage] = nullptr;
    }
    world = view = projection = Identity();
    // The whole target with the full depth range. A 640x480 target gives X 0, Y 0, Width 640,
    // Height 480, MinZ 0 and MaxZ 1, while the scissor's right and bottom become 640 and 480.
    viewport = {0, 0, targetWidth, targetHeight, 0.f, 1.f};
    scissor = {0, 0, static_cast<LONG>(targetWidth), static_cast<LONG>(targetHeight)};
    material = {};
    for (DWORD i = 0; i < D3D9_MAX_LIGHTS; ++i) {
        lights[i] = {};
        lights[i].Type = D3DLIGHT_DIRECTIONAL;
        lights[i].Diffuse = {1.f, 1.f, 1.f, 0.f};
        lights[i].Direction = {0.f, 0.f, 1.f};
        lightEnabled[i] = FALSE;
    }
    fvf = 0;
    stream = nullptr;
    streamOffset = 0;
    streamStride = 0;
    indices = nullptr;
}

// Compares addresses and never dereferences them, so it can be called with an object that is
// already being destroyed. The null tests make an argument that is not given match nothing. A
// texture may be bound to several stages, so the loop does not stop at the first match. The
// stream's offset and stride stay as they were.
void DeviceState::Unbind(const BaseTexture* texture, const VertexBuffer* buffer, const IndexBuffer* indexBuffer) {
    for (BaseTexture*& bound : textures) {
        if (texture && bound == texture)
            bound = nullptr;
    }
    if (buffer && stream == buffer)
        stream = nullptr;
    if (indexBuffer && indices == indexBuffer)
        indices = nullptr;
}

// SetRenderState ORs the result into the dirty mask. A state that affects a draw but is missing
// here would be stored without the draw being told.
uint32_t DirtyBitsOfRenderState(DWORD state) {
    switch (state) {
        case D3DRS_ZENABLE:
        case D3DRS_ZWRITEENABLE:
        case D3DRS_ZFUNC:
        case D3DRS_DEPTHBIAS:
        case D3DRS_SLOPESCALEDEPTHBIAS:
            return kDirtyDepth;
        case D3DRS_ALPHABLENDENABLE:
        case D3DRS_SRCBLEND:
        case D3DRS_DESTBLEND:
        case D3DRS_BLENDOP:
        case D3DRS_SEPARATEALPHABLENDENABLE:
        case D3DRS_SRCBLENDALPHA:
        case D3DRS_DESTBLENDALPHA:
        case D3DRS_BLENDOPALPHA:
            return kDirtyBlend;
        case D3DRS_ALPHATESTENABLE:
        case D3DRS_ALPHAREF:
        case D3DRS_ALPHAFUNC:
            return kDirtyAlphaTest;
        case D3DRS_FILLMODE:
        case D3DRS_SHADEMODE:
        case D3DRS_CULLMODE:
        case D3DRS_POINTSIZE:
            return kDirtyRaster;
        case D3DRS_FOGENABLE:
        case D3DRS_FOGCOLOR:
        case D3DRS_FOGTABLEMODE:
        case D3DRS_FOGSTART:
        case D3DRS_FOGEND:
        case D3DRS_FOGDENSITY:
        case D3DRS_FOGVERTEXMODE:
        case D3DRS_RANGEFOGENABLE:
            return kDirtyFog;
        case D3DRS_STENCILENABLE:
        case D3DRS_STENCILFAIL:
        case D3DRS_STENCILZFAIL:
        case D3DRS_STENCILPASS:
        case D3DRS_STENCILFUNC:
        case D3DRS_STENCILREF:
        case D3DRS_STENCILMASK:
        case D3DRS_STENCILWRITEMASK:
            return kDirtyStencil;
        case D3DRS_LIGHTING:
        case D3DRS_AMBIENT:
        case D3DRS_COLORVERTEX:
        case D3DRS_LOCALVIEWER:
        case D3DRS_NORMALIZENORMALS:
        case D3DRS_SPECULARENABLE:
        case D3DRS_DIFFUSEMATERIALSOURCE:
        case D3DRS_SPECULARMATERIALSOURCE:
        case D3DRS_AMBIENTMATERIALSOURCE:
        case D3DRS_EMISSIVEMATERIALSOURCE:
            // Two groups, because these states decide both how lighting is computed and where the
            // material colours come from.
            return kDirtyLighting | kDirtyMaterial;
        case D3DRS_COLORWRITEENABLE:
            return kDirtyColorWrite;
        case D3DRS_SCISSORTESTENABLE:
            return kDirtyScissor;
        case D3DRS_TEXTUREFACTOR:
            // This bit says only that some stage changed; SetRenderState must also fill the stage
            // mask for this state.
            return kDirtyStages;
        default:
            // The value is still stored and can be read back. D3DRS_LASTPIXEL and D3DRS_CLIPPING,
            // for example, end up here.
            return 0;
    }
}
