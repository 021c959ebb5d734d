// Everything a draw depends on that Set* calls record, kept as Direct3D values. State blocks copy it.
#pragma once

#include "platform/d3d9/d3d9types.h"

class BaseTexture;
class VertexBuffer;
class IndexBuffer;

struct DeviceState {
    DWORD renderStates[D3D9_RENDERSTATE_COUNT];
    DWORD stageStates[D3D9_MAX_TEXTURE_STAGES][D3D9_TEXTURESTAGESTATE_COUNT];
    DWORD samplerStates[D3D9_MAX_TEXTURE_STAGES][D3D9_SAMPLERSTATE_COUNT];
    D3DMATRIX world, view, projection;
    D3DMATRIX textureMatrices[D3D9_MAX_TEXTURE_STAGES];
    D3DVIEWPORT9 viewport;
    RECT scissor;
    D3DMATERIAL9 material;
    D3DLIGHT9 lights[D3D9_MAX_LIGHTS];
    BOOL lightEnabled[D3D9_MAX_LIGHTS];
    // Bindings do not hold references: a resource that goes away unbinds itself.
    BaseTexture* textures[D3D9_MAX_TEXTURE_STAGES];
    DWORD fvf;
    VertexBuffer* stream;
    UINT streamOffset;
    UINT streamStride;
    IndexBuffer* indices;

    // Direct3D's defaults for a render target of the given size.
    void SetDefaults(UINT targetWidth, UINT targetHeight);
    // Forgets bindings to these objects (any may be null).
    void Unbind(const BaseTexture* texture, const VertexBuffer* stream, const IndexBuffer* indices);
};

// Groups of state that a draw re-applies when marked.
enum DirtyBits : uint32_t {
    kDirtyDepth = 1u << 0,
    kDirtyBlend = 1u << 1,
    kDirtyAlphaTest = 1u << 2,
    kDirtyRaster = 1u << 3,  // cull, fill and shade modes
    kDirtyFog = 1u << 4,
    kDirtyStencil = 1u << 5,
    kDirtyLighting = 1u << 6,  // enable, ambient, material sources, specular, normalisation
    kDirtyLights = 1u << 7,
    kDirtyMaterial = 1u << 8,
    kDirtyModelView = 1u << 9,
    kDirtyProjection = 1u << 10,
    kDirtyViewport = 1u << 11,
    kDirtyScissor = 1u << 12,
    kDirtyColorWrite = 1u << 13,
    kDirtyStages = 1u << 14,  // combiners, textures, samplers and coordinates (see the stage mask)
    kDirtyTarget = 1u << 15,
    kDirtyAll = 0xFFFFFFFFu,
};

// The group a render state belongs to (0 for states the device keeps but does not apply).
uint32_t DirtyBitsOfRenderState(DWORD state);
