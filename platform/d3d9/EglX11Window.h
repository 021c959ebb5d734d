// An X11 window that shows presented frames, for host windows that ask to be visible, and hands the
// host window the display's events for it (HostWindow.h): mouse, wheel, keys, resizing, closing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/WinTypes.h"

class EglX11Window {
public:
    // Null when there is no display (no DISPLAY, or it cannot be opened): frames are then only stored.
    // The window opens at the host window's client size and feeds the host window's event queue.
    static std::unique_ptr<EglX11Window> Create(HWND host);
    ~EglX11Window();
    EglX11Window(const EglX11Window&) = delete;
    EglX11Window& operator=(const EglX11Window&) = delete;

    // Shows a frame of 0xAARRGGBB pixels, rows top to bottom. A frame of a new size sizes the window
    // to it; a window the user sized keeps its size until the frames follow.
    void Show(const uint32_t* argb, uint32_t width, uint32_t height);

    // The X11 window showing the host window, or null.
    static EglX11Window* ForHostWindow(HWND host);
    // What the X server holds in the window, as 0xFFRRGGBB rows top to bottom.
    bool ReadPixels(std::vector<uint32_t>& argb, int& width, int& height);
    // Input through the X server's test extension, as a user's: a click of a button at a client
    // point, or a key (a virtual-key code) pressed and released. False without the extension.
    bool Click(int x, int y, int button);
    bool PressKey(uint32_t virtualKey);
    // What a window manager does when the user sizes or closes the window.
    bool ResizeAsUser(int width, int height);
    bool CloseAsUser();

    // The same for a top-level window of another program on the display DISPLAY names, found by
    // its title, over a connection of their own.
    static bool DisplayHasWindow(const char* title);
    static bool ReadDisplayWindowPixels(const char* title, std::vector<uint32_t>& argb, int& width, int& height);
    static bool ClickDisplayWindow(const char* title, int x, int y, int button);
    static bool PressDisplayWindowKey(const char* title, uint32_t virtualKey);

private:
    EglX11Window() = default;
    // Posts the events the display holds for this window to the host window.
    void PostEvents();

    HWND host_ = nullptr;
    void* display_ = nullptr;
    unsigned long window_ = 0;
    unsigned long deleteAtom_ = 0;
    uint32_t frameWidth_ = 0, frameHeight_ = 0;    // of the last frame shown
    uint32_t windowWidth_ = 0, windowHeight_ = 0;  // as the server last reported it
};
