#include "platform/d3d9/EglX11Window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>

std::unique_ptr<EglX11Window> EglX11Window::Create(const std::string& title) {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name)
        return nullptr;
    Display* display = XOpenDisplay(name);
    if (!display)
        return nullptr;
    const int screen = DefaultScreen(display);
    if (DefaultDepth(display, screen) < 24) {
        XCloseDisplay(display);
        return nullptr;
    }
    std::unique_ptr<EglX11Window> window(new EglX11Window);
    window->display_ = display;
    window->window_ = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 1, 1, 0,
                                          BlackPixel(display, screen), BlackPixel(display, screen));
    XStoreName(display, window->window_, title.c_str());
    XMapWindow(display, window->window_);
    XFlush(display);
    return window;
}

EglX11Window::~EglX11Window() {
    auto* display = static_cast<Display*>(display_);
    XDestroyWindow(display, window_);
    XCloseDisplay(display);
}

void EglX11Window::Show(const uint32_t* argb, uint32_t width, uint32_t height) {
    auto* display = static_cast<Display*>(display_);
    if (width != width_ || height != height_) {
        XResizeWindow(display, window_, width, height);
        width_ = width;
        height_ = height;
    }
    const int screen = DefaultScreen(display);
    // A stack XImage that is never destroyed only lends the frame to XPutImage, which reads it (and
    // converts into a buffer of its own when the server's layout differs): no copy is needed.
    XImage image{};
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.format = ZPixmap;
    image.data = const_cast<char*>(reinterpret_cast<const char*>(argb));
    image.byte_order = LSBFirst;
    image.bitmap_unit = 32;
    image.bitmap_bit_order = LSBFirst;
    image.bitmap_pad = 32;
    image.depth = DefaultDepth(display, screen);
    image.bytes_per_line = static_cast<int>(width * 4);
    image.bits_per_pixel = 32;
    image.red_mask = 0xFF0000;
    image.green_mask = 0xFF00;
    image.blue_mask = 0xFF;
    if (!XInitImage(&image))
        return;
    XPutImage(display, window_, DefaultGC(display, screen), &image, 0, 0, 0, 0, width, height);
    XFlush(display);
}
