/*
 * Puts frames into an X11 window through Xlib and turns that window's events into host window
 * events. Create opens a connection per object, registers the object under its host window and
 * gives the host a callback into PostEvents, which drains the connection; the destructor undoes
 * this before closing it. Show and PostEvents share windowWidth_ and windowHeight_, which tell a
 * resize made by Show from one made by the user. Reading, clicking and key presses are free
 * functions over a connection and a window, used by the members and, through OnDisplayWindow, by
 * the static functions that search by title.
 */
#include "platform/d3d9/EglX11Window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/win/HostWindow.h"
#include "platform/win/WinUser.h"

namespace {

// Which X11 window shows which host window, for the test hooks.
struct Registry {
    // Guards windows; Create, the destructor and ForHostWindow hold it while they touch the map.
    std::mutex mutex;
    // The pointers do not own: whoever holds the unique_ptr from Create does, and the destructor
    // takes the entry out.
    std::map<HWND, EglX11Window*> windows;
};

// Allocated once and not deleted, so the map and its mutex still exist for a window that is
// destroyed during program exit.
Registry& Windows() {
    static Registry* registry = new Registry;
    return *registry;
}

// The virtual-key code of an X key symbol; 0 for keys the host window does not report.
uint32_t VirtualKey(KeySym symbol) {
    // Both letter cases give the same code, because virtual keys name keys and not characters:
    // XK_b and XK_B both become 'B'. The ranges rely on the symbols being consecutive, so XK_F5
    // becomes VK_F1 + 4.
    if (symbol >= XK_a && symbol <= XK_z)
        return static_cast<uint32_t>('A' + (symbol - XK_a));
    if (symbol >= XK_A && symbol <= XK_Z)
        return static_cast<uint32_t>('A' + (symbol - XK_A));
    if (symbol >= XK_0 && symbol <= XK_9)
        return static_cast<uint32_t>('0' + (symbol - XK_0));
    if (symbol >= XK_F1 && symbol <= XK_F12)
        return VK_F1 + static_cast<uint32_t>(symbol - XK_F1);
    switch (symbol) {
        case XK_BackSpace:
            return VK_BACK;
        case XK_Tab:
            return VK_TAB;
        // Keys that exist twice fold into one code here, which is why KeySymbolOf can give back
        // just one of each pair.
        case XK_Return:
        case XK_KP_Enter:
            return VK_RETURN;
        case XK_Shift_L:
        case XK_Shift_R:
            return VK_SHIFT;
        case XK_Control_L:
        case XK_Control_R:
            return VK_CONTROL;
        case XK_Escape:
            return VK_ESCAPE;
        case XK_space:
            return VK_SPACE;
        case XK_Left:
            return VK_LEFT;
        case XK_Up:
            return VK_UP;
        case XK_Right:
            return VK_RIGHT;
        case XK_Down:
            return VK_DOWN;
        default:
            return 0;
    }
}

// The X key symbol of a virtual-key code that VirtualKey gives; NoSymbol for others.
KeySym KeySymbolOf(uint32_t virtualKey) {
    // Digits lie below 'A', so one comparison tells the two ranges apart: 'C' gives XK_a + 2,
    // which is XK_c, and '7' gives XK_0 + 7. Letters map to the lower-case symbol, the one a key
    // has without Shift.
    if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9'))
        return virtualKey >= 'A' ? XK_a + (virtualKey - 'A') : XK_0 + (virtualKey - '0');
    if (virtualKey >= VK_F1 && virtualKey < VK_F1 + 12)
        return XK_F1 + (virtualKey - VK_F1);
    // The reverse of the switch in VirtualKey; a key added to one has to be added to the other, or
    // faked presses and reported keys no longer match. For doubled keys it names the left or main
    // one.
    const std::pair<uint32_t, KeySym> table[] = {
        {VK_BACK, XK_BackSpace}, {VK_TAB, XK_Tab},           {VK_RETURN, XK_Return},
        {VK_SHIFT, XK_Shift_L},  {VK_CONTROL, XK_Control_L}, {VK_ESCAPE, XK_Escape},
        {VK_SPACE, XK_space},    {VK_LEFT, XK_Left},         {VK_UP, XK_Up},
        {VK_RIGHT, XK_Right},    {VK_DOWN, XK_Down}};
    for (const auto& [key, symbol] : table) {
        if (key == virtualKey)
            return symbol;
    }
    return NoSymbol;
}

// What the X server holds in a window, as 0xFFRRGGBB rows top to bottom.
bool ReadWindowPixels(Display* display, Window window, std::vector<uint32_t>& argb, int& width, int& height) {
    // Waits until the server has carried out the requests already sent on this connection, such as
    // a frame just put by Show, so that the image includes them.
    XSync(display, False);
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes))
        return false;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned int>(attributes.width),
                              static_cast<unsigned int>(attributes.height), AllPlanes, ZPixmap);
    if (!image)
        return false;
    // The outputs are written from here on, so both failures above leave them as they were.
    width = image->width;
    height = image->height;
    argb.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    // Each channel scaled from wherever the server's visual keeps it.
    const auto channel = [](unsigned long pixel, unsigned long mask) {
        // A mask of 0 has no lowest set bit, and the loop below would not end.
        if (mask == 0)
            return 0u;
        int shift = 0;
        while (!((mask >> shift) & 1))
            ++shift;
        // The largest value the channel can hold. For a mask of 0xF800 the shift is 11 and top is
        // 31, so a channel value of 16 becomes 16 * 255 / 31 = 131 and 31 becomes 255; an 8-bit
        // channel has top 255 and comes out unchanged.
        const unsigned long top = mask >> shift;
        return static_cast<uint32_t>(((pixel & mask) >> shift) * 255 / top);
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            // The alpha byte is set to 0xFF whatever the server holds, so pixels can be compared
            // without regard to unused bits.
            argb[static_cast<size_t>(y) * width + x] = 0xFF000000u | channel(pixel, image->red_mask) << 16 |
                                                       channel(pixel, image->green_mask) << 8 |
                                                       channel(pixel, image->blue_mask);
        }
    // Frees the pixel data together with the image; every channel has been copied into argb by
    // now.
    XDestroyImage(image);
    return true;
}

// The call demands all four outputs, but the answer alone matters here.
bool HasTestExtension(Display* display) {
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    return XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor);
}

// A click of a button at a point of the window, as the user's pointer gives it.
bool ClickWindow(Display* display, Window window, int x, int y, int button) {
    if (!HasTestExtension(display))
        return false;
    int rootX = 0, rootY = 0;
    Window child = 0;
    const int screen = DefaultScreen(display);
    // The test extension moves the pointer in screen coordinates, so the window's point is
    // translated to the root window first. A window at (100, 50) and a point (5, 5) give (105,
    // 55).
    XTranslateCoordinates(display, window, RootWindow(display, screen), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(display, screen, rootX, rootY, 0);
    // Button events carry no position of their own: they happen where the pointer is, so the
    // motion has to come first. The server delivers them to the window it finds at that point.
    XTestFakeButtonEvent(display, static_cast<unsigned int>(button), True, 0);
    XTestFakeButtonEvent(display, static_cast<unsigned int>(button), False, 0);
    XSync(display, False);
    return true;
}

// A key pressed and released in the window, which gets the keyboard's focus first.
bool PressWindowKey(Display* display, Window window, uint32_t virtualKey) {
    const KeySym symbol = KeySymbolOf(virtualKey);
    if (symbol == NoSymbol || !HasTestExtension(display))
        return false;
    // Code 0 means that the keyboard layout has no key for the symbol. All checks come before the
    // focus change, so a refused key leaves the focus where it was.
    const KeyCode code = XKeysymToKeycode(display, symbol);
    if (code == 0)
        return false;
    // Faked keys go to whichever window has the focus, so it must be set before the press.
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XTestFakeKeyEvent(display, code, True, 0);
    XTestFakeKeyEvent(display, code, False, 0);
    // Returns after the server has processed the press and release, so a caller that reads events
    // next can expect them to have been generated.
    XSync(display, False);
    return true;
}

// The top-level window of the title on the display, or 0.
Window FindWindow(Display* display, const char* title) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // Looks at the direct children of the root window. A null title ends here, before strcmp could
    // read it.
    if (!title || !XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return 0;
    Window found = 0;
    // Stops at the first exact match. XQueryTree lists children from bottom to top of the stack,
    // so of two windows with the same title the lower one is taken.
    for (unsigned int i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name) {
            if (std::strcmp(name, title) == 0)
                found = children[i];
            // Xlib allocates each name, so it is freed on every turn, match or not.
            XFree(name);
        }
    }
    if (children)
        XFree(children);
    return found;
}

// Runs the action on the titled window of the display that DISPLAY names, over a connection of its own.
template <class Action>
bool OnDisplayWindow(const char* title, Action action) {
    const char* name = std::getenv("DISPLAY");
    // An empty DISPLAY counts as unset, as in Create.
    Display* display = name && *name ? XOpenDisplay(name) : nullptr;
    if (!display)
        return false;
    const Window window = FindWindow(display, title);
    // The action is skipped when no window has the title, and it runs before the connection it
    // uses is closed. Its result is the function's result.
    const bool done = window && action(display, window);
    XCloseDisplay(display);
    return done;
}

}  // namespace

std::unique_ptr<EglX11Window> EglX11Window::Create(HWND host) {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name)
        return nullptr;
    Display* display = XOpenDisplay(name);
    if (!display)
        return nullptr;
    const int screen = DefaultScreen(display);
    // Show describes its frames as 32-bit pixels with 8 bits per channel, and a window takes
    // images of its own depth alone. A 16-bit display therefore yields null, as if there were no
    // display.
    if (DefaultDepth(display, screen) < 24) {
        XCloseDisplay(display);
        return nullptr;
    }
    RECT client{};
    GetClientRect(host, &client);
    std::unique_ptr<EglX11Window> window(new EglX11Window);
    window->host_ = host;
    window->display_ = display;
    // X refuses windows without area, so an empty client area opens as 1x1. These sizes are also
    // what PostEvents compares the first ConfigureNotify with.
    window->windowWidth_ = static_cast<uint32_t>(std::max<LONG>(client.right - client.left, 1));
    window->windowHeight_ = static_cast<uint32_t>(std::max<LONG>(client.bottom - client.top, 1));
    window->window_ =
        XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, window->windowWidth_, window->windowHeight_, 0,
                            BlackPixel(display, screen), BlackPixel(display, screen));
    // The title is copied once; DisplayHasWindow and the other title functions find the window by
    // it.
    XStoreName(display, window->window_, GetHostWindowTitle(host).c_str());
    // PostEvents can see just what is selected here: StructureNotifyMask brings ConfigureNotify
    // and DestroyNotify, while ClientMessage arrives without a mask. A new case there may need its
    // mask here.
    XSelectInput(
        display, window->window_,
        ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask | KeyReleaseMask | StructureNotifyMask);
    // Closing the window becomes an event of ours instead of the end of the connection.
    Atom deleteAtom = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window->window_, &deleteAtom, 1);
    window->deleteAtom_ = deleteAtom;
    XMapWindow(display, window->window_);
    XFlush(display);
    // The host keeps a raw pointer to the object, so the destructor has to clear the callback
    // before the object is gone.
    SetHostWindowEventSource(
        host, [](void* data) { static_cast<EglX11Window*>(data)->PostEvents(); }, window.get());
    Registry& registry = Windows();
    std::lock_guard lock(registry.mutex);
    // A second window for the same host replaces the first one's entry.
    registry.windows[host] = window.get();
    return window;
}

EglX11Window::~EglX11Window() {
    {
        Registry& registry = Windows();
        std::lock_guard lock(registry.mutex);
        auto it = registry.windows.find(host_);
        // The entry may by now belong to a newer window of the same host; that one must stay
        // registered.
        if (it != registry.windows.end() && it->second == this)
            registry.windows.erase(it);
    }
    // Has to precede XCloseDisplay, because the callback leads to PostEvents, which reads from the
    // connection.
    SetHostWindowEventSource(host_, nullptr, nullptr);
    auto* display = static_cast<Display*>(display_);
    XDestroyWindow(display, window_);
    XCloseDisplay(display);
}

EglX11Window* EglX11Window::ForHostWindow(HWND host) {
    Registry& registry = Windows();
    std::lock_guard lock(registry.mutex);
    auto it = registry.windows.find(host);
    return it == registry.windows.end() ? nullptr : it->second;
}

void EglX11Window::Show(const uint32_t* argb, uint32_t width, uint32_t height) {
    auto* display = static_cast<Display*>(display_);
    // Compares with the last frame and not with the window. If the user drags an 800x600 window to
    // 1000x700 while frames stay 800x600, nothing is resized back; when frames of 1000x700 follow,
    // the window already fits and no request is sent.
    if (width != frameWidth_ || height != frameHeight_) {
        frameWidth_ = width;
        frameHeight_ = height;
        if (width != windowWidth_ || height != windowHeight_) {
            XResizeWindow(display, window_, width, height);
            // Recorded before the server answers, so that PostEvents recognizes the coming
            // ConfigureNotify as our own.
            windowWidth_ = width;
            windowHeight_ = height;
        }
    }
    const int screen = DefaultScreen(display);
    // A stack XImage that is never destroyed only lends the frame to XPutImage, which reads it (and
    // converts into a buffer of its own when the server's layout differs): no copy is needed.
    XImage image{};
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.format = ZPixmap;
    image.data = const_cast<char*>(reinterpret_cast<const char*>(argb));
    // Together with the masks below this describes 0xAARRGGBB values as a little-endian machine
    // stores them: blue in the first byte, alpha in the last.
    image.byte_order = LSBFirst;
    image.bitmap_unit = 32;
    image.bitmap_bit_order = LSBFirst;
    image.bitmap_pad = 32;
    // Must equal the window's depth, which XCreateSimpleWindow took from the root window.
    image.depth = DefaultDepth(display, screen);
    // Rows follow each other without padding: a width of 640 gives 2560 bytes.
    image.bytes_per_line = static_cast<int>(width * 4);
    image.bits_per_pixel = 32;
    image.red_mask = 0xFF0000;
    image.green_mask = 0xFF00;
    image.blue_mask = 0xFF;
    // Fills in the image's function pointers, which XPutImage needs, and fails if the fields
    // contradict each other.
    if (!XInitImage(&image))
        return;
    // Drawn unscaled from the top left corner; a larger window keeps its other pixels, a smaller
    // one cuts the frame.
    XPutImage(display, window_, DefaultGC(display, screen), &image, 0, 0, 0, 0, width, height);
    // XPutImage has no reply, so without a flush the frame could wait in Xlib's output buffer.
    XFlush(display);
}

void EglX11Window::PostEvents() {
    auto* display = static_cast<Display*>(display_);
    // XNextEvent blocks on an empty queue; asking XPending first lets the host call this at any
    // time and return at once. A continue inside the switch goes to the next event without
    // posting.
    while (XPending(display) > 0) {
        XEvent x;
        XNextEvent(display, &x);
        if (x.xany.window != window_)
            continue;
        HostEvent event;
        switch (x.type) {
            case ButtonPress:
            case ButtonRelease:
                // Buttons 4 and 5 are the wheel's notches; only their presses count.
                if (x.xbutton.button == Button4 || x.xbutton.button == Button5) {
                    if (x.type != ButtonPress)
                        continue;
                    event.type = HostEventType::Wheel;
                    event.wheel = x.xbutton.button == Button4 ? 1 : -1;
                } else if (x.xbutton.button <= Button3) {
                    event.type = x.type == ButtonPress ? HostEventType::MouseDown : HostEventType::MouseUp;
                    event.button = static_cast<int>(x.xbutton.button);
                } else {
                    continue;
                }
                event.x = x.xbutton.x;
                event.y = x.xbutton.y;
                break;
            case MotionNotify:
                event.type = HostEventType::MouseMove;
                event.x = x.xmotion.x;
                event.y = x.xmotion.y;
                break;
            case KeyPress:
            case KeyRelease:
                // Index 0 is the symbol without modifiers, so Shift with a digit key still reports
                // the digit.
                event.key = VirtualKey(XLookupKeysym(&x.xkey, 0));
                if (event.key == 0)
                    continue;
                event.type = x.type == KeyPress ? HostEventType::KeyDown : HostEventType::KeyUp;
                break;
            case ConfigureNotify: {
                const auto width = static_cast<uint32_t>(x.xconfigure.width);
                const auto height = static_cast<uint32_t>(x.xconfigure.height);
                // Sizes we set ourselves are no news to the host window.
                if (width == windowWidth_ && height == windowHeight_)
                    continue;
                windowWidth_ = width;
                windowHeight_ = height;
                event.type = HostEventType::Resize;
                event.width = static_cast<int>(width);
                event.height = static_cast<int>(height);
                break;
            }
            case ClientMessage:
                // Window managers send other messages too; the first data word tells a close
                // request from them.
                if (static_cast<unsigned long>(x.xclient.data.l[0]) != deleteAtom_)
                    continue;
                event.type = HostEventType::Close;
                break;
            case DestroyNotify:
                event.type = HostEventType::Close;
                break;
            default:
                continue;
        }
        PostHostWindowEvent(host_, event);
    }
}

bool EglX11Window::ReadPixels(std::vector<uint32_t>& argb, int& width, int& height) {
    return ReadWindowPixels(static_cast<Display*>(display_), window_, argb, width, height);
}

bool EglX11Window::Click(int x, int y, int button) {
    return ClickWindow(static_cast<Display*>(display_), window_, x, y, button);
}

bool EglX11Window::PressKey(uint32_t virtualKey) {
    return PressWindowKey(static_cast<Display*>(display_), window_, virtualKey);
}

bool EglX11Window::ResizeAsUser(int width, int height) {
    auto* display = static_cast<Display*>(display_);
    // Leaves windowWidth_ and windowHeight_ alone, unlike Show, so the ConfigureNotify that
    // follows looks like the user's and PostEvents posts a Resize.
    XResizeWindow(display, window_, static_cast<unsigned int>(width), static_cast<unsigned int>(height));
    XSync(display, False);
    return true;
}

// Sends the message that PostEvents turns into a Close event. The X11 window itself stays until
// the object is destroyed.
bool EglX11Window::CloseAsUser() {
    auto* display = static_cast<Display*>(display_);
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = window_;
    message.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = static_cast<long>(deleteAtom_);
    message.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server hands the event to the client that created the window,
    // which is this connection.
    const bool sent = XSendEvent(display, window_, False, NoEventMask, &message) != 0;
    XSync(display, False);
    return sent;
}

bool EglX11Window::DisplayHasWindow(const char* title) {
    // Finding the window is the whole test, so the action has nothing left to do.
    return OnDisplayWindow(title, [](Display*, Window) { return true; });
}

bool EglX11Window::ReadDisplayWindowPixels(const char* title, std::vector<uint32_t>& argb, int& width, int& height) {
    return OnDisplayWindow(
        title, [&](Display* display, Window window) { return ReadWindowPixels(display, window, argb, width, height); });
}

bool EglX11Window::ClickDisplayWindow(const char* title, int x, int y, int button) {
    return OnDisplayWindow(title,
                           [&](Display* display, Window window) { return ClickWindow(display, window, x, y, button); });
}

bool EglX11Window::PressDisplayWindowKey(const char* title, uint32_t virtualKey) {
    return OnDisplayWindow(
        title, [&](Display* display, Window window) { return PressWindowKey(display, window, virtualKey); });
}
