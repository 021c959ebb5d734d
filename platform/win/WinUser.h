#pragma once
// User services: message boxes and a window's client rectangle.

#include "platform/win/WinTypes.h"

// Shows nothing and never blocks: the box is recorded (WinTestHooks.h) and written to standard
// error. Always IDOK.
PETWIN_API int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// The window's client rectangle (its size is right - left by bottom - top; the origin need not be
// zero). FALSE for an unknown window or a null rect.
PETWIN_API BOOL GetClientRect(HWND window, RECT* rect);
