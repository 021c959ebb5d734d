// What the D3DX objects report to their test hooks (D3DXTestHooks.h).
#pragma once

#include "platform/d3d9/D3D9TestHooks.h"
#include "platform/d3d9/D3DXTestHooks.h"

#include <atomic>

// True when a test asked this creation to fail; consumes one such request.
bool D3DXCreationShouldFail(d3dxtest::Creation kind);

enum class D3DXLifecycleEvent { LostDevice, ResetDevice, Release };

// The counts a sprite or font keeps of its own lifecycle calls.
class D3DXLifecycle {
public:
    void Count(D3DXLifecycleEvent event);
    d3dxtest::LifecycleCounters Get() const;

private:
    std::atomic<int> lostDevice_{0};
    std::atomic<int> resetDevice_{0};
    std::atomic<int> releases_{0};
};

// One more sprite or font of the kind destroyed.
void D3DXCountDestroyed(d3dxtest::Creation kind);

// Keeps the device calls a sprite or font makes for itself out of the call log, which holds the
// D3DX calls themselves instead, so that a test reads the caller's own device calls unmixed.
class RecorderPause {
public:
    RecorderPause() : paused_(d3d9test::IsRecording()) {
        if (paused_)
            d3d9test::StopRecording();
    }
    ~RecorderPause() {
        if (paused_)
            d3d9test::StartRecording();
    }
    RecorderPause(const RecorderPause&) = delete;
    RecorderPause& operator=(const RecorderPause&) = delete;

private:
    const bool paused_;
};
