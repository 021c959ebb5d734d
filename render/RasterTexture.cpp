/*
 * Creates a texture and a target group on it, then opens and closes that group on the
 * application's renderer. The renderer is looked up afresh on each call, so none is stored.
 * EndRender belongs only after a BeginRender that returned true.
 */
#include "render/RasterTexture.h"

#include "app/core/AppContext.h"

NiImplementRTTI(RasterTexture, NiObject);

namespace {

NiDX9Renderer* ApplicationRenderer() {
    AppContext* context = AppContext::Get();
    return context ? context->GetRenderer() : nullptr;
}

}  // namespace

RasterTexture::RasterTexture(uint32_t width, uint32_t height) {
    NiDX9Renderer* renderer = ApplicationRenderer();
    // 32-bit colour, smooth alpha and no mipmaps.
    const NiTexture::FormatPrefs prefs(NiTexture::FormatPrefs::TRUE_COLOR_32, NiTexture::FormatPrefs::SMOOTH,
                                       NiTexture::FormatPrefs::NO);
    texture_ = NiRenderedTexture::Create(width, height, renderer, prefs);
    if (texture_)
        targetGroup_ = NiRenderTargetGroup::Create(texture_, renderer);
}

RasterTexture::~RasterTexture() {
    // The group goes first because it was built on the texture.
    targetGroup_ = nullptr;
    texture_ = nullptr;
}

bool RasterTexture::BeginRender() {
    // A texture the renderer refused has no group to begin.
    if (!texture_ || !targetGroup_)
        return false;
    // The smart pointer keeps the renderer alive for the length of the call.
    const NiDX9RendererPtr renderer = ApplicationRenderer();
    return renderer && renderer->BeginUsingRenderTargetGroup(targetGroup_, NiDX9Renderer::CLEAR_ALL);
}

void RasterTexture::EndRender(ICamera*) {
    if (!texture_ || !targetGroup_)
        return;
    if (const NiDX9RendererPtr renderer = ApplicationRenderer())
        renderer->EndUsingRenderTargetGroup();
}
