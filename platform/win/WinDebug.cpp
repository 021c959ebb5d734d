// Debug output and message boxes, with their recorders.

#include "platform/win/WinTestHooks.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace {

struct DebugRecord {
    std::mutex mutex;
    bool recording = false;
    bool echo = false;
    std::vector<std::string> texts;
    std::vector<WinTest::MessageBoxCall> boxes;
};

DebugRecord& Record()
{
    static DebugRecord* record = new DebugRecord;
    return *record;
}

}  // namespace

void OutputDebugStringA(LPCSTR text)
{
    if (!text)
        return;
    DebugRecord& record = Record();
    std::lock_guard lock(record.mutex);
    if (record.recording)
        record.texts.emplace_back(text);
    if (record.echo)
        std::fputs(text, stderr);
}

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    WinTest::MessageBoxCall call{owner, text ? text : "", caption ? caption : "Error", type};
    DebugRecord& record = Record();
    std::lock_guard lock(record.mutex);
    std::fprintf(stderr, "[message box] %s: %s\n", call.caption.c_str(), call.text.c_str());
    record.boxes.push_back(std::move(call));
    return IDOK;
}

namespace WinTest {

void RecordDebugOutput(bool on)
{
    DebugRecord& record = Record();
    std::lock_guard lock(record.mutex);
    record.recording = on;
}

std::vector<std::string> RecordedDebugOutput()
{
    DebugRecord& record = Record();
    std::lock_guard lock(record.mutex);
    return record.texts;
}

void ClearRecordedDebugOutput()
{
    DebugRecord& record = Record();
    std::lock_guard lock(record.mutex);
    record.texts.clear();
}

void EchoDebugOutput(bool on)
{
    DebugRecord& record = Record();
    std::lock_guard lock(record.mutex);
    record.echo = on;
}

std::vector<MessageBoxCall> RecordedMessageBoxes()
{
    DebugRecord& record = Record();
    std::lock_guard lock(record.mutex);
    return record.boxes;
}

void ClearRecordedMessageBoxes()
{
    DebugRecord& record = Record();
    std::lock_guard lock(record.mutex);
    record.boxes.clear();
}

}  // namespace WinTest
