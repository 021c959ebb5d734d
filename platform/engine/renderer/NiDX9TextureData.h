#pragma once
// The renderer data of a texture drawn by the DX9 renderer: its Direct3D texture (one counted
// reference, so the data may outlive the renderer) and the size of its first level.

#include "platform/d3d9/d3d9.h"
#include "platform/engine/images/NiTexture.h"

class NiDX9TextureData : public NiTexture::RendererData {
public:
    explicit NiDX9TextureData(NiTexture* texture) : NiTexture::RendererData(texture) {}
    ~NiDX9TextureData() override;

    // Null while the texture has no device copy (a rendered texture during a device reset).
    IDirect3DBaseTexture9* GetD3DTexture() const { return m_pkD3DTexture; }
    // The texture's data as DX9 data, or null when it has none or another renderer's.
    static NiDX9TextureData* FromTexture(const NiTexture* texture);

protected:
    // Takes over the caller's reference (null releases the one held); the size is taken from level 0.
    void SetD3DTexture(IDirect3DBaseTexture9* texture);

    IDirect3DBaseTexture9* m_pkD3DTexture = nullptr;
};
