#pragma once
// Direct3D resources the UI renderer owns and keeps across device resets: a state block of every
// state, and two managed vertex buffers of pre-transformed, coloured, textured vertices. The UI
// draws through its draw context and D3DX, not with these.

#include "platform/d3d9/d3d9.h"

namespace Zorui {

class CGUIRenderDriver {
public:
    // Takes the engine renderer's device and makes the resources; without a renderer all stay null.
    CGUIRenderDriver();
    virtual ~CGUIRenderDriver();
    CGUIRenderDriver(const CGUIRenderDriver&) = delete;
    CGUIRenderDriver& operator=(const CGUIRenderDriver&) = delete;

    // Before a device reset: the state block is given up.
    void OnLostDevice();
    // After it: a new state block. Only called on a driver that was made with a device.
    void OnResetDevice();

    IDirect3DStateBlock9* GetStateBlock() const { return stateBlock_; }
    IDirect3DVertexBuffer9* GetQuadVertices() const { return quadVertices_; }
    IDirect3DVertexBuffer9* GetLineVertices() const { return lineVertices_; }

private:
    IDirect3DStateBlock9* stateBlock_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
    IDirect3DVertexBuffer9* quadVertices_ = nullptr;  // 600 vertices
    IDirect3DVertexBuffer9* lineVertices_ = nullptr;  // 2 vertices
};

}  // namespace Zorui
