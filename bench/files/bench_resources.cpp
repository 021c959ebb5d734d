// 500 small models (1,000 triangles and one texture each) from a pack, loaded through the loading
// thread while the client thread pumps at 60 updates per second, against the synchronous Load of
// the same models, the two interleaved. The pump finishes at most one model per update, so the
// threaded wall time cannot go below 500 updates (8.3 s); the figures to watch are the loading
// thread's own time (its CPU time, and how long after the first request it had loaded everything)
// and the client thread's longest pump, which is its worst frame hitch. Both report the peak
// resident memory the load adds, per model.

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/GameApp.h"
#include "bench/MedianRatio.h"
#include "files/IOThreadManager.h"
#include "files/ModelMgr.h"
#include "files/NiVFile.h"
#include "files/NifRes.h"
#include "files/PackArchiveWriter.h"
#include "files/PackFileSystem.h"
#include "files/ResListener.h"
#include "platform/engine/images/NiDevImageConverter.h"
#include "platform/engine/images/NiPNGReader.h"
#include "platform/engine/renderer/NiDX9Renderer.h"
#include "platform/win/HostWindow.h"
#include "platform/win/WinTestHooks.h"
#include "tests/files/AssetFiles.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kModels = 500;
constexpr unsigned int kTriangles = 1000;
constexpr auto kUpdate = std::chrono::microseconds(16667);

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"); 0 when it cannot be read.
long StatusKilobytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, field.size() + 1, field + ":") == 0)
            return std::stol(line.substr(field.size() + 1));
    }
    return 0;
}

// What is resident once the allocator has given its free memory back, with the process's peak
// resident size set back to it: the next peak is what a pass adds, not what an earlier pass left
// in the allocator's free lists.
long ResidentAfterTrim() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    return StatusKilobytes("VmRSS");
}

std::set<int> ThreadIds() {
    std::set<int> ids;
    for (const auto& entry : fs::directory_iterator("/proc/self/task"))
        ids.insert(std::stoi(entry.path().filename().string()));
    return ids;
}

// Time the thread has spent on a CPU, in seconds.
double ThreadCpuSeconds(int id) {
    std::ifstream schedstat("/proc/self/task/" + std::to_string(id) + "/schedstat");
    double nanoseconds = 0.0;
    schedstat >> nanoseconds;
    return nanoseconds * 1e-9;
}

// The figures of each run, for their medians.
struct Figures {
    std::vector<double> wall, threadCpu, threadDone, longestPump, peakPerModel;
};

std::string ModelName(int i) { return "models\\m" + std::to_string(i) + ".nif"; }

// The work folder with datas\models.pak, the file system over it, the application object and a
// renderer on a window so that textures get their renderer copies.
struct Fixture {
    fs::path folder;
    std::unique_ptr<PackFileSystem> packs;
    HWND window = nullptr;
    NiDX9RendererPtr renderer;
    Figures threaded, synchronous;
    std::vector<int> loaders;  // thread ids of the loading thread

    Fixture() {
        folder = fs::temp_directory_path() / ("petbench-resources-" + std::to_string(::getpid()));
        fs::create_directories(folder / "datas");
        InitSys();
        NiDevImageConverter* converter = new NiDevImageConverter;
        converter->AddReader(new NiPNGReader);
        NiImageConverter::SetImageConverter(converter);

        // Each model and its texture are saved to disk, then packed.
        PackArchiveWriter writer;
        const fs::path scratch = folder / "scratch.nif";
        for (int i = 0; i < kModels; ++i) {
            // GCC 12 at -O3 reports a false -Wrestrict inside std::string's operator+ here (its bug 105651).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
            const std::string texture = "t" + std::to_string(i) + ".bmp";
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
            const std::string bmp = restest::Bmp(32, 32);
            writer.Add("models\\" + texture, bmp.data(), bmp.size());
            restest::SaveNif(scratch.string(), {restest::MakeModel(kTriangles, texture)});
            std::ifstream in(scratch, std::ios::binary);
            const std::string nif((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            writer.Add(ModelName(i), nif.data(), nif.size());
        }
        fs::remove(scratch);
        const std::vector<unsigned char> archive = writer.Finish();
        std::ofstream(folder / "datas" / "models.pak", std::ios::binary)
            .write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));
        std::ofstream(folder / "datas" / "package.cfg") << "models.pak\n";

        const std::string root = "C:" + folder.string();
        std::string windowsRoot = root;
        std::replace(windowsRoot.begin(), windowsRoot.end(), '/', '\\');
        WinTest::SetCurrentDirectory(windowsRoot.c_str());
        SetVFileRootPath(windowsRoot + "\\");
        packs = std::make_unique<PackFileSystem>();
        InstallVFileHooks(packs.get());

        window = CreateHostWindow("resources bench", 320, 240, false);
        renderer = NiDX9Renderer::Create(window);
    }

    ~Fixture() {
        IOThreadManager::GetInstance()->Shutdown();
        renderer = nullptr;
        if (window)
            DestroyHostWindow(window);
        ForgetVFileSystem();
        NiFile::SetFileCreateFunc(nullptr);
        NiFile::SetFileAccessFunc(nullptr);
        packs.reset();
        SetVFileRootPath("");
        WinTest::ResetCurrentDirectory();
        NiImageConverter::SetImageConverter(nullptr);
        ShutdownSys();
        fs::remove_all(folder);
    }
};

// Made by the first benchmark and taken down in main, before the loading thread's manager goes.
std::unique_ptr<Fixture> g_fixture;

Fixture& GetFixture() {
    if (!g_fixture)
        g_fixture = std::make_unique<Fixture>();
    return *g_fixture;
}

// Whether the model's mesh (root, bone, mesh) has a texture with its renderer copy.
bool HasRendererTexture(NiNode* root) {
    auto* bone = root ? NiDynamicCast(NiNode, root->GetAt(0)) : nullptr;
    NiAVObject* mesh = bone ? bone->GetAt(0) : nullptr;
    auto* texturing = mesh ? static_cast<NiTexturingProperty*>(mesh->GetProperty(NiTexturingProperty::TYPE)) : nullptr;
    NiTexture* texture = texturing ? texturing->GetBaseTexture() : nullptr;
    return texture && texture->GetRendererData();
}

// Counts the models it was told about, as an actor would take its copy.
class CloningListener final : public ResListener {
public:
    void OnResourceLoaded(ResObj* res) override {
        if (auto* nif = NiDynamicCast(NifRes, res))
            copies.push_back(nif->CloneScene());
    }
    void ProcessCommands() override {}
    std::vector<NiPointer<NiNode>> copies;
};

void BM_ThroughLoadingThreadAt60Hz(benchmark::State& state) {
    Fixture& fixture = GetFixture();
    for (auto _ : state) {
        auto* cache = new ModelMgr;
        CloningListener listener;
        const long residentBefore = ResidentAfterTrim();
        const std::set<int> before = ThreadIds();
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < kModels; ++i)
            cache->GetNifRes(ModelName(i))->RequestLoad(&listener);
        IOThreadManager* thread = IOThreadManager::GetInstance();
        // The loading thread starts with the first request and runs on until the shutdown.
        for (int id : ThreadIds())
            if (!before.count(id))
                fixture.loaders.push_back(id);
        auto loadersCpu = [&] {
            double seconds = 0.0;
            for (int id : fixture.loaders)
                seconds += ThreadCpuSeconds(id);
            return seconds;
        };
        const double loaderCpuBefore = loadersCpu();
        double loaderCpu = 0.0;
        double longestPump = 0.0;
        double threadDone = 0.0;
        int updates = 0;
        Clock::time_point next = start;
        while (listener.copies.size() < size_t(kModels)) {
            next += kUpdate;
            std::this_thread::sleep_until(next);
            const Clock::time_point pumpStart = Clock::now();
            thread->ProcessCompleted(1.0f / 60.0f);
            const Clock::time_point pumpEnd = Clock::now();
            longestPump = std::max(longestPump, std::chrono::duration<double, std::milli>(pumpEnd - pumpStart).count());
            ++updates;
            if (threadDone == 0.0 && thread->GetRequestCount() == 0 &&
                thread->GetCompletedCount() + listener.copies.size() >= size_t(kModels)) {
                threadDone = std::chrono::duration<double>(pumpEnd - start).count();
                loaderCpu = loadersCpu() - loaderCpuBefore;
            }
        }
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        const double peakPerModel = double(StatusKilobytes("VmHWM") - residentBefore) / kModels;
        state.SetIterationTime(wall);
        fixture.threaded.wall.push_back(wall);
        fixture.threaded.threadCpu.push_back(loaderCpu);
        fixture.threaded.threadDone.push_back(threadDone);
        fixture.threaded.longestPump.push_back(longestPump);
        fixture.threaded.peakPerModel.push_back(peakPerModel);
        state.counters["wall_s"] = wall;
        state.counters["loading_thread_cpu_s"] = loaderCpu;
        state.counters["thread_loaded_all_s"] = threadDone;
        state.counters["longest_pump_ms"] = longestPump;
        state.counters["peak_kB_per_model"] = peakPerModel;
        state.counters["textured"] = double(std::count_if(listener.copies.begin(), listener.copies.end(),
                                                          [](const auto& copy) { return HasRendererTexture(copy); }));
        state.counters["updates"] = updates;
        delete cache;
    }
}
BENCHMARK(BM_ThroughLoadingThreadAt60Hz)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SynchronousLoad(benchmark::State& state) {
    Fixture& fixture = GetFixture();
    for (auto _ : state) {
        auto* cache = new ModelMgr;
        std::vector<NiPointer<NiNode>> copies;
        const long residentBefore = ResidentAfterTrim();
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < kModels; ++i) {
            NifRes* res = cache->GetNifRes(ModelName(i));
            res->Load();
            copies.push_back(res->CloneScene());
        }
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        const double peakPerModel = double(StatusKilobytes("VmHWM") - residentBefore) / kModels;
        state.SetIterationTime(wall);
        fixture.synchronous.wall.push_back(wall);
        fixture.synchronous.peakPerModel.push_back(peakPerModel);
        state.counters["wall_s"] = wall;
        state.counters["peak_kB_per_model"] = peakPerModel;
        state.counters["textured"] = double(
            std::count_if(copies.begin(), copies.end(), [](const auto& copy) { return HasRendererTexture(copy); }));
        delete cache;
    }
}
BENCHMARK(BM_SynchronousLoad)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    petbench::RunInterleavedMedians(argc, argv);
    if (g_fixture && !g_fixture->threaded.wall.empty() && !g_fixture->synchronous.wall.empty()) {
        const Figures& t = g_fixture->threaded;
        const Figures& s = g_fixture->synchronous;
        using petbench::MedianOf;
        std::printf(
            "%d models (medians): through the loading thread at 60 Hz %.2f s wall (at least %d updates), the loading "
            "thread %.3f s on a CPU and done %.2f s after the first request, longest pump %.2f ms; synchronous load "
            "%.3f s; loading thread CPU / synchronous %.2f\n",
            kModels, MedianOf(t.wall), kModels, MedianOf(t.threadCpu), MedianOf(t.threadDone), MedianOf(t.longestPump),
            MedianOf(s.wall), MedianOf(t.threadCpu) / MedianOf(s.wall));
        std::printf("peak resident memory added per loaded model (medians): %.1f kB threaded, %.1f kB synchronous\n",
                    MedianOf(t.peakPerModel), MedianOf(s.peakPerModel));
    }
    g_fixture.reset();
    return 0;
}
