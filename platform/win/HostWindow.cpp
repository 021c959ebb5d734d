// Host window records behind HWND.

#include "platform/win/HostWindow.h"
#include "platform/win/WinTestHooks.h"

#include <deque>
#include <memory>
#include <mutex>
#include <unordered_map>

// An HWND is the address of one of these records. The fields are read and written under the
// table's mutex once the record is in the table.
struct HWND__ {
    std::string title;
    bool visible = false;
    RECT client{};
    void* userData = nullptr;
    // Called with userData when the data is replaced by another pointer or the window is
    // destroyed; null when there is nothing to call.
    void (*releaseUserData)(void*) = nullptr;
    bool hasFrame = false;
    int frameWidth = 0;
    int frameHeight = 0;
    std::vector<uint32_t> frame;
    std::deque<HostEvent> events;
    void (*eventSource)(void*) = nullptr;
    void* eventSourceData = nullptr;
    bool displayLost = false;
};

namespace {

struct WindowTable {
    std::mutex mutex;
    // Owns the records. Each key is the address of the record it maps to, so a handle is live
    // exactly while it is found here.
    std::unordered_map<HWND, std::unique_ptr<HWND__>> windows;
};

WindowTable& Table() {
    static WindowTable* table = new WindowTable;
    return *table;
}

// The live record behind a handle, or null; call with the table locked.
HWND__* Find(WindowTable& table, HWND window) {
    // The handle serves only as a key and is not followed, so a null handle simply finds nothing.
    // The returned pointer holds only while the lock is held, as DestroyHostWindow may free the
    // record afterwards.
    auto it = table.windows.find(window);
    return it == table.windows.end() ? nullptr : it->second.get();
}

}  // namespace

HWND CreateHostWindow(const char* title, int width, int height, bool visible) {
    if (width < 0 || height < 0)
        return nullptr;
    auto record = std::make_unique<HWND__>();
    record->title = title ? title : "";
    record->visible = visible;
    record->client = {0, 0, width, height};
    // Taken before the record is moved into the table; moving the unique_ptr leaves the record at
    // the same address.
    HWND window = record.get();
    WindowTable& table = Table();
    std::lock_guard lock(table.mutex);
    table.windows[window] = std::move(record);
    return window;
}

void DestroyHostWindow(HWND window) {
    // Declared outside the locked block so that the record outlives it and is freed only after the
    // release has run. By then the handle is out of the table, so a release that looks this window
    // up finds nothing.
    std::unique_ptr<HWND__> record;
    {
        WindowTable& table = Table();
        std::lock_guard lock(table.mutex);
        auto it = table.windows.find(window);
        if (it == table.windows.end())
            return;
        record = std::move(it->second);
        table.windows.erase(it);
    }
    // Outside the lock: the release may well ask about other windows.
    if (record->releaseUserData)
        record->releaseUserData(record->userData);
}

bool IsHostWindowVisible(HWND window) {
    WindowTable& table = Table();
    std::lock_guard lock(table.mutex);
    HWND__* record = Find(table, window);
    return record && record->visible;
}

std::string GetHostWindowTitle(HWND window) {
    WindowTable& table = Table();
    std::lock_guard lock(table.mutex);
    HWND__* record = Find(table, window);
    return record ? record->title : std::string();
}

bool SetHostWindowUserData(HWND window, void* data, void (*release)(void*)) {
    // The old data and its release are carried out of the locked block, because the mutex is not
    // recursive and a release that called back into these functions would deadlock.
    void* oldData = nullptr;
    void (*oldRelease)(void*) = nullptr;
    {
        WindowTable& table = Table();
        std::lock_guard lock(table.mutex);
        HWND__* record = Find(table, window);
        if (!record)
            return false;
        oldData = record->userData;
        oldRelease = record->releaseUserData;
        record->userData = data;
        record->releaseUserData = release;
    }
    // Setting the same pointer again only swaps the release function; the data stays in use and
    // must not be released.
    if (oldRelease && oldData != data)
        oldRelease(oldData);
    return true;
}

void* GetHostWindowUserData(HWND window) {
    WindowTable& table = Table();
    std::lock_guard lock(table.mutex);
    HWND__* record = Find(table, window);
    return record ? record->userData : nullptr;
}

bool StoreWindowFrame(HWND window, const uint32_t* argb, int width, int height) {
    // Null pixels are accepted only for a frame without any, such as 0 by 600.
    if (width < 0 || height < 0 || (!argb && width > 0 && height > 0))
        return false;
    WindowTable& table = Table();
    std::lock_guard lock(table.mutex);
    HWND__* record = Find(table, window);
    if (!record)
        return false;
    // Widened before multiplying, as a product such as 65536 by 65536 does not fit in an int.
    size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    record->frame.assign(argb, argb + count);
    record->frameWidth = width;
    record->frameHeight = height;
    // Tells a stored frame of no pixels from no frame at all: ReadWindowFrame succeeds for the
    // first and fails for the second.
    record->hasFrame = true;
    return true;
}

bool ReadWindowFrame(HWND window, std::vector<uint32_t>& argb, int& width, int& height) {
    WindowTable& table = Table();
    std::lock_guard lock(table.mutex);
    HWND__* record = Find(table, window);
    if (!record || !record->hasFrame)
        return false;
    argb = record->frame;
    width = record->frameWidth;
    height = record->frameHeight;
    return true;
}

bool PollHostWindowEvent(HWND window, HostEvent& event) {
    WindowTable& table = Table();
    // Works in two locked steps with the source called between them. The source runs on each poll,
    // even when events are already waiting, so what it posts joins the end of the queue.
    void (*source)(void*) = nullptr;
    void* data = nullptr;
    {
        std::lock_guard lock(table.mutex);
        HWND__* record = Find(table, window);
        if (!record)
            return false;
        source = record->eventSource;
        data = record->eventSourceData;
    }
    // Outside the lock: the source posts through PostHostWindowEvent.
    if (source)
        source(data);
    std::lock_guard lock(table.mutex);
    // Looked up again, since the source may have destroyed the window while the lock was free.
    HWND__* record = Find(table, window);
    if (!record || record->events.empty())
        return false;
    event = record->events.front();
    record->events.pop_front();
    return true;
}

bool PostHostWindowEvent(HWND window, const HostEvent& event) {
    if (event.type == HostEventType::Resize && (event.width < 0 || event.height < 0))
        return false;
    WindowTable& table = Table();
    std::lock_guard lock(table.mutex);
    HWND__* record = Find(table, window);
    if (!record)
        return false;
    // The client area changes when the event is posted, not when it is polled. After a resize to
    // 800 by 600, GetClientRect reports the new size while the event still waits in the queue.
    if (event.type == HostEventType::Resize)
        record->client = {0, 0, event.width, event.height};
    record->events.push_back(event);
    return true;
}

bool SetHostWindowEventSource(HWND window, void (*source)(void* data), void* data) {
    WindowTable& table = Table();
    std::lock_guard lock(table.mutex);
    HWND__* record = Find(table, window);
    if (!record)
        return false;
    // The data is not owned: nothing here releases it, so it must stay valid while the source is
    // set. A null source turns polling back to the queue alone.
    record->eventSource = source;
    record->eventSourceData = source ? data : nullptr;
    return true;
}

bool SetHostWindowDisplayLost(HWND window, bool lost) {
    WindowTable& table = Table();
    std::lock_guard lock(table.mutex);
    HWND__* record = Find(table, window);
    if (!record)
        return false;
    record->displayLost = lost;
    return true;
}

bool IsHostWindowDisplayLost(HWND window) {
    WindowTable& table = Table();
    std::lock_guard lock(table.mutex);
    HWND__* record = Find(table, window);
    // An unknown window counts as not lost.
    return record && record->displayLost;
}

BOOL GetClientRect(HWND window, RECT* rect) {
    if (!rect)
        return FALSE;
    WindowTable& table = Table();
    std::lock_guard lock(table.mutex);
    HWND__* record = Find(table, window);
    // On failure the caller's rectangle is left untouched.
    if (!record)
        return FALSE;
    *rect = record->client;
    return TRUE;
}

namespace WinTest {

bool SetWindowClientRect(HWND window, const RECT& rect) {
    // Reversed edges are refused, but an empty rectangle is allowed. Unlike a posted Resize, this
    // queues no event and keeps the given left and top instead of starting at zero.
    if (rect.right < rect.left || rect.bottom < rect.top)
        return false;
    WindowTable& table = Table();
    std::lock_guard lock(table.mutex);
    HWND__* record = Find(table, window);
    if (!record)
        return false;
    record->client = rect;
    return true;
}

}  // namespace WinTest
