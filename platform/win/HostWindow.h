#pragma once
// Host windows behind HWND. A window here is a record: a title, a client rectangle, whether it is to
// be shown, the last frame presented to it, and the queue of its events. The device layer draws the
// frames, and shows them in a window of the host's display when the window is visible and a display
// exists, posting that window's input here; nothing here talks to a display.

#include "platform/win/WinTypes.h"

#include <cstdint>
#include <string>
#include <vector>

// What happens to a window: the mouse's buttons, movement and wheel over its client area, its keys,
// a new client size, and the user's request to close it.
enum class HostEventType { MouseDown, MouseUp, MouseMove, Wheel, KeyDown, KeyUp, Resize, Close };

struct HostEvent {
    HostEventType type = HostEventType::MouseMove;
    int x = 0, y = 0;           // mouse and wheel events: client pixels from the top-left
    int button = 0;             // mouse buttons: 1 left, 2 middle, 3 right
    int wheel = 0;              // wheel: +1 a notch away from the user, -1 towards
    uint32_t key = 0;           // keys: the virtual-key code (WinUser.h)
    int width = 0, height = 0;  // resize: the new client size
};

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

// The window's oldest event, taken from its queue; false when none is waiting (or for an unknown
// window). The display side is asked for what it has first, so a poll loop sees input as it comes.
PETWIN_API bool PollHostWindowEvent(HWND window, HostEvent& event);

// For the display side. Appends an event to the window's queue; a resize also becomes the window's
// client rectangle {0, 0, width, height}. False for an unknown window or a negative size.
PETWIN_API bool PostHostWindowEvent(HWND window, const HostEvent& event);
// The function each poll calls first, with data, to post what the display has for the window; null
// stops it. False for an unknown window.
PETWIN_API bool SetHostWindowEventSource(HWND window, void (*source)(void* data), void* data);

// Whether the window's display is gone (a mode change, a locked screen, another program taking the
// screen): a device presenting to the window is lost while it is, and may be reset once it is back.
// False for an unknown window.
PETWIN_API bool SetHostWindowDisplayLost(HWND window, bool lost);
PETWIN_API bool IsHostWindowDisplayLost(HWND window);
