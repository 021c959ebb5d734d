/*
 * Keeps a Direct3D render-target texture behind an engine texture object that survives device
 * resets. The Direct3D texture sits in the renderer data: losing the device puts null there, and
 * the reset creates a new one of the same size. Creation and reset share CreateD3DTexture, which
 * fails once the renderer has gone and its pointer has been cleared.
 */
#include "platform/engine/renderer/NiRenderedTexture.h"

#include "platform/engine/renderer/NiDX9TextureData.h"

NiImplementRTTI(NiRenderedTexture, NiTexture);

namespace {

// The renderer data of a rendered texture: its render-target texture, replaced around resets.
class NiDX9RenderedTextureData : public NiDX9TextureData {
public:
    explicit NiDX9RenderedTextureData(NiRenderedTexture* texture) : NiDX9TextureData(texture) {}
    // Opens the protected setter to NiRenderedTexture. The caller's reference passes to the data,
    // so the caller must not release it afterwards.
    void Replace(IDirect3DTexture9* texture) { SetD3DTexture(texture); }
};

constexpr unsigned int MAX_RENDERED_TEXTURE_SIZE = 8192;

}  // namespace

NiRenderedTexture::NiRenderedTexture(unsigned int width, unsigned int height, NiDX9Renderer* renderer)
    : m_uiWidth(width), m_uiHeight(height), m_pkRenderer(renderer) {}

NiRenderedTexture* NiRenderedTexture::Create(unsigned int width, unsigned int height, NiDX9Renderer* renderer,
                                             const FormatPrefs& prefs) {
    if (!renderer || !renderer->GetD3DDevice() || width == 0 || height == 0 || width > MAX_RENDERED_TEXTURE_SIZE ||
        height > MAX_RENDERED_TEXTURE_SIZE) {
        return nullptr;
    }
    NiRenderedTexture* texture = new NiRenderedTexture(width, height, renderer);
    if (!texture)
        return nullptr;
    texture->SetFormatPreferences(prefs);
    NiDX9RenderedTextureData* data = new NiDX9RenderedTextureData(texture);
    // The data must be attached before CreateD3DTexture runs, because that method stores the new
    // texture in it and fails without it.
    texture->SetRendererData(data);
    if (!data || !texture->CreateD3DTexture()) {
        delete texture;
        return nullptr;
    }
    renderer->RegisterDeviceObject(texture);
    return texture;
}

NiRenderedTexture::~NiRenderedTexture() {
    if (m_pkRenderer)
        m_pkRenderer->UnregisterDeviceObject(this);
}

IDirect3DTexture9* NiRenderedTexture::GetD3DTexture() const {
    const NiDX9TextureData* data = NiDX9TextureData::FromTexture(this);
    return data ? static_cast<IDirect3DTexture9*>(data->GetD3DTexture()) : nullptr;
}

bool NiRenderedTexture::CreateD3DTexture() {
    // The unchecked cast holds because Create attaches this exact type; attaching other renderer
    // data to a rendered texture would break it.
    auto* data = static_cast<NiDX9RenderedTextureData*>(GetRendererData());
    IDirect3DDevice9* device = m_pkRenderer ? m_pkRenderer->GetD3DDevice() : nullptr;
    IDirect3DTexture9* texture = nullptr;
    // Direct3D 9 allows render targets only in the default pool, which is why the texture has to
    // be remade around resets. It has a single level, the one a render-target group draws into.
    if (!data || !device ||
        FAILED(device->CreateTexture(m_uiWidth, m_uiHeight, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                     &texture, nullptr))) {
        return false;
    }
    data->Replace(texture);
    return true;
}

void NiRenderedTexture::OnDeviceLost() {
    // The reference must be dropped before the device can be reset. A render-target group's
    // surface reference also keeps the texture alive, so the group has to let go as well.
    if (auto* data = static_cast<NiDX9RenderedTextureData*>(GetRendererData()))
        data->Replace(nullptr);
}

bool NiRenderedTexture::OnDeviceReset() { return CreateD3DTexture(); }

void NiRenderedTexture::OnRendererGone() { m_pkRenderer = nullptr; }
