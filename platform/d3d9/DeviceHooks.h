// The device's side of the test hooks: the recorder flag and the creation-failure counters.
#pragma once

#include "platform/d3d9/D3D9TestHooks.h"

#include <atomic>

namespace d3d9detail {

extern std::atomic<bool> g_recording;
inline bool Recording() { return g_recording.load(std::memory_order_relaxed); }

// True when a creation of this kind is to fail (consuming one).
bool ConsumeCreationFailure(d3d9test::Creation kind);

void DeviceCreated();
void DeviceDestroyed();

}  // namespace d3d9detail
