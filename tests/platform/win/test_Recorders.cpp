#include "platform/win/WinTestHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace {

class DebugOutputTest : public testing::Test {
protected:
    void TearDown() override {
        WinTest::RecordDebugOutput(false);
        WinTest::EchoDebugOutput(false);
        WinTest::ClearRecordedDebugOutput();
        WinTest::ClearRecordedMessageBoxes();
    }
};

TEST_F(DebugOutputTest, RecordsInOrderWhileRecording) {
    OutputDebugStringA("before\n");
    WinTest::RecordDebugOutput(true);
    OutputDebugStringA("m_walkPath.AlreadyPass\n");
    OutputDebugStringA(std::string(1024, 'x').c_str());
    OutputDebugStringA(nullptr);
    EXPECT_EQ(WinTest::RecordedDebugOutput(),
              (std::vector<std::string>{"m_walkPath.AlreadyPass\n", std::string(1024, 'x')}));
    WinTest::ClearRecordedDebugOutput();
    EXPECT_TRUE(WinTest::RecordedDebugOutput().empty());
}

TEST_F(DebugOutputTest, KeepsEveryLineFromEveryThread) {
    WinTest::RecordDebugOutput(true);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 500; ++i)
                OutputDebugStringA((std::to_string(t) + ":" + std::to_string(i)).c_str());
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    std::vector<std::string> lines = WinTest::RecordedDebugOutput();
    ASSERT_EQ(lines.size(), 2000u);
    // Each thread's lines stay in its own order.
    for (int t = 0; t < 4; ++t) {
        std::string prefix = std::to_string(t) + ":";
        int next = 0;
        for (const std::string& line : lines) {
            if (line.rfind(prefix, 0) == 0) {
                EXPECT_EQ(line, prefix + std::to_string(next++));
            }
        }
        EXPECT_EQ(next, 500);
    }
}

TEST_F(DebugOutputTest, EchoesToStandardErrorOnlyWhenSwitchedOn) {
    testing::internal::CaptureStderr();
    OutputDebugStringA("quiet\n");
    WinTest::EchoDebugOutput(true);
    OutputDebugStringA("loud\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "loud\n");
}

TEST_F(DebugOutputTest, MessageBoxesAreRecordedAndNeverBlock) {
    const char* caption = "\xBE\xAF\xB8\xE6";  // GBK text passes through untouched
    HWND owner = CreateHostWindow("owner", 4, 4, false);
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxA(nullptr, "Load tex a.dds failed!!\n", caption, MB_OK), IDOK);
    EXPECT_EQ(MessageBoxA(owner, nullptr, nullptr, MB_OK), IDOK);
    std::string written = testing::internal::GetCapturedStderr();
    EXPECT_NE(written.find("Load tex a.dds failed!!"), std::string::npos);
    EXPECT_NE(written.find(caption), std::string::npos);

    std::vector<WinTest::MessageBoxCall> boxes = WinTest::RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].owner, nullptr);
    EXPECT_EQ(boxes[0].text, "Load tex a.dds failed!!\n");
    EXPECT_EQ(boxes[0].caption, caption);
    EXPECT_EQ(boxes[0].type, MB_OK);
    EXPECT_EQ(boxes[1].owner, owner);
    EXPECT_EQ(boxes[1].text, "");
    EXPECT_EQ(boxes[1].caption, "Error");
    WinTest::ClearRecordedMessageBoxes();
    EXPECT_TRUE(WinTest::RecordedMessageBoxes().empty());
    DestroyHostWindow(owner);
}

}  // namespace
