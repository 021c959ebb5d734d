/*
 * Owns one counted reference to a Direct3D texture and remembers the size of its first level.
 * SetD3DTexture takes over the caller's reference without adding one, and null just lets the
 * current texture go.
 */
#include "platform/engine/renderer/NiDX9TextureData.h"

NiDX9TextureData::~NiDX9TextureData() { SetD3DTexture(nullptr); }

NiDX9TextureData* NiDX9TextureData::FromTexture(const NiTexture* texture) {
    // The cast gives null both when there is no renderer data and when it is of another type.
    return texture ? dynamic_cast<NiDX9TextureData*>(texture->GetRendererData()) : nullptr;
}

void NiDX9TextureData::SetD3DTexture(IDirect3DBaseTexture9* texture) {
    if (m_pkD3DTexture)
        m_pkD3DTexture->Release();
    m_pkD3DTexture = texture;
    // Cleared first, so a failed description or an unlisted kind leaves 0 by 0, not the previous
    // texture's size.
    m_uiWidth = 0;
    m_uiHeight = 0;
    if (!texture)
        return;
    // Every kind answers the size of its first level; only the description's type differs.
    const auto keepSize = [this](auto* typed, auto desc) {
        if (SUCCEEDED(typed->GetLevelDesc(0, &desc))) {
            m_uiWidth = desc.Width;
            m_uiHeight = desc.Height;
        }
    };
    switch (texture->GetType()) {
        case D3DRTYPE_TEXTURE:
            keepSize(static_cast<IDirect3DTexture9*>(texture), D3DSURFACE_DESC{});
            break;
        case D3DRTYPE_CUBETEXTURE:
            keepSize(static_cast<IDirect3DCubeTexture9*>(texture), D3DSURFACE_DESC{});
            break;
        case D3DRTYPE_VOLUMETEXTURE:
            keepSize(static_cast<IDirect3DVolumeTexture9*>(texture), D3DVOLUME_DESC{});
            break;
        default:
            break;
    }
}
