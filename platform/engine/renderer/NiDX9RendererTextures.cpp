// Renderer copies of source textures, made on the client's thread under the renderer lock.

#include "platform/engine/renderer/NiDX9Renderer.h"

#include "platform/engine/images/NiSourceTexture.h"
#include "platform/engine/renderer/NiDX9SourceTextureData.h"

namespace {

// The renderer that makes source-texture copies: the newest one, until it goes.
NiDX9Renderer* g_pkTextureRenderer = nullptr;

bool PrepareSourceTexture(NiSourceTexture* texture) {
    NiCriticalSectionLock lock(NiDX9Renderer::GetRendererLock());
    if (!g_pkTextureRenderer || !texture)
        return false;
    NiDX9SourceTextureData* data = NiDX9SourceTextureData::Create(texture, g_pkTextureRenderer);
    if (!data)
        return false;
    texture->SetRendererData(data);
    if (texture->GetWidth() == 0 || texture->GetHeight() == 0)
        texture->SetSize(data->GetWidth(), data->GetHeight());
    return true;
}

}  // namespace

void NiDX9Renderer::InstallTexturePreparation() {
    NiCriticalSectionLock lock(GetRendererLock());
    g_pkTextureRenderer = this;
    NiSourceTexture::SetRendererPrepareFunc(&PrepareSourceTexture);
}

void NiDX9Renderer::RemoveTexturePreparation() {
    NiCriticalSectionLock lock(GetRendererLock());
    if (g_pkTextureRenderer != this)
        return;
    g_pkTextureRenderer = nullptr;
    NiSourceTexture::SetRendererPrepareFunc(nullptr);
}

bool NiDX9Renderer::PrepareTexture(NiSourceTexture* texture) { return texture && texture->PrepareForRenderer(); }
