#pragma once
// A texture the renderer draws into: a renderable 32-bit texture with alpha in the device's default
// pool, with no pixels on the CPU side. Its contents are lost with a device reset, after which the
// renderer makes its Direct3D texture again (cleared to nothing in particular).

#include "platform/engine/images/NiTexture.h"
#include "platform/engine/renderer/NiDX9Renderer.h"

class NiRenderedTexture : public NiTexture, public NiDX9DeviceObject {
    NiDeclareRTTI;

public:
    // Null when the renderer refuses: no renderer, a size of 0 or beyond the device's limit, or a
    // failed creation.
    static NiRenderedTexture* Create(unsigned int width, unsigned int height, NiDX9Renderer* renderer,
                                     const FormatPrefs& prefs = FormatPrefs(FormatPrefs::TRUE_COLOR_32,
                                                                            FormatPrefs::SMOOTH, FormatPrefs::NO));
    ~NiRenderedTexture() override;

    unsigned int GetWidth() const override { return m_uiWidth; }
    unsigned int GetHeight() const override { return m_uiHeight; }
    // Null while the device is being reset or after a failed re-creation.
    IDirect3DTexture9* GetD3DTexture() const;
    NiDX9Renderer* GetRenderer() const { return m_pkRenderer; }

    void OnDeviceLost() override;
    bool OnDeviceReset() override;
    void OnRendererGone() override;
    int GetResetPhase() const override { return 2; }

private:
    NiRenderedTexture(unsigned int width, unsigned int height, NiDX9Renderer* renderer);
    bool CreateD3DTexture();

    unsigned int m_uiWidth;
    unsigned int m_uiHeight;
    NiDX9Renderer* m_pkRenderer;
};

NiSmartPointer(NiRenderedTexture);
