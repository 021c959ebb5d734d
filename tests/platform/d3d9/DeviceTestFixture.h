// A headless device on a small host window, with helpers to draw and read pixels.
#pragma once

#include "platform/d3d9/D3D9TestHooks.h"
#include "platform/d3d9/d3d9.h"
#include "platform/win/Windows.h"
#include "tests/support/HeadlessDevice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

// Pre-transformed, coloured, one texture coordinate: FVF 0x144, 28 bytes.
struct ScreenVertex {
    float x, y, z, rhw;
    D3DCOLOR color;
    float u, v;
};
constexpr DWORD kScreenFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// Untransformed with a normal and a colour.
struct LitVertex {
    float x, y, z;
    float nx, ny, nz;
    D3DCOLOR color;
};
constexpr DWORD kLitFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE;

inline int Channel(uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 255); }

// Each channel of `actual` within `tolerance` of `expected` (alpha ignored unless asked).
inline ::testing::AssertionResult ColorNear(uint32_t actual, uint32_t expected, int tolerance, bool withAlpha = false) {
    for (int shift = 0; shift < (withAlpha ? 32 : 24); shift += 8) {
        if (std::abs(Channel(actual, shift) - Channel(expected, shift)) > tolerance) {
            return ::testing::AssertionFailure() << std::hex << "0x" << actual << " is not near 0x" << expected;
        }
    }
    return ::testing::AssertionSuccess();
}

class DeviceTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 16;
    static constexpr int kHeight = 16;

    void SetUp() override { CreateDevice(kWidth, kHeight); }

    void TearDown() override {
        if (device) {
            EXPECT_EQ(device->Release(), 0u);
        }
        if (d3d)
            d3d->Release();
        if (window)
            DestroyHostWindow(window);
    }

    void CreateDevice(int width, int height) {
        window = CreateHostWindow("device test", width, height, false);
        ASSERT_NE(window, nullptr);
        d3d = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(d3d, nullptr);
        params = pettest::HeadlessPresentParameters(window);
        ASSERT_EQ(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                    &params, &device),
                  D3D_OK);
    }

    // The state 2-D drawing wants: no lighting, no culling, no depth test.
    void Use2D() {
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
        device->SetFVF(kScreenFvf);
    }

    // A screen-space rectangle as a triangle fan; corners are given as Direct3D positions.
    static void Rect(ScreenVertex out[4], float left, float top, float right, float bottom, D3DCOLOR color,
                     float z = 0.f) {
        out[0] = {left, top, z, 1.f, color, 0.f, 0.f};
        out[1] = {right, top, z, 1.f, color, 1.f, 0.f};
        out[2] = {right, bottom, z, 1.f, color, 1.f, 1.f};
        out[3] = {left, bottom, z, 1.f, color, 0.f, 1.f};
    }

    // Fills the pixels [left, right) × [top, bottom), with Direct3D's half-pixel rule.
    void FillPixels(int left, int top, int right, int bottom, D3DCOLOR color, float z = 0.f) {
        ScreenVertex quad[4];
        Rect(quad, left - 0.5f, top - 0.5f, right - 0.5f, bottom - 0.5f, color, z);
        ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(ScreenVertex)), D3D_OK);
    }

    // A managed A8R8G8B8 texture holding `texels`, rows top to bottom.
    IDirect3DTexture9* MakeTexture(UINT width, UINT height, const std::vector<uint32_t>& texels) {
        IDirect3DTexture9* texture = nullptr;
        EXPECT_EQ(device->CreateTexture(width, height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
                  D3D_OK);
        if (!texture)
            return nullptr;
        D3DLOCKED_RECT locked{};
        EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        for (UINT y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
            for (UINT x = 0; x < width; ++x)
                row[x] = texels[y * width + x];
        }
        EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
        return texture;
    }

    std::vector<uint32_t> Frame() {
        std::vector<uint32_t> pixels;
        UINT w = 0, h = 0;
        EXPECT_TRUE(d3d9test::ReadBackBuffer(device, pixels, w, h));
        EXPECT_EQ(pixels.size(), static_cast<size_t>(w) * h);
        return pixels;
    }

    uint32_t Pixel(int x, int y) { return Frame()[static_cast<size_t>(y) * params.BackBufferWidth + x]; }

    HWND window = nullptr;
    IDirect3D9* d3d = nullptr;
    IDirect3DDevice9* device = nullptr;
    D3DPRESENT_PARAMETERS params{};
};
