// An empty frame at 64 x 48 (no camera, so nothing is cleared or drawn): IApp::BeginFrame and
// IApp::EndFrame on a fully started library, against the scene bracket and present that they
// issue, called straight on a device made through the Direct3D layer. The target is small so that
// what the library adds to a frame is not hidden behind reading a large back buffer back.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/PetEngine.h"
#include "bench/MedianRatio.h"
#include "platform/d3d9/d3d9.h"
#include "platform/engine/renderer/NiFontDescription.h"
#include "platform/win/HostWindow.h"
#include "platform/win/WinTestHooks.h"
#include "tests/support/HeadlessDevice.h"

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;

void SetFrameCounter(benchmark::State& state) {
    // An iteration is one frame, so the iteration count taken as a rate is frames per second.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// A data folder holding the engine font, made the current directory's "data\\".
class BenchDataFolder {
public:
    BenchDataFolder() {
        // The process id keeps runs going on at the same time out of each other's folders.
        root_ = std::filesystem::temp_directory_path() / ("bench-frame-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / "data");
        NiFontDescription font;
        font.name = "help";
        font.pixelHeight = font.lineHeight = 8;
        font.ascent = 8;
        // A one-pixel atlas is enough, as the benchmark draws no text.
        font.atlasWidth = font.atlasHeight = 1;
        font.atlas.assign(1, 0xFF);
        font.WriteFile((root_ / "data" / "help.nff").c_str());
        // The drive prefix gives the host path the form of a Windows path, against which the
        // relative "data\\" is then resolved.
        WinTest::SetCurrentDirectory(("C:" + root_.string()).c_str());
    }
    ~BenchDataFolder() {
        WinTest::ResetCurrentDirectory();
        // The overload taking an error code does not throw on a file system error, which matters
        // in a destructor, where an escaping exception would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

private:
    std::filesystem::path root_;
};

void BM_EmptyFrameThroughIApp(benchmark::State& state) {
    // Declared first so that it is destroyed last: the files stay in place until the library has
    // shut down and the window is gone.
    const BenchDataFolder folder;
    HWND window = CreateHostWindow("bench_app_frame", kWidth, kHeight, false);
    InitSys();
    IApp* app = GetSys();
    // Set before Init, so that the data path is known when start-up needs it.
    app->SetDataPath("data\\");
    if (!app->Init(window, 0, 0)) {
        state.SkipWithError("the library did not start");
    } else {
        // Timing covers this loop alone; starting and stopping the library stay outside it.
        for (auto _ : state) {
            app->BeginFrame();
            app->EndFrame();
        }
        SetFrameCounter(state);
    }
    // Runs after a failed Init as well, and before ShutdownSys.
    app->Release();
    ShutdownSys();
    DestroyHostWindow(window);
}

void BM_EmptyFrameStraightThroughDevice(benchmark::State& state) {
    const pettest::HeadlessDevice headless("bench_app_frame_device", kWidth, kHeight);
    IDirect3DDevice9* device = headless.Device();
    if (!device) {
        state.SkipWithError("no device");
        return;
    }
    for (auto _ : state) {
        device->BeginScene();
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr, nullptr);
    }
    SetFrameCounter(state);
}
}  // namespace

// Repetitions of both, interleaved at random, so that the machine's load does not decide the ratio.
BENCHMARK(BM_EmptyFrameThroughIApp)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(0.5)->Repetitions(7);
BENCHMARK(BM_EmptyFrameStraightThroughDevice)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->MinTime(0.5)
    ->Repetitions(7);

int main(int argc, char** argv) {
    const std::map<std::string, double> microsecondsPerFrame = petbench::RunInterleavedMedians(argc, argv);
    const auto app = microsecondsPerFrame.find("BM_EmptyFrameThroughIApp");
    const auto device = microsecondsPerFrame.find("BM_EmptyFrameStraightThroughDevice");
    if (app != microsecondsPerFrame.end() && device != microsecondsPerFrame.end()) {
        std::printf(
            "Empty frame at %d x %d (medians): IApp %.2f us, device %.2f us, IApp / device time %.3f (target at most "
            "1.05)\n",
            kWidth, kHeight, app->second, device->second, app->second / device->second);
    }
    return 0;
}
