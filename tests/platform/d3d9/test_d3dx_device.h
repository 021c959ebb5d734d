// A headless device on a hidden window of the given size, and pixel helpers, for the D3DX tests.
#pragma once

#include "platform/d3d9/D3D9TestHooks.h"
#include "platform/d3d9/d3d9.h"
#include "platform/win/Windows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace d3dxtesting {

// Owns a host window, a Direct3D 9 interface and a device, and gives tests the device's output as
// plain pixels. Construction can stop part way and leave the device null, so a fixture checks
// get() before it goes through operator->. Creation and Reset both take their parameters from
// Params(), which keeps size and formats the same across a reset. Pixels(), MakeTexture and LitBox
// share one layout: row by row from the top, 32 bits a pixel.
class TestDevice {
public:
    TestDevice(UINT width, UINT height) : width_(width), height_(height) {
        window_ = CreateHostWindow("d3dx test", int(width), int(height), false);
        d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
        if (!d3d_)
            return;
        D3DPRESENT_PARAMETERS pp = Params();
        d3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window_, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp,
                           &device_);
    }
    // Goes against the order of creation: the device before its interface, and the window last
    // because the device was created on it.
    ~TestDevice() {
        if (device_)
            device_->Release();
        if (d3d_)
            d3d_->Release();
        DestroyHostWindow(window_);
    }
    TestDevice(const TestDevice&) = delete;
    TestDevice& operator=(const TestDevice&) = delete;

    IDirect3DDevice9* operator->() const { return device_; }
    IDirect3DDevice9* get() const { return device_; }

    D3DPRESENT_PARAMETERS Params() const {
        D3DPRESENT_PARAMETERS pp = {};
        pp.BackBufferWidth = width_;
        pp.BackBufferHeight = height_;
        pp.BackBufferFormat = D3DFMT_X8R8G8B8;
        pp.BackBufferCount = 1;
        pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
        pp.hDeviceWindow = window_;
        pp.Windowed = TRUE;
        pp.EnableAutoDepthStencil = TRUE;
        pp.AutoDepthStencilFormat = D3DFMT_D24S8;
        return pp;
    }
    HRESULT Reset() {
        // A fresh copy for each call, since the runtime may write to the structure it is handed.
        D3DPRESENT_PARAMETERS pp = Params();
        return device_->Reset(&pp);
    }

    // The back buffer as 0xAARRGGBB rows.
    std::vector<uint32_t> Pixels() const {
        std::vector<uint32_t> pixels;
        UINT w = 0, h = 0;
        EXPECT_TRUE(d3d9test::ReadBackBuffer(device_, pixels, w, h));
        EXPECT_EQ(w, width_);
        EXPECT_EQ(h, height_);
        return pixels;
    }
    UINT Width() const { return width_; }
    UINT Height() const { return height_; }

private:
    UINT width_, height_;
    HWND window_ = nullptr;
    IDirect3D9* d3d_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
};

// A managed A8R8G8B8 texture filled with `texels` (0xAARRGGBB, rows top first).
inline IDirect3DTexture9* MakeTexture(IDirect3DDevice9* device, UINT w, UINT h, const std::vector<uint32_t>& texels) {
    IDirect3DTexture9* texture = nullptr;
    if (FAILED(device->CreateTexture(w, h, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr)))
        return nullptr;
    D3DLOCKED_RECT locked;
    if (SUCCEEDED(texture->LockRect(0, &locked, nullptr, 0))) {
        // Pitch is in bytes and may exceed w * 4. With w = 3 and a pitch of 16, texel (1, 2) is
        // read from index 7 and written to index 9.
        for (UINT y = 0; y < h; ++y)
            for (UINT x = 0; x < w; ++x)
                static_cast<uint32_t*>(locked.pBits)[y * UINT(locked.Pitch) / 4 + x] = texels[y * w + x];
        texture->UnlockRect(0);
    }
    return texture;
}

// The bounding box of the pixels that differ from `background`; empty (right <= left) for none.
inline RECT LitBox(const std::vector<uint32_t>& pixels, UINT width, uint32_t background = 0xFF000000u) {
    // Starts inside out, so that the first differing pixel sets all four sides: (5, 7) gives {5,
    // 7, 6, 8}. With none, right stays 0.
    RECT box = {LONG(width), LONG(pixels.size() / width), 0, 0};
    for (size_t i = 0; i < pixels.size(); ++i) {
        if ((pixels[i] | 0xFF000000u) == (background | 0xFF000000u))
            continue;
        const LONG x = LONG(i % width), y = LONG(i / width);
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x + 1);
        box.bottom = std::max(box.bottom, y + 1);
    }
    return box;
}

}  // namespace d3dxtesting
