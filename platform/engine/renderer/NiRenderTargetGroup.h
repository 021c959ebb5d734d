#pragma once
// A render-target group: the colour buffer and the depth-stencil buffer the renderer draws into
// while the group is in use. The default group is the window's back buffer with the device's own
// depth-stencil buffer. A group holds counted references to the device surfaces it uses, so it may
// outlive its renderer; it gives them up around device resets and takes them again after.

#include "platform/d3d9/d3d9.h"
#include "platform/engine/core/NiObject.h"
#include "platform/engine/renderer/NiDX9Renderer.h"
#include "platform/engine/renderer/NiRenderedTexture.h"

class NiRenderTargetGroup : public NiObject, public NiDX9DeviceObject {
    NiDeclareRTTI;

public:
    // A group on the texture's colour buffer. It takes the renderer's default depth-stencil buffer
    // when that has the texture's size and otherwise makes one of its own. Null for a null texture
    // or renderer, or when the buffers cannot be had.
    static NiRenderTargetGroup* Create(NiRenderedTexture* texture, NiDX9Renderer* renderer);
    ~NiRenderTargetGroup() override;

    // Size of the colour buffer, in pixels; 0 while the group holds no surfaces.
    unsigned int GetWidth() const { return m_uiWidth; }
    unsigned int GetHeight() const { return m_uiHeight; }
    // The surfaces drawn into; null while the device is being reset or after a failed re-creation.
    IDirect3DSurface9* GetColorSurface() const { return m_pkColorSurface; }
    IDirect3DSurface9* GetDepthStencilSurface() const { return m_pkDepthStencilSurface; }
    bool IsValid() const { return m_pkColorSurface != nullptr; }
    // Whether the group made a depth-stencil buffer of its own (its size differs from the default's).
    bool HasOwnDepthStencil() const { return m_bOwnDepthStencil; }
    bool IsDefault() const { return m_bDefault; }
    // The texture drawn into; null for the default group.
    NiRenderedTexture* GetTexture() const { return m_spTexture; }
    NiDX9Renderer* GetRenderer() const { return m_pkRenderer; }

    void OnDeviceLost() override;
    bool OnDeviceReset() override;
    void OnRendererGone() override;
    int GetResetPhase() const override { return m_bDefault ? 1 : 0; }

protected:
    friend class NiDX9Renderer;
    NiRenderTargetGroup(NiDX9Renderer* renderer, bool isDefault);
    // The default group of the renderer: its back buffer and the device's depth-stencil buffer.
    static NiRenderTargetGroup* CreateDefault(NiDX9Renderer* renderer);
    // Takes the colour surface (and its size), then a depth-stencil buffer for it.
    bool AcquireSurfaces();
    void ReleaseSurfaces();

    NiDX9Renderer* m_pkRenderer;
    NiRenderedTexturePtr m_spTexture;
    IDirect3DSurface9* m_pkColorSurface = nullptr;
    IDirect3DSurface9* m_pkDepthStencilSurface = nullptr;
    unsigned int m_uiWidth = 0;
    unsigned int m_uiHeight = 0;
    bool m_bOwnDepthStencil = false;
    bool m_bDefault;
};
