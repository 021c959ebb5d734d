// 500 small models (1,000 triangles and one texture each) from a pack, loaded through the loading
// thread while the client thread pumps at 60 updates per second, against the synchronous Load of
// the same models in the same run. The pump finishes at most one model per update, so the threaded
// wall time cannot go below 500 updates (8.3 s); the figures to watch are the loading thread's own
// time to load everything and the client thread's longest pump, which is its worst frame hitch.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/GameApp.h"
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

std::string ModelName(int i) { return "models\\m" + std::to_string(i) + ".nif"; }

// The work folder with datas\models.pak, the file system over it, the application object and a
// renderer on a window so that textures get their renderer copies.
struct Fixture {
    fs::path folder;
    std::unique_ptr<PackFileSystem> packs;
    HWND window = nullptr;
    NiDX9RendererPtr renderer;
    double threadSeconds = 0.0;
    double syncSeconds = 0.0;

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
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < kModels; ++i)
            cache->GetNifRes(ModelName(i))->RequestLoad(&listener);
        IOThreadManager* thread = IOThreadManager::GetInstance();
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
                thread->GetCompletedCount() + listener.copies.size() >= size_t(kModels))
                threadDone = std::chrono::duration<double>(pumpEnd - start).count();
        }
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(wall);
        fixture.threadSeconds = wall;
        state.counters["wall_s"] = wall;
        state.counters["thread_loaded_all_s"] = threadDone;
        state.counters["longest_pump_ms"] = longestPump;
        state.counters["textured"] = double(std::count_if(listener.copies.begin(), listener.copies.end(),
                                                          [](const auto& copy) { return HasRendererTexture(copy); }));
        state.counters["updates"] = updates;
        delete cache;
    }
}
BENCHMARK(BM_ThroughLoadingThreadAt60Hz)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SynchronousLoad(benchmark::State& state) {
    Fixture& fixture = GetFixture();
    for (auto _ : state) {
        auto* cache = new ModelMgr;
        std::vector<NiPointer<NiNode>> copies;
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < kModels; ++i) {
            NifRes* res = cache->GetNifRes(ModelName(i));
            res->Load();
            copies.push_back(res->CloneScene());
        }
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(wall);
        fixture.syncSeconds = wall;
        state.counters["wall_s"] = wall;
        state.counters["textured"] = double(
            std::count_if(copies.begin(), copies.end(), [](const auto& copy) { return HasRendererTexture(copy); }));
        delete cache;
    }
}
BENCHMARK(BM_SynchronousLoad)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (g_fixture && g_fixture->syncSeconds > 0.0)
        std::printf("threaded / synchronous wall time: %.2f s / %.3f s = %.1f\n", g_fixture->threadSeconds,
                    g_fixture->syncSeconds, g_fixture->threadSeconds / g_fixture->syncSeconds);
    g_fixture.reset();
    benchmark::Shutdown();
    return 0;
}
