// A headless device on a hidden window of the given size, and pixel helpers, for the D3DX tests.
#pragma once

#include "platform/d3d9/D3D9TestHooks.h"
#include "platform/d3d9/d3d9.h"
#include "platform/win/Windows.h"
#include "tests/support/HeadlessDevice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace d3dxtesting {

class TestDevice {
public:
    TestDevice(UINT width, UINT height)
        : headless_("d3dx test", int(width), int(height)), width_(width), height_(height) {}

    IDirect3DDevice9* operator->() const { return headless_.Device(); }
    IDirect3DDevice9* get() const { return headless_.Device(); }

    HRESULT Reset() {
        D3DPRESENT_PARAMETERS pp = pettest::HeadlessPresentParameters(headless_.Window(), width_, height_);
        return get()->Reset(&pp);
    }

    // The back buffer as 0xAARRGGBB rows.
    std::vector<uint32_t> Pixels() const {
        std::vector<uint32_t> pixels;
        UINT w = 0, h = 0;
        EXPECT_TRUE(d3d9test::ReadBackBuffer(get(), pixels, w, h));
        EXPECT_EQ(w, width_);
        EXPECT_EQ(h, height_);
        return pixels;
    }
    UINT Width() const { return width_; }
    UINT Height() const { return height_; }

private:
    pettest::HeadlessDevice headless_;
    UINT width_, height_;
};

// A managed A8R8G8B8 texture filled with `texels` (0xAARRGGBB, rows top first).
inline IDirect3DTexture9* MakeTexture(IDirect3DDevice9* device, UINT w, UINT h, const std::vector<uint32_t>& texels) {
    IDirect3DTexture9* texture = nullptr;
    if (FAILED(device->CreateTexture(w, h, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr)))
        return nullptr;
    D3DLOCKED_RECT locked;
    if (SUCCEEDED(texture->LockRect(0, &locked, nullptr, 0))) {
        for (UINT y = 0; y < h; ++y)
            for (UINT x = 0; x < w; ++x)
                static_cast<uint32_t*>(locked.pBits)[y * UINT(locked.Pitch) / 4 + x] = texels[y * w + x];
        texture->UnlockRect(0);
    }
    return texture;
}

// The bounding box of the pixels that differ from `background`; empty (right <= left) for none.
inline RECT LitBox(const std::vector<uint32_t>& pixels, UINT width, uint32_t background = 0xFF000000u) {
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
