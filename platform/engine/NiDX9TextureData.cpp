/*
 * Ties a Direct3D texture to an engine texture and caches the width and height of its top level.
 */
#include "platform/engine/NiDX9TextureData.h"

NiDX9TextureData::~NiDX9TextureData() {
    SetD3DTexture(nullptr);
}

// Gives null for a null texture, and for renderer data that is absent or of another class.
NiDX9TextureData* NiDX9TextureData::FromTexture(const NiTexture* texture) {
    return texture ? dynamic_cast<NiDX9TextureData*>(texture->GetRendererData()) : nullptr;
}

// Takes over the caller's reference: there is no AddRef here, and the reference is released on the
// next set or in the destructor.
void NiDX9TextureData::SetD3DTexture(IDirect3DBaseTexture9* texture) {
    if (m_pkD3DTexture)
        m_pkD3DTexture->Release();
    m_pkD3DTexture = texture;
    // Cleared first, so a failed description or unknown type leaves 0 by 0.
    m_uiWidth = 0;
    m_uiHeight = 0;
    if (!texture)
        return;
    switch (texture->GetType()) {
    case D3DRTYPE_TEXTURE: {
        D3DSURFACE_DESC desc{};
        if (SUCCEEDED(static_cast<IDirect3DTexture9*>(texture)->GetLevelDesc(0, &desc))) {
            m_uiWidth = desc.Width;
            m_uiHeight = desc.Height;
        }
        break;
    }
    case D3DRTYPE_CUBETEXTURE: {
        D3DSURFACE_DESC desc{};
        if (SUCCEEDED(static_cast<IDirect3DCubeTexture9*>(texture)->GetLevelDesc(0, &desc))) {
            m_uiWidth = desc.Width;
            m_uiHeight = desc.Height;
        }
        break;
    }
    case D3DRTYPE_VOLUMETEXTURE: {
        D3DVOLUME_DESC desc{};
        if (SUCCEEDED(static_cast<IDirect3DVolumeTexture9*>(texture)->GetLevelDesc(0, &desc))) {
            m_uiWidth = desc.Width;
            m_uiHeight = desc.Height;
        }
        break;
    }
    default:
        break;
    }
}
