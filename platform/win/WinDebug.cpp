// Debug output and message boxes, with their recorders.

#include "platform/win/CallRecorder.h"
#include "platform/win/WinTestHooks.h"

#include <atomic>
#include <cstdio>

namespace {

// Never destroyed: static destructors may still write debug output at process exit.
petwin::CallRecorder<std::string>& DebugTexts() {
    static auto* recorder = new petwin::CallRecorder<std::string>;
    return *recorder;
}

petwin::CallRecorder<WinTest::MessageBoxCall>& MessageBoxes() {
    static auto* recorder = new petwin::CallRecorder<WinTest::MessageBoxCall>(true);
    return *recorder;
}

std::atomic<bool> g_echo{false};

}  // namespace

void OutputDebugStringA(LPCSTR text) {
    if (!text)
        return;
    DebugTexts().Add(text);
    if (g_echo.load())
        std::fputs(text, stderr);
}

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    WinTest::MessageBoxCall call{owner, text ? text : "", caption ? caption : "Error", type};
    std::fprintf(stderr, "[message box] %s: %s\n", call.caption.c_str(), call.text.c_str());
    MessageBoxes().Add(std::move(call));
    return IDOK;
}

namespace WinTest {

void RecordDebugOutput(bool on) { DebugTexts().SetRecording(on); }

std::vector<std::string> RecordedDebugOutput() { return DebugTexts().Calls(); }

void ClearRecordedDebugOutput() { DebugTexts().Clear(); }

void EchoDebugOutput(bool on) { g_echo.store(on); }

std::vector<MessageBoxCall> RecordedMessageBoxes() { return MessageBoxes().Calls(); }

void ClearRecordedMessageBoxes() { MessageBoxes().Clear(); }

}  // namespace WinTest
