/*
 * Pairs a colour surface with a depth-stencil surface for drawing, and drops and retakes both as
 * the device is lost and reset. Both factories acquire the surfaces first and register the group
 * with the renderer only on success; a reset runs the same acquisition again. Each surface pointer
 * held stands for one reference, so release treats a shared depth-stencil buffer and an owned one
 * alike. The renderer pointer is not counted and is cleared when the renderer goes away.
 */
#include "platform/engine/renderer/NiRenderTargetGroup.h"

NiImplementRTTI(NiRenderTargetGroup, NiObject);

NiRenderTargetGroup::NiRenderTargetGroup(NiDX9Renderer* renderer, bool isDefault)
    : m_pkRenderer(renderer), m_bDefault(isDefault) {}

NiRenderTargetGroup::~NiRenderTargetGroup() {
    // The pointer is null once the renderer has gone. A group whose creation failed also passes
    // here, without having been registered.
    if (m_pkRenderer)
        m_pkRenderer->UnregisterDeviceObject(this);
    ReleaseSurfaces();
}

NiRenderTargetGroup* NiRenderTargetGroup::Create(NiRenderedTexture* texture, NiDX9Renderer* renderer) {
    if (!texture || !renderer || texture->GetRenderer() != renderer)
        return nullptr;
    NiRenderTargetGroup* group = new NiRenderTargetGroup(renderer, false);
    if (!group)
        return nullptr;
    group->m_spTexture = texture;
    if (!group->AcquireSurfaces()) {
        delete group;
        return nullptr;
    }
    renderer->RegisterDeviceObject(group);
    return group;
}

NiRenderTargetGroup* NiRenderTargetGroup::CreateDefault(NiDX9Renderer* renderer) {
    NiRenderTargetGroup* group = new NiRenderTargetGroup(renderer, true);
    if (!group)
        return nullptr;
    if (!group->AcquireSurfaces()) {
        delete group;
        return nullptr;
    }
    renderer->RegisterDeviceObject(group);
    return group;
}

bool NiRenderTargetGroup::AcquireSurfaces() {
    IDirect3DDevice9* device = m_pkRenderer ? m_pkRenderer->GetD3DDevice() : nullptr;
    if (!device)
        return false;
    // Starting from empty keeps a repeated acquisition from overwriting pointers whose references
    // are still held.
    ReleaseSurfaces();

    if (m_bDefault) {
        if (FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &m_pkColorSurface)))
            m_pkColorSurface = nullptr;
    } else {
        IDirect3DTexture9* texture = m_spTexture ? m_spTexture->GetD3DTexture() : nullptr;
        if (!texture || FAILED(texture->GetSurfaceLevel(0, &m_pkColorSurface)))
            m_pkColorSurface = nullptr;
    }
    D3DSURFACE_DESC desc{};
    if (!m_pkColorSurface || FAILED(m_pkColorSurface->GetDesc(&desc))) {
        ReleaseSurfaces();
        return false;
    }
    m_uiWidth = desc.Width;
    m_uiHeight = desc.Height;

    if (m_bDefault) {
        // A missing depth-stencil buffer does not fail the default group; texture groups then find
        // nothing to share and make their own.
        if (FAILED(device->GetDepthStencilSurface(&m_pkDepthStencilSurface)))
            m_pkDepthStencilSurface = nullptr;
        return true;
    }

    // The renderer's depth-stencil buffer serves a group of the same size; any other needs its own.
    NiRenderTargetGroup* defaultGroup = m_pkRenderer->GetDefaultRenderTargetGroup();
    if (defaultGroup && defaultGroup->GetDepthStencilSurface() && defaultGroup->GetWidth() == m_uiWidth &&
        defaultGroup->GetHeight() == m_uiHeight) {
        m_pkDepthStencilSurface = defaultGroup->GetDepthStencilSurface();
        // The getter returns a borrowed pointer. Without this extra reference, ReleaseSurfaces
        // would give up the one that belongs to the default group.
        m_pkDepthStencilSurface->AddRef();
        m_bOwnDepthStencil = false;
        return true;
    }
    if (FAILED(device->CreateDepthStencilSurface(m_uiWidth, m_uiHeight, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0, FALSE,
                                                 &m_pkDepthStencilSurface, nullptr))) {
        // Gives the colour surface back too, so that IsValid() does not report a group that failed
        // halfway.
        ReleaseSurfaces();
        return false;
    }
    m_bOwnDepthStencil = true;
    return true;
}

void NiRenderTargetGroup::ReleaseSurfaces() {
    if (m_pkColorSurface)
        m_pkColorSurface->Release();
    if (m_pkDepthStencilSurface)
        m_pkDepthStencilSurface->Release();
    m_pkColorSurface = nullptr;
    m_pkDepthStencilSurface = nullptr;
    m_uiWidth = 0;
    m_uiHeight = 0;
    m_bOwnDepthStencil = false;
}

// Direct3D 9 cannot reset a device while default-pool surfaces are still referenced, so both must
// go first.
void NiRenderTargetGroup::OnDeviceLost() { ReleaseSurfaces(); }

bool NiRenderTargetGroup::OnDeviceReset() { return AcquireSurfaces(); }

void NiRenderTargetGroup::OnRendererGone() { m_pkRenderer = nullptr; }
