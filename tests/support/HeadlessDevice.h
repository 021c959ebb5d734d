#pragma once
// The device that tests and benchmarks draw on: a hidden host window and a Direct3D device over
// it, with the present parameters the renderer itself uses, filled in this one place.

#include "platform/d3d9/d3d9.h"
#include "platform/win/HostWindow.h"

namespace pettest {

// Windowed on the window, a discarded X8R8G8B8 back buffer of width × height (0 × 0: the window's
// client size, filled in by the device), a D24S8 depth buffer, presenting at once.
inline D3DPRESENT_PARAMETERS HeadlessPresentParameters(HWND window, UINT width = 0, UINT height = 0) {
    D3DPRESENT_PARAMETERS params{};
    params.BackBufferWidth = width;
    params.BackBufferHeight = height;
    params.BackBufferFormat = D3DFMT_X8R8G8B8;
    params.BackBufferCount = 1;
    params.SwapEffect = D3DSWAPEFFECT_DISCARD;
    params.hDeviceWindow = window;
    params.Windowed = TRUE;
    params.EnableAutoDepthStencil = TRUE;
    params.AutoDepthStencilFormat = D3DFMT_D24S8;
    params.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    return params;
}

// A hidden window of width × height with a device on it at that size; both go with the object.
class HeadlessDevice {
public:
    HeadlessDevice(const char* title, int width, int height) {
        window_ = CreateHostWindow(title, width, height, false);
        d3d_ = window_ ? Direct3DCreate9(D3D_SDK_VERSION) : nullptr;
        if (!d3d_)
            return;
        params_ = HeadlessPresentParameters(window_, static_cast<UINT>(width), static_cast<UINT>(height));
        if (FAILED(d3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window_, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                      &params_, &device_)))
            device_ = nullptr;
    }
    ~HeadlessDevice() {
        if (device_)
            device_->Release();
        if (d3d_)
            d3d_->Release();
        if (window_)
            DestroyHostWindow(window_);
    }
    HeadlessDevice(const HeadlessDevice&) = delete;
    HeadlessDevice& operator=(const HeadlessDevice&) = delete;

    // Null when the window, the Direct3D object or the device could not be made.
    IDirect3DDevice9* Device() const { return device_; }
    HWND Window() const { return window_; }
    // The parameters the device was made with, as it filled them in.
    const D3DPRESENT_PARAMETERS& Params() const { return params_; }

private:
    HWND window_ = nullptr;
    IDirect3D9* d3d_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
    D3DPRESENT_PARAMETERS params_{};
};

}  // namespace pettest
