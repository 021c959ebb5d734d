/*
 * Keeps the process-wide state behind the renderer's test hooks. The global functions arm, clear
 * or read it, and those in NiDX9RendererHooks spend or add to it from the renderer's side. One
 * mutex guards the counters, scripts and records, while the two on/off flags are atomics read
 * without it. Each consuming function tests and lowers its count under a single lock, so threads
 * racing for one armed fault cannot both get it.
 */
#include "platform/engine/renderer/NiDX9RendererHookState.h"

#include <atomic>
#include <deque>
#include <mutex>

namespace {

std::mutex g_kHookMutex;
unsigned int g_uiCreateFailures = 0;
// One queue per step, indexed by the enum's value, so the size has to grow with
// NiDX9RendererTestStep.
std::deque<bool> g_akStepScripts[3];
NiDX9RendererTestRecreateCounts g_kRecreateCounts;
std::atomic<bool> g_bDrawRecorderOn{false};
std::vector<NiDX9RendererTestDraw> g_kDraws;
unsigned int g_uiTextureFailures = 0;
bool g_bTextureFailuresAlways = false;
unsigned int g_uiD3DTextureRefusals = 0;
std::atomic<bool> g_bNoCurrentRenderer{false};

}  // namespace

void NiDX9RendererTestFailNextCreates(unsigned int count) {
    std::lock_guard<std::mutex> lock(g_kHookMutex);
    g_uiCreateFailures = count;
}

void NiDX9RendererTestScriptStep(NiDX9RendererTestStep step, const std::vector<bool>& results) {
    std::lock_guard<std::mutex> lock(g_kHookMutex);
    // Replaces whatever was left of the step's earlier script instead of adding to it.
    g_akStepScripts[static_cast<int>(step)].assign(results.begin(), results.end());
}

void NiDX9RendererTestClearScripts() {
    std::lock_guard<std::mutex> lock(g_kHookMutex);
    for (std::deque<bool>& script : g_akStepScripts)
        script.clear();
}

NiDX9RendererTestRecreateCounts NiDX9RendererTestGetRecreateCounts() {
    std::lock_guard<std::mutex> lock(g_kHookMutex);
    return g_kRecreateCounts;
}

void NiDX9RendererTestResetRecreateCounts() {
    std::lock_guard<std::mutex> lock(g_kHookMutex);
    g_kRecreateCounts = {};
}

void NiDX9RendererTestStartDrawRecorder() { g_bDrawRecorderOn.store(true, std::memory_order_release); }

void NiDX9RendererTestStopDrawRecorder() { g_bDrawRecorderOn.store(false, std::memory_order_release); }

std::vector<NiDX9RendererTestDraw> NiDX9RendererTestGetDraws() {
    std::lock_guard<std::mutex> lock(g_kHookMutex);
    // The copy is made under the lock, so the caller can walk it while recording goes on.
    return g_kDraws;
}

void NiDX9RendererTestClearDraws() {
    std::lock_guard<std::mutex> lock(g_kHookMutex);
    g_kDraws.clear();
}

void NiDX9RendererTestFailTexturePreparation(unsigned int count, bool always) {
    std::lock_guard<std::mutex> lock(g_kHookMutex);
    g_uiTextureFailures = count;
    g_bTextureFailuresAlways = always;
}

void NiDX9RendererTestRefuseNextD3DTextures(unsigned int count) {
    std::lock_guard<std::mutex> lock(g_kHookMutex);
    g_uiD3DTextureRefusals = count;
}

void NiDX9RendererTestSetNoCurrentRenderer(bool noRenderer) {
    g_bNoCurrentRenderer.store(noRenderer, std::memory_order_release);
}

namespace NiDX9RendererHooks {

bool ConsumeCreateFailure() {
    std::lock_guard<std::mutex> lock(g_kHookMutex);
    if (g_uiCreateFailures == 0)
        return false;
    --g_uiCreateFailures;
    return true;
}

bool ConsumeStepFailure(NiDX9RendererTestStep step) {
    std::lock_guard<std::mutex> lock(g_kHookMutex);
    std::deque<bool>& script = g_akStepScripts[static_cast<int>(step)];
    if (script.empty())
        return false;
    const bool result = script.front();
    script.pop_front();
    // The script holds step results and the return value means failure, hence the negation. With
    // {true, false} the first call returns false, the second true, and later calls find the queue
    // empty and return false.
    return !result;
}

void CountRecreate(bool withSize) {
    std::lock_guard<std::mutex> lock(g_kHookMutex);
    if (withSize)
        ++g_kRecreateCounts.withSize;
    else
        ++g_kRecreateCounts.withoutSize;
}

bool IsDrawRecorderOn() { return g_bDrawRecorderOn.load(std::memory_order_acquire); }

void RecordDraw(NiDX9RendererTestDraw::Kind kind, const void* object, const char* name) {
    // Tested before the mutex, so a stopped recorder costs one atomic load. A call already past
    // this test when the recorder stops still adds its entry.
    if (!IsDrawRecorderOn())
        return;
    std::lock_guard<std::mutex> lock(g_kHookMutex);
    // A std::string cannot be built from null, so a missing name becomes empty. The object is kept
    // as a bare address that holds no reference, so it may outlive what it points to.
    g_kDraws.push_back({kind, object, name ? name : ""});
}

bool ConsumeTexturePreparationFailure() {
    std::lock_guard<std::mutex> lock(g_kHookMutex);
    // Comes before the count, which therefore stays unspent while this is set.
    if (g_bTextureFailuresAlways)
        return true;
    if (g_uiTextureFailures == 0)
        return false;
    --g_uiTextureFailures;
    return true;
}

bool ConsumeD3DTextureRefusal() {
    std::lock_guard<std::mutex> lock(g_kHookMutex);
    if (g_uiD3DTextureRefusals == 0)
        return false;
    --g_uiD3DTextureRefusals;
    return true;
}

bool IsNoCurrentRenderer() { return g_bNoCurrentRenderer.load(std::memory_order_acquire); }

}  // namespace NiDX9RendererHooks
