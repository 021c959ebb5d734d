#pragma once
// User services: message boxes, a window's client rectangle, and the virtual-key codes of the
// host window's key events (HostWindow.h).

#include "platform/win/WinTypes.h"

// Shows nothing and never blocks: the box is recorded (WinTestHooks.h) and written to standard
// error. Always IDOK.
PETWIN_API int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// The window's client rectangle (its size is right - left by bottom - top; the origin need not be
// zero). FALSE for an unknown window or a null rect.
PETWIN_API BOOL GetClientRect(HWND window, RECT* rect);

// Virtual-key codes. Letters and digits are their upper-case ASCII codes ('A' to 'Z', '0' to '9').
constexpr uint32_t VK_BACK = 0x08;
constexpr uint32_t VK_TAB = 0x09;
constexpr uint32_t VK_RETURN = 0x0D;
constexpr uint32_t VK_SHIFT = 0x10;
constexpr uint32_t VK_CONTROL = 0x11;
constexpr uint32_t VK_ESCAPE = 0x1B;
constexpr uint32_t VK_SPACE = 0x20;
constexpr uint32_t VK_LEFT = 0x25;
constexpr uint32_t VK_UP = 0x26;
constexpr uint32_t VK_RIGHT = 0x27;
constexpr uint32_t VK_DOWN = 0x28;
constexpr uint32_t VK_F1 = 0x70;  // VK_F1 + n is the function key n + 1, up to VK_F1 + 11
