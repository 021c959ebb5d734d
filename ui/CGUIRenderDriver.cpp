/*
 * Creates its Direct3D objects once from the engine renderer's device and then swaps only the
 * state block around a reset, OnLostDevice before it and OnResetDevice after. The vertex buffers
 * are in the managed pool, which Direct3D restores itself. An object that cannot be created is
 * left null.
 */
#include "ui/CGUIRenderDriver.h"

#include "platform/engine/renderer/NiDX9Renderer.h"

namespace Zorui {

namespace {

// Position with rhw takes 16 bytes, the colour 4 and one texture coordinate pair 8.
constexpr DWORD kVertexFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;  // 28 bytes
constexpr UINT kQuadBytes = 600 * 28;
constexpr UINT kLineBytes = 2 * 28;

// Nulling the pointer makes a second release do nothing.
template <typename T>
void ReleaseAndForget(T*& object) {
    if (object)
        object->Release();
    object = nullptr;
}

}  // namespace

CGUIRenderDriver::CGUIRenderDriver() {
    NiDX9Renderer* renderer = NiDX9Renderer::GetRenderer();
    if (!renderer)
        return;
    device_ = renderer->GetD3DDevice();
    if (FAILED(device_->CreateVertexBuffer(kQuadBytes, 0, kVertexFvf, D3DPOOL_MANAGED, &quadVertices_, nullptr)))
        quadVertices_ = nullptr;
    if (FAILED(device_->CreateVertexBuffer(kLineBytes, 0, kVertexFvf, D3DPOOL_MANAGED, &lineVertices_, nullptr)))
        lineVertices_ = nullptr;
    if (FAILED(device_->CreateStateBlock(D3DSBT_ALL, &stateBlock_)))
        stateBlock_ = nullptr;
}

CGUIRenderDriver::~CGUIRenderDriver() {
    ReleaseAndForget(quadVertices_);
    ReleaseAndForget(lineVertices_);
    ReleaseAndForget(stateBlock_);
}

// Direct3D 9 refuses a reset while a state block exists.
void CGUIRenderDriver::OnLostDevice() { ReleaseAndForget(stateBlock_); }

void CGUIRenderDriver::OnResetDevice() {
    if (FAILED(device_->CreateStateBlock(D3DSBT_ALL, &stateBlock_)))
        stateBlock_ = nullptr;
}

}  // namespace Zorui
