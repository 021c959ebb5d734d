// The D3DX hooks' state, shared by sprites, fonts and the texture creators.

#include "platform/d3d9/D3DXTestHooks.h"

#include "platform/d3d9/D3DXHookState.h"

#include <map>
#include <mutex>

#include "platform/d3d9/Font.h"
#include "platform/d3d9/Sprite.h"

#include <mutex>

namespace {

// Guards g_failures, which is checked and lowered in one step. g_destroyed is atomic and goes
// without it.
std::mutex g_lock;
// Indexed by int(kind): Sprite 0, Font 1, Texture 2. A new Creation value needs a wider array here
// and in g_destroyed.
int g_failures[3] = {0, 0, 0};
std::atomic<int> g_destroyed[3] = {0, 0, 0};

}  // namespace

namespace d3dxtest {

void FailNextCreations(Creation kind, int count) {
    std::lock_guard<std::mutex> hold(g_lock);
    // The count replaces what was left, so 3 and then 1 leaves 1. A negative count would never
    // meet the zero test in D3DXCreationShouldFail while it counts down, so it becomes 0.
    g_failures[int(kind)] = count < 0 ? 0 : count;
}

// Our creators make every sprite and font there is.
LifecycleCounters GetLifecycleCounters(ID3DXSprite* sprite) {
    return sprite ? static_cast<Sprite*>(sprite)->Lifecycle().Get() : LifecycleCounters{};
}

LifecycleCounters GetLifecycleCounters(ID3DXFont* font) {
    return font ? static_cast<Font*>(font)->Lifecycle().Get() : LifecycleCounters{};
}

int GetDestroyedCount(Creation kind) { return g_destroyed[int(kind)].load(); }

// Clears the process-wide totals alone; the counts inside live sprites and fonts and the pending
// failures stay.
void ResetLifecycleCounters() {
    for (std::atomic<int>& count : g_destroyed)
        count = 0;
}

}  // namespace d3dxtest

bool D3DXCreationShouldFail(d3dxtest::Creation kind) {
    std::lock_guard<std::mutex> hold(g_lock);
    int& left = g_failures[int(kind)];
    if (left == 0)
        return false;
    --left;
    return true;
}

void D3DXLifecycle::Count(D3DXLifecycleEvent event) {
    switch (event) {
        case D3DXLifecycleEvent::LostDevice:
            ++lostDevice_;
            break;
        case D3DXLifecycleEvent::ResetDevice:
            ++resetDevice_;
            break;
        case D3DXLifecycleEvent::Release:
            ++releases_;
            break;
    }
}

// Loads the counters one by one, so a call counted meanwhile may show in the result or not.
d3dxtest::LifecycleCounters D3DXLifecycle::Get() const {
    d3dxtest::LifecycleCounters counters;
    counters.lostDevice = lostDevice_.load();
    counters.resetDevice = resetDevice_.load();
    counters.releases = releases_.load();
    return counters;
}

void D3DXCountDestroyed(d3dxtest::Creation kind) { ++g_destroyed[int(kind)]; }
