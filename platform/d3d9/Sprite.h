// The D3DX sprite: quads transformed on the CPU into pre-transformed vertices and drawn in runs of
// one texture with DrawIndexedPrimitiveUP, which the device streams through its one buffer.
#pragma once

#include "platform/d3d9/D3D9TestHooks.h"
#include "platform/d3d9/D3DXHookState.h"
#include "platform/d3d9/d3dx9core.h"

#include <atomic>
#include <vector>

class Sprite final : public ID3DXSprite {
public:
    // `recordCalls` is false for the font's own sprite, whose batches are no caller's sprite calls.
    Sprite(IDirect3DDevice9* device, bool recordCalls);

    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetDevice(IDirect3DDevice9** device) override;
    HRESULT SetTransform(const D3DXMATRIX* transform) override;
    HRESULT GetTransform(D3DXMATRIX* transform) override;
    HRESULT Begin(DWORD flags) override;
    HRESULT Draw(IDirect3DTexture9* texture, const RECT* source, const D3DXVECTOR3* center, const D3DXVECTOR3* position,
                 D3DCOLOR color) override;
    HRESULT Flush() override;
    HRESULT End() override;
    HRESULT OnLostDevice() override;
    HRESULT OnResetDevice() override;

    bool IsBegun() const { return begun_; }
    // Queues `source` of a texture whose size the caller knows, with its top-left corner at (x, y)
    // before the transform; the font's glyph path. Nothing is recorded.
    void QueueQuad(IDirect3DTexture9* texture, UINT textureWidth, UINT textureHeight, const RECT& source, float x,
                   float y, D3DCOLOR color);
    // The calls the test hooks count; none for the font's own sprite.
    const D3DXLifecycle& Lifecycle() const { return lifecycle_; }

    // Room for the states a batch sets, saved at Begin.
    static constexpr size_t kSavedRenderStates = 13, kSavedStageStates = 10, kSavedSamplerStates = 5;

private:
    ~Sprite() override;

    struct Vertex {
        float x, y, z, rhw;
        D3DCOLOR color;
        float u, v;
    };
    // The caller's values of the states a batch sets, as Begin found them.
    struct SavedStates {
        DWORD render[kSavedRenderStates];
        DWORD stage[kSavedStageStates];
        DWORD sampler[kSavedSamplerStates];
        // Bindings, each referenced while the batch is open.
        IDirect3DBaseTexture9* texture = nullptr;  // stage 0's
        IDirect3DVertexBuffer9* stream = nullptr;
        IDirect3DIndexBuffer9* indices = nullptr;
        UINT streamOffset = 0, streamStride = 0;
        DWORD fvf = 0;
    };
    // Consecutive quads of one texture, which the run holds a reference on until drawn.
    struct Run {
        IDirect3DTexture9* texture;
        size_t firstQuad;
        size_t quadCount;
    };

    bool Logging() const { return recordCalls_ && d3d9test::IsRecording(); }
    void SaveStates();
    void RestoreStates();
    void ReleaseSaved();
    void SetBatchStates();
    void DrawQueued();
    void Enqueue(IDirect3DTexture9* texture, UINT textureWidth, UINT textureHeight, const RECT& source, float x,
                 float y, float z, D3DCOLOR color);

    std::atomic<ULONG> refs_{1};
    IDirect3DDevice9* device_;
    // A default-pool object, as the sprite's device resources are: a Reset fails until OnLostDevice
    // lets it go, and OnResetDevice makes it again.
    IDirect3DStateBlock9* deviceObject_ = nullptr;
    SavedStates saved_;
    const bool recordCalls_;
    D3DXLifecycle lifecycle_;
    bool begun_ = false;
    DWORD flags_ = 0;
    D3DXMATRIX transform_;
    std::vector<Vertex> vertices_;
    std::vector<Run> runs_;
    // The size of the texture last drawn, so that a run of one texture asks for it once.
    IDirect3DTexture9* sizedTexture_ = nullptr;
    UINT sizedWidth_ = 0, sizedHeight_ = 0;
};
