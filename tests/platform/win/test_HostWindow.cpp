#include "platform/win/WinTestHooks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(HostWindowTest, HasAClientRectangleThatMayMove) {
    HWND window = CreateHostWindow("pets", 800, 600, false);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(GetHostWindowTitle(window), "pets");
    EXPECT_FALSE(IsHostWindowVisible(window));
    RECT rect{};
    ASSERT_TRUE(GetClientRect(window, &rect));
    EXPECT_TRUE((rect == RECT{0, 0, 800, 600}));

    ASSERT_TRUE(WinTest::SetWindowClientRect(window, {10, 20, 810, 620}));
    ASSERT_TRUE(GetClientRect(window, &rect));
    EXPECT_TRUE((rect == RECT{10, 20, 810, 620}));
    EXPECT_EQ(rect.right - rect.left, 800);
    EXPECT_EQ(rect.bottom - rect.top, 600);
    ASSERT_TRUE(WinTest::SetWindowClientRect(window, {10, 20, 330, 260}));
    ASSERT_TRUE(GetClientRect(window, &rect));
    EXPECT_TRUE((rect == RECT{10, 20, 330, 260}));

    EXPECT_FALSE(WinTest::SetWindowClientRect(window, {10, 20, 5, 620}));
    EXPECT_FALSE(GetClientRect(window, nullptr));
    DestroyHostWindow(window);
    EXPECT_FALSE(GetClientRect(window, &rect));
    EXPECT_FALSE(WinTest::SetWindowClientRect(window, {0, 0, 1, 1}));
    EXPECT_FALSE(GetClientRect(nullptr, &rect));
    DestroyHostWindow(window);  // already gone: ignored
}

TEST(HostWindowTest, RefusesANegativeSize) {
    EXPECT_EQ(CreateHostWindow("bad", -1, 10, false), nullptr);
    EXPECT_EQ(CreateHostWindow("bad", 10, -1, false), nullptr);
    HWND empty = CreateHostWindow(nullptr, 0, 0, true);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(IsHostWindowVisible(empty));
    EXPECT_EQ(GetHostWindowTitle(empty), "");
    DestroyHostWindow(empty);
}

TEST(HostWindowTest, KeepsTheLastPresentedFrame) {
    HWND window = CreateHostWindow("frames", 2, 2, false);
    std::vector<uint32_t> pixels;
    int width = -1, height = -1;
    EXPECT_FALSE(ReadWindowFrame(window, pixels, width, height));

    const uint32_t first[] = {0xFF000000, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    ASSERT_TRUE(StoreWindowFrame(window, first, 2, 2));
    const uint32_t second[] = {1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(StoreWindowFrame(window, second, 3, 2));
    ASSERT_TRUE(ReadWindowFrame(window, pixels, width, height));
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(pixels, std::vector<uint32_t>(second, second + 6));

    EXPECT_FALSE(StoreWindowFrame(window, first, -2, 2));
    EXPECT_FALSE(StoreWindowFrame(window, nullptr, 2, 2));
    DestroyHostWindow(window);
    EXPECT_FALSE(StoreWindowFrame(window, first, 2, 2));
    EXPECT_FALSE(ReadWindowFrame(window, pixels, width, height));
}

int g_released = 0;
void CountRelease(void* data) {
    ++*static_cast<int*>(data);
    ++g_released;
}

TEST(HostWindowTest, ReleasesItsUserDataOnce) {
    HWND window = CreateHostWindow("data", 1, 1, false);
    int firstReleases = 0, secondReleases = 0;
    EXPECT_EQ(GetHostWindowUserData(window), nullptr);
    ASSERT_TRUE(SetHostWindowUserData(window, &firstReleases, CountRelease));
    EXPECT_EQ(GetHostWindowUserData(window), &firstReleases);
    ASSERT_TRUE(SetHostWindowUserData(window, &firstReleases, CountRelease));  // the same data again
    EXPECT_EQ(firstReleases, 0);
    ASSERT_TRUE(SetHostWindowUserData(window, &secondReleases, CountRelease));
    EXPECT_EQ(firstReleases, 1);
    DestroyHostWindow(window);
    EXPECT_EQ(secondReleases, 1);
    EXPECT_EQ(g_released, 2);
    EXPECT_FALSE(SetHostWindowUserData(window, &firstReleases, CountRelease));
    EXPECT_EQ(GetHostWindowUserData(window), nullptr);
}

}  // namespace
