// The test hooks of the X11 window (D3D9TestHooks.h).

#include "platform/d3d9/D3D9TestHooks.h"
#include "platform/d3d9/EglX11Window.h"

namespace d3d9test {

// True once EglX11Window::Create has registered a window for this host window, until that object's
// destructor removes the entry.
bool HasX11Window(HWND window) { return EglX11Window::ForHostWindow(window) != nullptr; }

bool ReadX11WindowPixels(HWND window, std::vector<uint32_t>& pixels, int& width, int& height) {
    EglX11Window* x11 = EglX11Window::ForHostWindow(window);
    // Without an X11 window the result is false and the three outputs keep their old values.
    return x11 && x11->ReadPixels(pixels, width, height);
}

// Button numbers are X's own: 1 to 3 are mouse buttons, 4 and 5 the wheel directions. Other
// numbers are refused before any input is faked.
bool ClickX11Window(HWND window, int x, int y, int button) {
    EglX11Window* x11 = EglX11Window::ForHostWindow(window);
    return x11 && button >= 1 && button <= 5 && x11->Click(x, y, button);
}

bool PressX11WindowKey(HWND window, uint32_t virtualKey) {
    EglX11Window* x11 = EglX11Window::ForHostWindow(window);
    return x11 && x11->PressKey(virtualKey);
}

bool ResizeX11Window(HWND window, int width, int height) {
    EglX11Window* x11 = EglX11Window::ForHostWindow(window);
    // X sizes are unsigned and must not be zero; a height of -1 would become a huge number in
    // ResizeAsUser's cast, so it stops here.
    return x11 && width > 0 && height > 0 && x11->ResizeAsUser(width, height);
}

bool CloseX11Window(HWND window) {
    EglX11Window* x11 = EglX11Window::ForHostWindow(window);
    return x11 && x11->CloseAsUser();
}

bool DisplayHasWindow(const char* title) { return EglX11Window::DisplayHasWindow(title); }

bool ReadDisplayWindowPixels(const char* title, std::vector<uint32_t>& pixels, int& width, int& height) {
    return EglX11Window::ReadDisplayWindowPixels(title, pixels, width, height);
}

bool ClickDisplayWindow(const char* title, int x, int y, int button) {
    // The button is checked first, so a bad number does not even open a connection.
    return button >= 1 && button <= 5 && EglX11Window::ClickDisplayWindow(title, x, y, button);
}

bool PressDisplayWindowKey(const char* title, uint32_t virtualKey) {
    return EglX11Window::PressDisplayWindowKey(title, virtualKey);
}

}  // namespace d3d9test
