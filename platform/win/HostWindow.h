#pragma once
// Host windows behind HWND. A window here is a record: a title, a client rectangle, whether it is to
// be shown, and the last frame presented to it. The device layer draws the frames, and shows them in
// a window of the host's display when the window is visible and a display exists; nothing here talks
// to a display.

#include "platform/win/WinTypes.h"

#include <cstdint>
#include <string>
#include <vector>

// A window whose client rectangle is {0, 0, width, height}. Null for a negative size.
PETWIN_API HWND CreateHostWindow(const char* title, int width, int height, bool visible);
// Forgets the window, first handing its user data to the release function given with it. An
// unknown window is ignored.
PETWIN_API void DestroyHostWindow(HWND window);

PETWIN_API bool IsHostWindowVisible(HWND window);
// The title given at creation; empty for an unknown window.
PETWIN_API std::string GetHostWindowTitle(HWND window);

// One opaque slot per window for the device layer's own data. release, when not null, is called with
// the data when the window is destroyed or the slot is set again.
PETWIN_API bool SetHostWindowUserData(HWND window, void* data, void (*release)(void*));
PETWIN_API void* GetHostWindowUserData(HWND window);

// Keeps a copy of a presented frame: width * height pixels, 0xAARRGGBB, rows top to bottom. False for
// an unknown window or a negative size.
PETWIN_API bool StoreWindowFrame(HWND window, const uint32_t* argb, int width, int height);
// The last frame stored; false until one was.
PETWIN_API bool ReadWindowFrame(HWND window, std::vector<uint32_t>& argb, int& width, int& height);
