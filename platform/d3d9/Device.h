// The device: an OpenGL context, a back buffer in a framebuffer object, the recorded state, and the
// loss and reset cycle of Direct3D 9.
#pragma once

#include "platform/d3d9/D3D9TestHooks.h"
#include "platform/d3d9/DeviceState.h"
#include "platform/d3d9/EglContext.h"
#include "platform/d3d9/GlHeaders.h"
#include "platform/d3d9/GlStreamBuffer.h"
#include "platform/d3d9/d3d9.h"

#include <deque>
#include <memory>
#include <vector>

class Surface;
class StateBlock;
class TextureStorage;
class EglX11Window;

class Device final : public IDirect3DDevice9 {
public:
    // Makes a device on `window`; the caller owns the one reference of *out.
    static HRESULT Create(IDirect3D9* d3d, HWND window, const D3DPRESENT_PARAMETERS& pp, Device** out);

    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT TestCooperativeLevel() override;
    HRESULT Reset(D3DPRESENT_PARAMETERS* pp) override;
    HRESULT Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                    const void* dirtyRegion) override;
    HRESULT GetBackBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface9** surface) override;
    HRESULT GetDirect3D(IDirect3D9** d3d) override;

    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture9** texture, HANDLE* sharedHandle) override;
    HRESULT CreateVolumeTexture(UINT width, UINT height, UINT depth, UINT levels, DWORD usage, D3DFORMAT format,
                                D3DPOOL pool, IDirect3DVolumeTexture9** texture, HANDLE* sharedHandle) override;
    HRESULT CreateCubeTexture(UINT edgeLength, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DCubeTexture9** texture, HANDLE* sharedHandle) override;
    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool, IDirect3DVertexBuffer9** buffer,
                               HANDLE* sharedHandle) override;
    HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool, IDirect3DIndexBuffer9** buffer,
                              HANDLE* sharedHandle) override;
    HRESULT CreateRenderTarget(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multiSample,
                               DWORD multisampleQuality, BOOL lockable, IDirect3DSurface9** surface,
                               HANDLE* sharedHandle) override;
    HRESULT CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multiSample,
                                      DWORD multisampleQuality, BOOL discard, IDirect3DSurface9** surface,
                                      HANDLE* sharedHandle) override;
    HRESULT CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                        IDirect3DSurface9** surface, HANDLE* sharedHandle) override;
    HRESULT GetRenderTargetData(IDirect3DSurface9* renderTarget, IDirect3DSurface9* destSurface) override;
    HRESULT CreateStateBlock(D3DSTATEBLOCKTYPE type, IDirect3DStateBlock9** block) override;

    HRESULT SetRenderTarget(DWORD index, IDirect3DSurface9* surface) override;
    HRESULT GetRenderTarget(DWORD index, IDirect3DSurface9** surface) override;
    HRESULT SetDepthStencilSurface(IDirect3DSurface9* surface) override;
    HRESULT GetDepthStencilSurface(IDirect3DSurface9** surface) override;

    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) override;

    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override;
    HRESULT SetViewport(const D3DVIEWPORT9* viewport) override;
    HRESULT GetViewport(D3DVIEWPORT9* viewport) override;
    HRESULT SetMaterial(const D3DMATERIAL9* material) override;
    HRESULT GetMaterial(D3DMATERIAL9* material) override;
    HRESULT SetLight(DWORD index, const D3DLIGHT9* light) override;
    HRESULT GetLight(DWORD index, D3DLIGHT9* light) override;
    HRESULT LightEnable(DWORD index, BOOL enable) override;
    HRESULT GetLightEnable(DWORD index, BOOL* enable) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
    HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) override;
    HRESULT GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) override;
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
    HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) override;
    HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) override;
    HRESULT GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) override;
    HRESULT SetScissorRect(const RECT* rect) override;
    HRESULT GetScissorRect(RECT* rect) override;

    HRESULT SetFVF(DWORD fvf) override;
    HRESULT GetFVF(DWORD* fvf) override;
    HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offsetInBytes, UINT stride) override;
    HRESULT GetStreamSource(UINT stream, IDirect3DVertexBuffer9** buffer, UINT* offsetInBytes, UINT* stride) override;
    HRESULT SetIndices(IDirect3DIndexBuffer9* buffer) override;
    HRESULT GetIndices(IDirect3DIndexBuffer9** buffer) override;

    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) override;
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertexIndex, UINT minVertexIndex, UINT numVertices,
                                 UINT startIndex, UINT primitiveCount) override;
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices, UINT stride) override;
    HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minVertexIndex, UINT numVertices, UINT primitiveCount,
                                   const void* indices, D3DFORMAT indexFormat, const void* vertices,
                                   UINT stride) override;

    // The presentation parameters in force, sizes and formats filled in.
    const D3DPRESENT_PARAMETERS& Params() const { return params_; }

    // ---- For the device's own resources ----
    void MakeCurrent() { context_->MakeCurrent(); }
    // Resources bind textures to unit 0 while uploading; the next draw binds the stages again.
    void TouchTextureBindings() {
        dirty_ |= kDirtyStages;
        dirtyStages_ = 0xFF;
        staleUnits_ = 0xFF;
    }
    const EglContext& Context() const { return *context_; }
    // Bookkeeping of live resources; `defaultPool` objects must be gone before a Reset succeeds.
    void OnResourceCreated(bool defaultPool);
    void OnResourceDestroyed(bool defaultPool);
    // A resource going away unbinds itself from the device and every state block.
    void Forget(const BaseTexture* texture, const VertexBuffer* buffer, const IndexBuffer* indices);
    void ForgetSurface(const Surface* surface);
    void AddStateBlock(StateBlock* block) { stateBlocks_.push_back(block); }
    void RemoveStateBlock(StateBlock* block);
    const DeviceState& State() const { return state_; }
    // Replaces the recorded state (a state block's Apply) and marks all of it for the next draw.
    void LoadState(const DeviceState& state);
    // The implicit back buffer or depth surface gained or lost its first outside reference.
    void OnImplicitSurfaceReferenced(int delta) { implicitReferences_ += delta; }
    // Reads a level of a render-target texture through a framebuffer (texture reads of a target
    // may miss rendering still queued for it).
    void ReadTargetPixels(const TextureStorage& storage, UINT face, UINT level, GLenum format, GLenum type, void* out);

    // ---- Test hooks ----
    void HookLose(bool atNextPresent, int lostPolls);
    bool HookIsLost() const { return lost_; }
    void HookScriptResets(const std::vector<HRESULT>& results);
    d3d9test::DeviceCounters HookCounters() const { return counters_; }

private:
    Device() = default;
    ~Device();
    HRESULT Initialize(IDirect3D9* d3d, HWND window, const D3DPRESENT_PARAMETERS& pp);
    HRESULT MakeSwapChain(const D3DPRESENT_PARAMETERS& pp);
    void ResetGlDefaults();

    // Drawing (DeviceDraw.cpp, DeviceApply.cpp).
    HRESULT Draw(D3DPRIMITIVETYPE type, UINT primitiveCount, GLuint buffer, size_t baseOffset, UINT stride,
                 UINT firstVertex, const void* indexOffset, GLenum indexType, INT baseVertex, bool indexed);
    void BindTarget();
    void ApplyState(bool pretransformed, bool hasDiffuse);
    void ApplyStages();
    // Drops from dirty_ the groups whose values are those OpenGL was last given.
    void SkipUnchangedGroups();
    void MarkStale(uint32_t groups) {
        dirty_ |= groups;
        stale_ |= groups;
    }
    void ApplyProjection(bool pretransformed);
    void ApplyModelView(bool pretransformed);
    void ApplyLights();
    void ApplyLighting(bool hasDiffuse);
    void ApplyMaterial();
    void ApplyFog(bool pretransformed);
    void SetVertexArrays(DWORD fvf, GLuint buffer, size_t baseOffset, UINT stride);
    void GetTargetSize(UINT& width, UINT& height) const;

    ULONG refs_ = 1;
    IDirect3D9* d3d_ = nullptr;
    HWND window_ = nullptr;
    D3DPRESENT_PARAMETERS params_{};
    std::unique_ptr<EglContext> context_;
    std::unique_ptr<EglX11Window> x11Window_;

    // Swap chain: the back buffer and the automatic depth buffer, owned here.
    Surface* backBuffer_ = nullptr;
    Surface* autoDepth_ = nullptr;
    int implicitReferences_ = 0;
    Surface* renderTarget_ = nullptr;
    Surface* depthStencil_ = nullptr;
    GLuint framebuffer_ = 0;
    GLuint readFramebuffer_ = 0;
    GLuint whiteTexture_ = 0;
    GLuint samplers_[D3D9_MAX_TEXTURE_STAGES] = {};
    GlStreamBuffer vertexStream_{GL_ARRAY_BUFFER};
    GlStreamBuffer indexStream_{GL_ELEMENT_ARRAY_BUFFER};
    std::vector<uint32_t> presentPixels_;

    DeviceState state_{};
    uint32_t dirty_ = kDirtyAll;
    uint32_t dirtyStages_ = 0xFF;
    uint32_t dirtyBindings_ = 0;  // stages whose texture alone changed, for one of the same kind
    uint32_t dirtySamplers_ = 0xFF;
    int units_ = 1;               // texture units the combiner uses
    GLenum trackedMaterial_ = 0;  // the material colour that vertex colours stand in for
    bool lastPretransformed_ = false;
    bool lastHasDiffuse_ = false;
    // Vertex arrays as last set, so that a draw of the same layout only moves its first vertex.
    DWORD arraysFvf_ = 0xFFFFFFFFu;
    GLuint arraysBuffer_ = 0;
    size_t arraysOffset_ = 0;
    UINT arraysStride_ = 0;
    uint32_t arraysCoordKey_ = 0;
    // What OpenGL was last given, so that a state changed and changed back between two draws (a
    // sprite batch's own states and the caller's, put back at its end) costs no OpenGL calls.
    // Stale groups and units are those whose OpenGL state is unknown or was changed behind the
    // device's back; they are sent whatever their values.
    struct AppliedUnit {
        bool active = false;
        GLenum target = 0;
        GLuint name = 0;
        DWORD factor = 0;
        DWORD states[D3D9_TEXTURESTAGESTATE_COUNT] = {};
        D3DMATRIX matrix{};
        DWORD samplers[D3D9_SAMPLERSTATE_COUNT] = {};
    };
    DWORD appliedRenderStates_[D3D9_RENDERSTATE_COUNT] = {};
    RECT appliedScissor_{};
    uint32_t stale_ = kDirtyAll;
    AppliedUnit appliedUnits_[D3D9_MAX_TEXTURE_STAGES];
    uint32_t staleUnits_ = 0xFF;
    uint32_t staleSamplers_ = 0xFF;
    std::vector<StateBlock*> stateBlocks_;
    bool inScene_ = false;

    // Loss and reset.
    bool lost_ = false;
    bool loseAtNextPresent_ = false;
    int lostPolls_ = 0;
    int pendingLostPolls_ = 0;
    std::deque<HRESULT> scriptedResets_;
    d3d9test::DeviceCounters counters_;
};

// The device behind an interface pointer, null for null.
inline Device* ToDevice(IDirect3DDevice9* device) { return static_cast<Device*>(device); }
