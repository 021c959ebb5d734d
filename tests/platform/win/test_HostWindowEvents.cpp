// A host window's event queue: what the display side posts, a poll takes in order, asking the
// display side first.

#include <gtest/gtest.h>

#include <vector>

#include "platform/win/HostWindow.h"
#include "platform/win/WinUser.h"

namespace {

HostEvent Event(HostEventType type, int x = 0, int y = 0) {
    HostEvent event;
    event.type = type;
    event.x = x;
    event.y = y;
    return event;
}

// A display side that posts its scripted events at the next poll, one batch per poll.
struct ScriptedDisplay {
    HWND window = nullptr;
    std::vector<std::vector<HostEvent>> batches;
    int polls = 0;

    static void Source(void* data) {
        auto* display = static_cast<ScriptedDisplay*>(data);
        if (display->polls < static_cast<int>(display->batches.size())) {
            for (const HostEvent& event : display->batches[display->polls])
                PostHostWindowEvent(display->window, event);
        }
        ++display->polls;
    }
};

TEST(HostWindowEvents, APollTakesTheEventsInTheOrderTheyCame) {
    HWND window = CreateHostWindow("events", 640, 480, true);
    ASSERT_NE(window, nullptr);
    HostEvent event;
    EXPECT_FALSE(PollHostWindowEvent(window, event));

    HostEvent down = Event(HostEventType::MouseDown, 10, 20);
    down.button = 1;
    HostEvent key = Event(HostEventType::KeyDown);
    key.key = VK_SPACE;
    HostEvent wheel = Event(HostEventType::Wheel, 5, 6);
    wheel.wheel = -1;
    for (const HostEvent& posted : {down, key, wheel})
        ASSERT_TRUE(PostHostWindowEvent(window, posted));

    ASSERT_TRUE(PollHostWindowEvent(window, event));
    EXPECT_EQ(event.type, HostEventType::MouseDown);
    EXPECT_EQ(event.button, 1);
    EXPECT_EQ(event.x, 10);
    EXPECT_EQ(event.y, 20);
    ASSERT_TRUE(PollHostWindowEvent(window, event));
    EXPECT_EQ(event.type, HostEventType::KeyDown);
    EXPECT_EQ(event.key, VK_SPACE);
    ASSERT_TRUE(PollHostWindowEvent(window, event));
    EXPECT_EQ(event.type, HostEventType::Wheel);
    EXPECT_EQ(event.wheel, -1);
    EXPECT_FALSE(PollHostWindowEvent(window, event));
    DestroyHostWindow(window);
}

TEST(HostWindowEvents, AResizeBecomesTheClientRectangle) {
    HWND window = CreateHostWindow("resize", 640, 480, true);
    HostEvent resize = Event(HostEventType::Resize);
    resize.width = 800;
    resize.height = 600;
    ASSERT_TRUE(PostHostWindowEvent(window, resize));
    RECT client{};
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ(client.right, 800);
    EXPECT_EQ(client.bottom, 600);
    resize.width = -1;
    EXPECT_FALSE(PostHostWindowEvent(window, resize));
    HostEvent event;
    ASSERT_TRUE(PollHostWindowEvent(window, event));
    EXPECT_EQ(event.width, 800);
    EXPECT_FALSE(PollHostWindowEvent(window, event));
    DestroyHostWindow(window);
}

TEST(HostWindowEvents, EachPollAsksTheDisplayFirst) {
    HWND window = CreateHostWindow("source", 100, 100, true);
    ScriptedDisplay display;
    display.window = window;
    display.batches = {{Event(HostEventType::MouseMove, 1, 1), Event(HostEventType::MouseMove, 2, 2)},
                       {},
                       {Event(HostEventType::Close)}};
    ASSERT_TRUE(SetHostWindowEventSource(window, &ScriptedDisplay::Source, &display));
    // Posted before the poll, an event waits ahead of what the display brings.
    ASSERT_TRUE(PostHostWindowEvent(window, Event(HostEventType::KeyUp)));

    std::vector<HostEventType> seen;
    HostEvent event;
    for (int poll = 0; poll < 6; ++poll) {
        if (PollHostWindowEvent(window, event))
            seen.push_back(event.type);
    }
    EXPECT_EQ(seen, (std::vector<HostEventType>{HostEventType::KeyUp, HostEventType::MouseMove,
                                                HostEventType::MouseMove, HostEventType::Close}));
    EXPECT_EQ(display.polls, 6);

    ASSERT_TRUE(SetHostWindowEventSource(window, nullptr, &display));
    EXPECT_FALSE(PollHostWindowEvent(window, event));
    EXPECT_EQ(display.polls, 6);
    DestroyHostWindow(window);
    // Gone: nothing to post to or poll.
    EXPECT_FALSE(PostHostWindowEvent(window, Event(HostEventType::Close)));
    EXPECT_FALSE(PollHostWindowEvent(window, event));
    EXPECT_FALSE(SetHostWindowEventSource(window, &ScriptedDisplay::Source, &display));
}

}  // namespace
