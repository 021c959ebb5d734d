/*
 * Gives tests control over the device and a view into it: scripted loss and reset results, forced
 * creation failures, a call log and pixel readback. Functions that take a device forward to its
 * Hook methods or read its surfaces. The failure budgets, live-device count and call log belong to
 * the process and share one mutex, while the recording switch is a separate atomic.
 */
#include "platform/d3d9/D3D9TestHooks.h"

#include "platform/d3d9/Device.h"
#include "platform/d3d9/DeviceHooks.h"
#include "platform/d3d9/DeviceSurface.h"
#include "platform/d3d9/DeviceTexture.h"

#include <mutex>

namespace d3d9detail {

std::atomic<bool> g_recording{false};

namespace {
std::mutex g_mutex;
std::vector<d3d9test::RecordedCall> g_calls;
// Indexed by the value of Creation, so a fourth kind would need a larger array.
int g_failures[3] = {0, 0, 0};
int g_liveDevices = 0;
}  // namespace

// Spends one unit of the budget FailNextCreations set: after a count of 2, two calls return true
// and the third returns false.
bool ConsumeCreationFailure(d3d9test::Creation kind) {
    std::lock_guard<std::mutex> lock(g_mutex);
    int& left = g_failures[static_cast<int>(kind)];
    if (left <= 0)
        return false;
    --left;
    return true;
}

void DeviceCreated() {
    std::lock_guard<std::mutex> lock(g_mutex);
    ++g_liveDevices;
}

void DeviceDestroyed() {
    std::lock_guard<std::mutex> lock(g_mutex);
    --g_liveDevices;
}

}  // namespace d3d9detail

namespace d3d9test {

using namespace d3d9detail;

void LoseDeviceAtNextPresent(IDirect3DDevice9* device, int lostPolls) {
    if (device)
        ToDevice(device)->HookLose(true, lostPolls);
}

void LoseDeviceNow(IDirect3DDevice9* device, int lostPolls) {
    if (device)
        ToDevice(device)->HookLose(false, lostPolls);
}

bool IsDeviceLost(IDirect3DDevice9* device) { return device && ToDevice(device)->HookIsLost(); }

void ScriptResetResults(IDirect3DDevice9* device, const std::vector<HRESULT>& results) {
    if (device)
        ToDevice(device)->HookScriptResets(results);
}

// Replaces what is left of the budget instead of adding to it, so a count of 0 cancels pending
// failures.
void FailNextCreations(Creation kind, int count) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_failures[static_cast<int>(kind)] = count;
}

DeviceCounters GetDeviceCounters(IDirect3DDevice9* device) {
    return device ? ToDevice(device)->HookCounters() : DeviceCounters{};
}

int LiveDeviceCount() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_liveDevices;
}

// Earlier entries stay in the log until ClearRecordedCalls empties it.
void StartRecording() { g_recording.store(true); }
void StopRecording() { g_recording.store(false); }
bool IsRecording() { return Recording(); }

// Returns a copy made under the lock, so the caller can walk it while recording goes on.
std::vector<RecordedCall> RecordedCalls() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_calls;
}

void ClearRecordedCalls() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_calls.clear();
}

void RecordCall(RecordedCall call) {
    if (!Recording())
        return;
    std::lock_guard<std::mutex> lock(g_mutex);
    g_calls.push_back(std::move(call));
}

bool ReadBackBuffer(IDirect3DDevice9* device, std::vector<uint32_t>& pixels, UINT& width, UINT& height) {
    if (!device)
        return false;
    IDirect3DSurface9* surface = nullptr;
    if (FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &surface)))
        return false;
    const bool read = ReadSurface(surface, pixels, width, height);
    // GetBackBuffer handed out a reference, which has to be given back whether or not the read
    // worked.
    surface->Release();
    return read;
}

bool ReadSurface(IDirect3DSurface9* surface, std::vector<uint32_t>& pixels, UINT& width, UINT& height) {
    return surface && static_cast<Surface*>(surface)->Read(pixels, width, height);
}

bool ReadTextureLevel(IDirect3DTexture9* texture, UINT level, std::vector<uint32_t>& pixels, UINT& width,
                      UINT& height) {
    BaseTexture* base = ToBaseTexture(texture);
    return base && base->Storage().ReadLevel(0, level, pixels, width, height);
}

}  // namespace d3d9test
