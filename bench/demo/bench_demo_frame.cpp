// A frame of the sample level as petview draws it, at 1024 x 768: the town with its models and sky,
// 20 animated pets walking round the gate with their captions, and the UI (a panel texture, the
// title and figures through the UI renderer, the raster's frame rate). Through the library: the
// world's update, then the application's frame, the camera's render of the world and its screen
// textures, the UI. Against: the same update, then the same scene graph culled and drawn straight
// through the engine's renderer with the camera's engine camera, the same captions and the same UI
// draws. Reports frames per second of both, the ratio of the medians and the peak resident memory.

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/PetEngine.h"
#include "bench/MedianRatio.h"
#include "platform/engine/renderer/NiString2D.h"
#include "platform/win/HostWindow.h"
#include "render/Camera.h"
#include "tools/makedata/SampleDataNames.h"
#include "world/World.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kPets = 20;
constexpr float kStep = 1.0f / 30.0f;

struct Scene {
    GameApp* app = nullptr;
    NiDX9Renderer* renderer = nullptr;
    Camera* camera = nullptr;
    World* world = nullptr;
    IUIRenderer* ui = nullptr;
    int32_t panel = -1;
    std::vector<PetActor*> pets;
    std::vector<int> legs;
    NiPoint3 target;

    NiVisibleArray visible;
    NiCullingProcess culler{&visible};
    NiString2DPtr stats;
};
Scene* scene = nullptr;

NiPoint3 Ground(World& world, float x, float y) {
    const float down[6] = {x, y, 10000.0f, 0.0f, 0.0f, -1.0f};
    float hit[3] = {x, y, 0.0f};
    world.PickTerrain(down, hit);
    return NiPoint3(hit[0], hit[1], hit[2]);
}

// Where pet i walks on its leg-th walk: round a ring outside the town's gate.
NiPoint3 RingPoint(World& world, int i, int leg) {
    const float angle = 6.2831853f * (static_cast<float>(i) / kPets + 0.3f * static_cast<float>(leg));
    const float radius = 200.0f + 40.0f * static_cast<float>(i % 5);
    return Ground(world, sampledata::kGateX + 550.0f + radius * std::cos(angle),
                  sampledata::kGateY - 100.0f + radius * std::sin(angle));
}

// The world's step, the same on both sides: a pet that has arrived sets off on its next walk.
void UpdateWorld(Scene& s) {
    s.world->Update(kStep);
    for (int i = 0; i < kPets; ++i) {
        PetActor* pet = s.pets[static_cast<size_t>(i)];
        if (pet->IsWalking())
            continue;
        NiPoint3 from;
        pet->GetPosition(&from);
        const NiPoint3 to = RingPoint(*s.world, i, ++s.legs[static_cast<size_t>(i)]);
        pet->DefaultGenPath2(&from, &to, 0);
    }
    s.world->UpdateScene();
    s.camera->Update(kStep);
    s.camera->Follow(&s.target);
}

// The UI as petview draws it, through the UI renderer.
void DrawUi(Scene& s, int frame) {
    s.ui->BeginFrame();
    s.ui->DrawTexture(s.panel, 12, 12, 76, 300);
    s.ui->SetCurrentFont("chinese");
    RECT title{24, 20, 300, 44};
    s.ui->DrawText("\xB3\xE8\xCE\xEF", &title, nullptr, 0x0A);
    s.ui->SetCurrentFont("latin");
    char figures[64];
    std::snprintf(figures, sizeof figures, "frame %d  pets %d", frame, kPets);
    RECT line{24, 46, 300, 64};
    s.ui->DrawText(figures, &line, nullptr, 0x0A);
    s.ui->EndFrame();
}

void BM_FrameThroughTheLibrary(benchmark::State& state) {
    Scene& s = *scene;
    int frame = 0;
    for (auto _ : state) {
        UpdateWorld(s);
        s.app->BeginFrame();
        if (s.camera->BeginRender()) {
            s.camera->RenderWorld(s.world);
            s.camera->RenderScreenTextures(s.world);
            DrawUi(s, frame);
            s.camera->EndRender();
        }
        s.app->EndFrame();
        ++frame;
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_FrameOnTheRenderer(benchmark::State& state) {
    Scene& s = *scene;
    NiDX9Renderer& renderer = *s.renderer;
    NiCamera* view = s.camera->GetNiCamera();
    char text[64];
    int frame = 0;
    for (auto _ : state) {
        UpdateWorld(s);
        renderer.BeginFrame();
        renderer.SetFrameState(NiDX9Renderer::FRAMESTATE_INSIDE_FRAME);
        renderer.BeginUsingDefaultRenderTargetGroup(NiDX9Renderer::CLEAR_ALL);
        renderer.SetCameraData(view);
        renderer.CullAndDraw(view, s.world->GetSceneRoot(), s.culler);
        // The captions the pets queued while they were culled.
        s.world->DrawScreenTexts();
        DrawUi(s, frame);
        std::snprintf(text, sizeof text, "FPS:%6.2f  :Triangle Num:%d", 30.0, 0);
        s.stats->SetText(text);
        s.stats->Draw(&renderer);
        renderer.EndUsingRenderTargetGroup();
        renderer.EndFrame();
        renderer.SetFrameState(NiDX9Renderer::FRAMESTATE_WAITING_FOR_DISPLAY);
        renderer.DisplayFrame();
        renderer.IncrementFrameID();
        renderer.SetFrameState(NiDX9Renderer::FRAMESTATE_OUTSIDE_FRAME);
        ++frame;
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The sample level, the pets and the UI on the started library, as petview sets them up.
bool Prepare(Scene& s) {
    s.renderer = s.app->GetRenderer();
    s.camera = static_cast<Camera*>(s.app->CreateCamera("MainCamera", s.app->GetWindowRaster()));
    s.world = static_cast<World*>(s.app->CreateWorld("town"));
    ICanvas* canvas = s.app->GetCanvas();
    s.ui = canvas ? canvas->GetUIRenderer() : nullptr;
    if (!s.renderer || !s.camera || !s.world || !s.ui)
        return false;
    s.app->GetWindowRaster()->ShowStats(true);
    canvas->AddFont("chinese", sampledata::kChineseFontFile, 16, 0, 0, 0, 0);
    canvas->AddFont("latin", sampledata::kLatinFontFile, 14, 0, 0, 0, 0);
    std::string file = sampledata::kDataPath;
    file += sampledata::kPanelTexture;
    s.panel = s.ui->LoadTexture(file.c_str());

    s.world->LoadWorldConfig(sampledata::kWorldConfigFile);
    s.world->LoadLevel(sampledata::kLevelFile);
    int32_t nextNpc = 0, nextPetEnter = 0;
    s.world->LoadTagPoints(sampledata::kTagPointFile, &nextNpc, &nextPetEnter);
    s.camera->LoadConfig(sampledata::kCameraFile);
    ProjectionParams projection = s.camera->GetProjection();
    projection.aspect = static_cast<float>(kWidth) / kHeight;
    s.camera->SetProjection(&projection);
    s.camera->SetOrbit(14.0f, 60.0f, 1500.0f);
    s.target = Ground(*s.world, sampledata::kGateX + 450.0f, sampledata::kGateY - 100.0f);
    s.target.z += 60.0f;
    s.camera->Follow(&s.target);

    std::string model = sampledata::kDataPath;
    model += sampledata::kPetModel;
    for (int i = 0; i < kPets; ++i) {
        std::string name = "pet";
        name += std::to_string(i);
        PetActor* pet = s.world->CreateActor(name.c_str(), true, true, false);
        if (!pet)
            return false;
        pet->SetModelAsync(model.c_str());
        const NiPoint3 home = RingPoint(*s.world, i, 0);
        pet->SetPosition(&home);
        pet->SetMoveSpeed(140.0f);
        pet->SetCaption("\xB3\xE8\xCE\xEF", 120.0f, 0xFFFFF0A0);
        pet->ShowCaption(true);
        pet->PlayAnimationByID(sampledata::kWalkSequence);
        s.pets.push_back(pet);
        s.legs.push_back(0);
    }
    for (int wait = 0; wait < 4000; ++wait) {
        bool ready = true;
        for (PetActor* pet : s.pets)
            ready = ready && pet->IsReady();
        if (ready)
            break;
        s.world->Update(0.001f);
        usleep(5000);
    }
    for (PetActor* pet : s.pets) {
        if (!pet->IsReady())
            return false;
    }
    s.stats = new NiString2D(s.app->GetFont(), 1, 128, "FPS", NiColorA(1.0f, 1.0f, 1.0f, 1.0f), 0, 0);
    return true;
}

}  // namespace

BENCHMARK(BM_FrameThroughTheLibrary)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0)->Repetitions(9);
BENCHMARK(BM_FrameOnTheRenderer)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0)->Repetitions(9);

int main(int argc, char** argv) {
    // The sample data in a folder of the run's own, which becomes the current directory.
    const std::filesystem::path work =
        std::filesystem::temp_directory_path() / ("bench-demo-" + std::to_string(::getpid()));
    const std::string command = std::string("'") + MAKEDATA_PATH + "' '" + work.string() + "' > /dev/null";
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "makedata failed\n");
        return 1;
    }
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(work);

    HWND window = CreateHostWindow("bench_demo_frame", kWidth, kHeight, false);
    InitSys();
    Scene s;
    s.app = static_cast<GameApp*>(GetSys());
    s.app->SetDataPath(sampledata::kDataPath);
    int status = 0;
    if (!s.app->Init(window, 0, 0) || !Prepare(s)) {
        std::fprintf(stderr, "the library did not start on the sample data\n");
        status = 1;
    } else {
        scene = &s;
        // One frame through the camera first: the world then knows the camera its captions face.
        UpdateWorld(s);
        s.app->BeginFrame();
        if (s.camera->BeginRender()) {
            s.camera->RenderWorld(s.world);
            s.camera->EndRender();
        }
        s.app->EndFrame();
        const std::map<std::string, double> medians = petbench::RunInterleavedMedians(argc, argv);
        const auto library = medians.find("BM_FrameThroughTheLibrary");
        const auto renderer = medians.find("BM_FrameOnTheRenderer");
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        if (library != medians.end() && renderer != medians.end())
            std::printf(
                "Sample level, %d walking pets and the UI at %d x %d (medians): through the library %.1f fps, "
                "on the renderer %.1f fps, ratio of frame times %.3f (target at most 1.15); peak resident "
                "memory %.1f MB\n",
                kPets, kWidth, kHeight, 1e3 / library->second, 1e3 / renderer->second,
                library->second / renderer->second, static_cast<double>(usage.ru_maxrss) / 1024.0);
        scene = nullptr;
    }
    s.stats = nullptr;
    s.app->Release();
    ShutdownSys();
    DestroyHostWindow(window);
    std::filesystem::current_path(before);
    std::error_code ignored;
    std::filesystem::remove_all(work, ignored);
    return status;
}
