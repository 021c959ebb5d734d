// Test hooks of the Direct3D 9 device: fault injection, counters, a call recorder and pixel
// read-back. Only tests call these; the device itself never does. Hooks inject faults or observe;
// the device still does its real work.
#pragma once

#include "platform/d3d9/d3d9.h"

#include <cstdint>
#include <string>
#include <vector>

namespace d3d9test {

// ---- Device loss and reset ----------------------------------------------------------------------

// The next Present reports D3DERR_DEVICELOST and leaves the device lost. `lostPolls` is how many
// TestCooperativeLevel calls answer D3DERR_DEVICELOST (a reset then fails) before they answer
// D3DERR_DEVICENOTRESET.
void LoseDeviceAtNextPresent(IDirect3DDevice9* device, int lostPolls = 0);
// The device is lost at once.
void LoseDeviceNow(IDirect3DDevice9* device, int lostPolls = 0);
bool IsDeviceLost(IDirect3DDevice9* device);

// Results the next Resets return, one consumed per Reset. A failing result makes that Reset fail
// (the device stays in need of a reset); D3D_OK lets the Reset do its usual checks.
void ScriptResetResults(IDirect3DDevice9* device, const std::vector<HRESULT>& results);
inline void FailNextReset(IDirect3DDevice9* device) { ScriptResetResults(device, {D3DERR_DEVICELOST}); }

// ---- Creation failures (process-wide) -----------------------------------------------------------

enum class Creation {
    Device,        // IDirect3D9::CreateDevice
    Texture,       // CreateTexture, CreateCubeTexture, CreateVolumeTexture without render-target usage
    RenderTarget,  // render-target textures, CreateRenderTarget, CreateDepthStencilSurface
};
// The next `count` creations of that kind fail with D3DERR_OUTOFVIDEOMEMORY (device:
// D3DERR_NOTAVAILABLE).
void FailNextCreations(Creation kind, int count);

// ---- Counters -----------------------------------------------------------------------------------

struct DeviceCounters {
    int resets = 0;           // successful Resets
    int failedResets = 0;     // Resets that returned a failure
    int presents = 0;         // Presents that showed a frame
    int liveDefaultPool = 0;  // default-pool resources and state blocks alive now
    int liveResources = 0;    // every resource alive now, whatever its pool
};
DeviceCounters GetDeviceCounters(IDirect3DDevice9* device);
// Devices alive in the process.
int LiveDeviceCount();

// ---- Call recorder (process-wide, thread-safe; costs one flag test when off) -------------------

struct RecordedCall {
    std::string name;              // the method: "SetRenderState", "SetViewport", "DrawPrimitiveUP", ...
    std::vector<int64_t> args;     // integer arguments in call order (render state and value, ...)
    std::vector<float> values;     // float arguments (viewport depths, matrices)
    std::vector<uint8_t> data;     // vertices of DrawPrimitiveUP, as given
    std::string text;              // text arguments (for recorders that add them)
    const void* object = nullptr;  // the texture, sprite or font concerned
};
void StartRecording();
void StopRecording();  // the log is kept
bool IsRecording();
std::vector<RecordedCall> RecordedCalls();
void ClearRecordedCalls();
// Adds one entry while recording; the D3DX helpers log their own calls through this.
void RecordCall(RecordedCall call);

// ---- Pixel read-back ----------------------------------------------------------------------------
// Pixels are 0xAARRGGBB, rows top to bottom. Each returns false for a null or unsuitable object.

bool ReadBackBuffer(IDirect3DDevice9* device, std::vector<uint32_t>& pixels, UINT& width, UINT& height);
// A render target, the back buffer's surface, an off-screen surface or a texture level's surface.
bool ReadSurface(IDirect3DSurface9* surface, std::vector<uint32_t>& pixels, UINT& width, UINT& height);
// A texture level as the device samples it (DXT decoded, 16-bit formats widened).
bool ReadTextureLevel(IDirect3DTexture9* texture, UINT level, std::vector<uint32_t>& pixels, UINT& width, UINT& height);

// ---- The X11 window of a visible host window, when a display exists -----------------------------
// What a user and a window manager do to the window, through the X server: input through its test
// extension, a new size, a request to close.

bool HasX11Window(HWND window);
// The window's pixels as the X server holds them: 0xFFRRGGBB, rows top to bottom.
bool ReadX11WindowPixels(HWND window, std::vector<uint32_t>& pixels, int& width, int& height);
// A click of button 1 to 3 at a client point; buttons 4 and 5 are the wheel's two directions.
bool ClickX11Window(HWND window, int x, int y, int button);
// A key, by its virtual-key code (WinUser.h), pressed and released.
bool PressX11WindowKey(HWND window, uint32_t virtualKey);
bool ResizeX11Window(HWND window, int width, int height);
bool CloseX11Window(HWND window);

// Another program's top-level window on the display DISPLAY names, found by its title: whether it
// is there, its pixels, a click and a key, as above.
bool DisplayHasWindow(const char* title);
bool ReadDisplayWindowPixels(const char* title, std::vector<uint32_t>& pixels, int& width, int& height);
bool ClickDisplayWindow(const char* title, int x, int y, int button);
bool PressDisplayWindowKey(const char* title, uint32_t virtualKey);

}  // namespace d3d9test
