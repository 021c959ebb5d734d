// A visible host window on a real X server: the device's frames reach the X window pixel for pixel,
// and what a user does there (clicks, the wheel, keys, sizing, closing) reaches the window's poll.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/d3d9/D3D9TestHooks.h"
#include "platform/d3d9/d3d9.h"
#include "platform/win/HostWindow.h"
#include "platform/win/WinUser.h"
#include "tests/demo/XServer.h"
#include "tests/support/HeadlessDevice.h"

namespace {

struct ColoredVertex {
    float x, y, z, rhw;
    D3DCOLOR color;
};

// Polls until an event of the type arrives, for at most the time given; the events before it are
// skipped.
bool WaitFor(HWND window, HostEventType type, HostEvent& event,
             std::chrono::milliseconds patience = std::chrono::milliseconds(2000)) {
    const auto end = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < end) {
        while (PollHostWindowEvent(window, event)) {
            if (event.type == type)
                return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

class DisplayWindow : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server_.Running()) << "Xvfb did not start";
        window_ = CreateHostWindow("display test", 320, 240, true);
        ASSERT_NE(window_, nullptr);
        d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(d3d_, nullptr);
        params_ = pettest::HeadlessPresentParameters(window_, 320, 240);
        ASSERT_EQ(d3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window_, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                     &params_, &device_),
                  D3D_OK);
    }
    void TearDown() override {
        if (device_)
            device_->Release();
        if (d3d_)
            d3d_->Release();
        EXPECT_FALSE(d3d9test::HasX11Window(window_));
        DestroyHostWindow(window_);
    }

    // A grey frame with a red, a green and a blue triangle and a band of graded colour.
    void DrawFrame(UINT width, UINT height) {
        device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF404040, 1.0f, 0);
        device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
        device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device_->SetRenderState(D3DRS_LIGHTING, FALSE);
        device_->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
        const float w = static_cast<float>(width), h = static_cast<float>(height);
        const ColoredVertex triangles[] = {
            {0.1f * w, 0.1f * h, 0, 1, 0xFFFF0000}, {0.4f * w, 0.1f * h, 0, 1, 0xFFFF0000},
            {0.1f * w, 0.5f * h, 0, 1, 0xFFFF0000}, {0.6f * w, 0.2f * h, 0, 1, 0xFF00FF00},
            {0.9f * w, 0.2f * h, 0, 1, 0xFF00FF00}, {0.75f * w, 0.6f * h, 0, 1, 0xFF00FF00},
            {0.3f * w, 0.6f * h, 0, 1, 0xFF0000FF}, {0.7f * w, 0.9f * h, 0, 1, 0xFF0000FF},
            {0.2f * w, 0.9f * h, 0, 1, 0xFF0000FF}, {0, 0.95f * h, 0, 1, 0xFF000000},
            {w, 0.95f * h, 0, 1, 0xFFFFFFFF},       {0, h, 0, 1, 0xFF000000},
        };
        ASSERT_EQ(device_->BeginScene(), D3D_OK);
        ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 4, triangles, sizeof(ColoredVertex)), D3D_OK);
        ASSERT_EQ(device_->EndScene(), D3D_OK);
    }

    // Draws, presents, and compares the X server's pixels with the device's read-back of the frame.
    void PresentAndCompare(UINT width, UINT height) {
        DrawFrame(width, height);
        std::vector<uint32_t> drawn;
        UINT drawnWidth = 0, drawnHeight = 0;
        ASSERT_TRUE(d3d9test::ReadBackBuffer(device_, drawn, drawnWidth, drawnHeight));
        ASSERT_EQ(drawnWidth, width);
        ASSERT_EQ(drawnHeight, height);
        ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);

        std::vector<uint32_t> shown;
        int shownWidth = 0, shownHeight = 0;
        ASSERT_TRUE(d3d9test::ReadX11WindowPixels(window_, shown, shownWidth, shownHeight));
        ASSERT_EQ(shownWidth, static_cast<int>(width));
        ASSERT_EQ(shownHeight, static_cast<int>(height));
        int differing = 0, colours = 0;
        for (size_t i = 0; i < drawn.size(); ++i) {
            for (int shift = 0; shift < 24; shift += 8) {
                const int a = static_cast<int>((drawn[i] >> shift) & 0xFF),
                          b = static_cast<int>((shown[i] >> shift) & 0xFF);
                if (std::abs(a - b) > 2) {
                    ++differing;
                    break;
                }
            }
            colours += drawn[i] != drawn[0];
        }
        EXPECT_EQ(differing, 0) << "pixels of " << width << " x " << height;
        EXPECT_GT(colours, static_cast<int>(drawn.size() / 10));  // the frame is not one flat colour
    }

    pettest::XServer server_;
    HWND window_ = nullptr;
    IDirect3D9* d3d_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
    D3DPRESENT_PARAMETERS params_{};
};

TEST_F(DisplayWindow, TheXServerShowsTheFrameTheDeviceDrew) {
    ASSERT_TRUE(d3d9test::HasX11Window(window_));
    PresentAndCompare(320, 240);
    // A second frame replaces the first.
    PresentAndCompare(320, 240);
}

TEST_F(DisplayWindow, ClicksTheWheelAndKeysReachThePoll) {
    ASSERT_TRUE(d3d9test::HasX11Window(window_));
    PresentAndCompare(320, 240);
    HostEvent event;
    while (PollHostWindowEvent(window_, event)) {}
    ASSERT_TRUE(d3d9test::ClickX11Window(window_, 100, 60, 1));
    ASSERT_TRUE(WaitFor(window_, HostEventType::MouseDown, event));
    EXPECT_EQ(event.button, 1);
    EXPECT_EQ(event.x, 100);
    EXPECT_EQ(event.y, 60);
    ASSERT_TRUE(WaitFor(window_, HostEventType::MouseUp, event));
    EXPECT_EQ(event.button, 1);

    ASSERT_TRUE(d3d9test::ClickX11Window(window_, 200, 120, 3));
    ASSERT_TRUE(WaitFor(window_, HostEventType::MouseDown, event));
    EXPECT_EQ(event.button, 3);
    EXPECT_EQ(event.x, 200);

    for (const auto& [button, notch] : {std::pair{4, 1}, std::pair{5, -1}}) {
        ASSERT_TRUE(d3d9test::ClickX11Window(window_, 50, 50, button));
        ASSERT_TRUE(WaitFor(window_, HostEventType::Wheel, event));
        EXPECT_EQ(event.wheel, notch);
    }

    for (const uint32_t key : {static_cast<uint32_t>('W'), static_cast<uint32_t>('3'), VK_SPACE, VK_ESCAPE, VK_LEFT}) {
        ASSERT_TRUE(d3d9test::PressX11WindowKey(window_, key));
        ASSERT_TRUE(WaitFor(window_, HostEventType::KeyDown, event));
        EXPECT_EQ(event.key, key);
        ASSERT_TRUE(WaitFor(window_, HostEventType::KeyUp, event));
        EXPECT_EQ(event.key, key);
    }
}

// Sized by the user, the window reports its new size, which becomes its client rectangle; a device
// reset to that size then fills the window again. Closing it is an event too.
TEST_F(DisplayWindow, SizingAndClosingReachThePoll) {
    PresentAndCompare(320, 240);
    ASSERT_TRUE(d3d9test::ResizeX11Window(window_, 400, 300));
    HostEvent event;
    ASSERT_TRUE(WaitFor(window_, HostEventType::Resize, event));
    EXPECT_EQ(event.width, 400);
    EXPECT_EQ(event.height, 300);
    RECT client{};
    ASSERT_TRUE(GetClientRect(window_, &client));
    EXPECT_EQ(client.right - client.left, 400);
    EXPECT_EQ(client.bottom - client.top, 300);

    D3DPRESENT_PARAMETERS resized = pettest::HeadlessPresentParameters(window_, 400, 300);
    ASSERT_EQ(device_->Reset(&resized), D3D_OK);
    PresentAndCompare(400, 300);
    // The new frames' size is the window's already: no resize is reported for it.
    EXPECT_FALSE(WaitFor(window_, HostEventType::Resize, event, std::chrono::milliseconds(300)));

    ASSERT_TRUE(d3d9test::CloseX11Window(window_));
    ASSERT_TRUE(WaitFor(window_, HostEventType::Close, event));
}

}  // namespace
