// An X11 window that shows presented frames, for host windows that ask to be visible.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class EglX11Window {
public:
    // Null when there is no display (no DISPLAY, or it cannot be opened): frames are then only stored.
    static std::unique_ptr<EglX11Window> Create(const std::string& title);
    ~EglX11Window();
    EglX11Window(const EglX11Window&) = delete;
    EglX11Window& operator=(const EglX11Window&) = delete;

    // Shows a frame of 0xAARRGGBB pixels, rows top to bottom, sizing the window to it.
    void Show(const uint32_t* argb, uint32_t width, uint32_t height);

private:
    EglX11Window() = default;
    void* display_ = nullptr;
    unsigned long window_ = 0;
    uint32_t width_ = 0, height_ = 0;
};
