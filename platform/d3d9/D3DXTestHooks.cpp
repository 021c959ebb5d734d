// The D3DX hooks' state, shared by sprites, fonts and the texture creators.

#include "platform/d3d9/D3DXTestHooks.h"

#include "platform/d3d9/D3DXHookState.h"

#include <map>
#include <mutex>

namespace {

std::mutex g_lock;
int g_failures[3] = {0, 0, 0};
std::map<const void*, d3dxtest::LifecycleCounters> g_counters;

}  // namespace

namespace d3dxtest {

void FailNextCreations(Creation kind, int count) {
    std::lock_guard<std::mutex> hold(g_lock);
    g_failures[int(kind)] = count < 0 ? 0 : count;
}

LifecycleCounters GetLifecycleCounters(const void* object) {
    std::lock_guard<std::mutex> hold(g_lock);
    const auto found = g_counters.find(object);
    return found == g_counters.end() ? LifecycleCounters{} : found->second;
}

void ResetLifecycleCounters() {
    std::lock_guard<std::mutex> hold(g_lock);
    g_counters.clear();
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

void D3DXCountCreated(const void* object) {
    std::lock_guard<std::mutex> hold(g_lock);
    g_counters[object] = d3dxtest::LifecycleCounters{};
}

void D3DXCount(const void* object, D3DXLifecycleEvent event) {
    std::lock_guard<std::mutex> hold(g_lock);
    d3dxtest::LifecycleCounters& c = g_counters[object];
    switch (event) {
        case D3DXLifecycleEvent::LostDevice:
            ++c.lostDevice;
            break;
        case D3DXLifecycleEvent::ResetDevice:
            ++c.resetDevice;
            break;
        case D3DXLifecycleEvent::Release:
            ++c.releases;
            break;
        case D3DXLifecycleEvent::Destroyed:
            c.destroyed = true;
            break;
    }
}
