#pragma once
// An off-screen render target: a 32-bit texture with alpha and a render-target group on it, made
// by IApp::CreateRaster on the application's renderer.

#include <cstdint>

#include "app/core/IRaster.h"
#include "platform/engine/core/NiObject.h"
#include "platform/engine/renderer/NiRenderTargetGroup.h"
#include "platform/engine/renderer/NiRenderedTexture.h"

class RasterTexture : public IRaster, public NiObject {
    NiDeclareRTTI;

public:
    // width x height pixels; the renderer may refuse (a size of 0, beyond the device's limit), and
    // the raster then never opens.
    RasterTexture(uint32_t width, uint32_t height);
    ~RasterTexture() override;

    // Opens the target group, cleared with colour, stencil and depth.
    bool BeginRender() override;
    void EndRender(ICamera* camera) override;
    void ShowStats(bool) override {}

    // Null when the renderer refused.
    NiRenderedTexture* GetTexture() const { return texture_; }
    NiRenderTargetGroup* GetTargetGroup() const { return targetGroup_; }

private:
    NiRenderedTexturePtr texture_;
    NiRenderTargetGroupPtr targetGroup_;
};

NiSmartPointer(RasterTexture);
