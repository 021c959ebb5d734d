// A camera's frame at 1024 x 768 through the application, against the same frame issued straight
// on the engine's renderer in the same run (one renderer, one scene, one font):
// - one camera on the window raster with the frame-rate overlay shown, 1,000 textured triangles
//   culled and drawn through the camera;
// - the window camera and a second camera on a 512 x 512 texture raster, each opening and closing
//   its target, against the same two target groups begun, cleared and ended on the renderer.
// Reports frames per second and the ratio of the medians.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/GameApp.h"
#include "bench/CheckerTexture.h"
#include "bench/MedianRatio.h"
#include "platform/engine/core/NiMemory.h"
#include "platform/engine/images/NiPixelData.h"
#include "platform/engine/images/NiSourceTexture.h"
#include "platform/engine/renderer/NiFontDescription.h"
#include "platform/engine/renderer/NiString2D.h"
#include "platform/engine/scene/NiMaterialProperty.h"
#include "platform/engine/scene/NiNode.h"
#include "platform/engine/scene/NiTexturingProperty.h"
#include "platform/engine/scene/NiTriShape.h"
#include "platform/win/HostWindow.h"
#include "platform/win/WinTestHooks.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
// The grid is 25 columns by 20 rows of quads, and each quad has two triangles. The report text in
// main quotes the 1,000, so it has to change along with either number.
constexpr int kColumns = 25;
constexpr int kRows = 20;  // 500 quads: 1,000 triangles
constexpr int kTextures = 4;

// A data folder holding an engine font whose printable characters are blocks, as "data\\".
class BenchDataFolder {
public:
    BenchDataFolder() {
        // The process id in the name keeps two runs at the same time from writing to and deleting
        // each other's folder.
        root_ = std::filesystem::temp_directory_path() / ("bench-cameras-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / "data");
        NiFontDescription font;
        font.name = "help";
        font.pixelHeight = font.ascent = 12;
        font.lineHeight = 14;
        font.atlasWidth = font.atlasHeight = 8;
        // The atlas holds one byte per pixel, so its length has to stay atlasWidth x atlasHeight,
        // here 8 x 8 = 64. With each byte at 0xFF, any 7 x 8 glyph cut from it is a solid block.
        font.atlas.assign(64, 0xFF);
        for (uint32_t code = 32; code < 127; ++code) {
            NiFontGlyph glyph;
            glyph.code = code;
            glyph.width = 7;
            glyph.height = 8;
            glyph.top = 10;
            glyph.advance = 8;
            font.glyphs.push_back(glyph);
        }
        font.WriteFile((root_ / "data" / "help.nff").c_str());
        // The library is given the relative path "data\\" in main, so the current directory has to
        // point at this root before GameApp::Init runs.
        WinTest::SetCurrentDirectory(("C:" + root_.string()).c_str());
    }
    ~BenchDataFolder() {
        // The current directory is put back before the folder it names is removed. The removal
        // takes an error_code, so a failure there does not throw out of the destructor.
        WinTest::ResetCurrentDirectory();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

private:
    std::filesystem::path root_;
};

// A quad in the plane x = 30 facing a camera at the origin that looks along +x (+y up, +z right).
NiTriShapePtr MakeQuad(float y, float z) {
    // The arrays come from the engine's allocator, not from new, because they are handed to the
    // NiTriShape below. Nothing here frees them.
    NiPoint3* vertices = NiAlloc<NiPoint3>(4);
    NiPoint3* normals = NiAlloc<NiPoint3>(4);
    NiPoint2* uvs = NiAlloc<NiPoint2>(4);
    unsigned short* triangles = NiAlloc<unsigned short>(6);
    vertices[0] = NiPoint3(30.0f, y - 0.4f, z - 0.4f);
    vertices[1] = NiPoint3(30.0f, y - 0.4f, z + 0.4f);
    vertices[2] = NiPoint3(30.0f, y + 0.4f, z + 0.4f);
    vertices[3] = NiPoint3(30.0f, y + 0.4f, z - 0.4f);
    // v is 1 on the two lower corners and 0 on the upper ones, so the texture stands upright with
    // +y up.
    const NiPoint2 corners[4] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
    // Both triangles wind so that the cross product of their edges points along -x, the same way
    // as the normals and towards the camera. Reversing the order would turn the quads' back to it.
    const unsigned short list[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 4; ++i) {
        normals[i] = NiPoint3(-1.0f, 0.0f, 0.0f);
        uvs[i] = corners[i];
    }
    for (int i = 0; i < 6; ++i)
        triangles[i] = list[i];
    NiTriShapePtr shape = new NiTriShape(4, vertices, normals, nullptr, uvs, 1, 2, triangles);
    // The bound is taken from the vertices here. The later Update of the scene turns it into the
    // world bound that culling tests.
    shape->GetModelData()->ComputeBound();
    return shape;
}

// The started library, its window camera and texture camera, and the renderer-side twins of what
// they hold: an engine camera with the same frame and frustum, a culling process and a 2D string.
struct Frames {
    // Both sides share the renderer and the scene. The members below the gap serve only the runs
    // that go straight to the renderer.
    GameApp* app = nullptr;
    NiDX9Renderer* renderer = nullptr;
    Camera* windowCamera = nullptr;
    Camera* textureCamera = nullptr;
    RasterTexture* texture = nullptr;
    NiNodePtr scene;

    NiCameraPtr engineCamera;
    NiVisibleArray visible;
    // The culler keeps the address of the visible array beside it, so the array is declared first
    // and a Frames must not be copied or moved.
    NiCullingProcess culler{&visible};
    NiString2DPtr stats;
};
// Functions registered with BENCHMARK receive only the State, so main passes the prepared objects
// through this pointer. It is set only while the benchmarks run.
Frames* frames = nullptr;

void SetFrameCounter(benchmark::State& state) {
    // A rate counter is divided by the measured time: 500 iterations in one second give 500 fps.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The frame steps as the application takes them, called on the renderer.
void BeginRendererFrame(NiDX9Renderer& renderer) {
    // BeginRendererFrame and EndRendererFrame have to be called in pairs. The frame state is set
    // by hand here, since these runs bypass GameApp::BeginFrame and EndFrame.
    renderer.BeginFrame();
    renderer.SetFrameState(NiDX9Renderer::FRAMESTATE_INSIDE_FRAME);
}

void EndRendererFrame(NiDX9Renderer& renderer) {
    renderer.EndFrame();
    renderer.SetFrameState(NiDX9Renderer::FRAMESTATE_WAITING_FOR_DISPLAY);
    renderer.DisplayFrame();
    renderer.IncrementFrameID();
    renderer.SetFrameState(NiDX9Renderer::FRAMESTATE_OUTSIDE_FRAME);
}

void BM_OneCameraThroughIApp(benchmark::State& state) {
    Frames& f = *frames;
    // The overlay setting stays on the window raster between runs, and BM_TwoCamerasThroughIApp
    // turns it off. Each of the two sets it for itself, so the order of the runs does not matter.
    f.app->GetWindowRaster()->ShowStats(true);
    for (auto _ : state) {
        f.app->BeginFrame();
        f.windowCamera->BeginRender();
        // The draw has to fall between BeginRender and EndRender, while the camera's target is
        // open. It uses the camera's own culling process, which is why the visible count below
        // comes from the camera's array.
        f.renderer->CullAndDraw(f.windowCamera->GetNiCamera(), f.scene, *f.windowCamera->GetCullingProcess());
        f.windowCamera->EndRender();
        f.app->EndFrame();
    }
    SetFrameCounter(state);
    // This is the count left by the last frame. It should equal the counter of the same name in
    // BM_OneCameraOnTheRenderer; otherwise the two runs draw different amounts.
    state.counters["visible"] = f.windowCamera->GetVisibleArray()->GetCount();
}

void BM_OneCameraOnTheRenderer(benchmark::State& state) {
    Frames& f = *frames;
    char text[128];
    for (auto _ : state) {
        BeginRendererFrame(*f.renderer);
        f.renderer->BeginUsingDefaultRenderTargetGroup(NiDX9Renderer::CLEAR_ALL);
        f.renderer->SetCameraData(f.engineCamera);
        f.renderer->CullAndDraw(f.engineCamera, f.scene, f.culler);
        // The values are fixed, giving "FPS: 60.00  :Triangle Num:0", but the text is formatted
        // and set again each frame so that this work is part of the measured time.
        std::snprintf(text, sizeof text, "FPS:%6.2f  :Triangle Num:%d", 60.0, 0);
        f.stats->SetText(text);
        // The string is drawn after the scene and before the target group ends, so it lies over
        // the quads in the same target.
        f.stats->Draw(f.renderer);
        f.renderer->EndUsingRenderTargetGroup();
        EndRendererFrame(*f.renderer);
    }
    SetFrameCounter(state);
    state.counters["visible"] = f.visible.GetCount();
}

void BM_TwoCamerasThroughIApp(benchmark::State& state) {
    Frames& f = *frames;
    f.app->GetWindowRaster()->ShowStats(false);
    for (auto _ : state) {
        f.app->BeginFrame();
        f.windowCamera->BeginRender();
        f.windowCamera->EndRender();
        f.textureCamera->BeginRender();
        f.textureCamera->EndRender();
        f.app->EndFrame();
    }
    SetFrameCounter(state);
}

void BM_TwoTargetGroupsOnTheRenderer(benchmark::State& state) {
    Frames& f = *frames;
    // Prepare has already refused a texture raster without a target group, so the pointer is
    // fetched once and used without a check.
    NiRenderTargetGroup* textureGroup = f.texture->GetTargetGroup();
    for (auto _ : state) {
        BeginRendererFrame(*f.renderer);
        f.renderer->BeginUsingDefaultRenderTargetGroup(NiDX9Renderer::CLEAR_ALL);
        // One group has to be ended before the next begins. Nothing is drawn in either, so the run
        // measures only opening, clearing and closing.
        f.renderer->EndUsingRenderTargetGroup();
        f.renderer->BeginUsingRenderTargetGroup(textureGroup, NiDX9Renderer::CLEAR_ALL);
        f.renderer->EndUsingRenderTargetGroup();
        EndRendererFrame(*f.renderer);
    }
    SetFrameCounter(state);
}

// Builds the scene and the cameras on the started library; false when it did not start.
bool Prepare(Frames& f) {
    f.renderer = f.app->GetRenderer();
    if (!f.renderer)
        return false;
    // The cast keeps the division in floating point: 1024 / 768 is 1.333, where integers would
    // give 1. The square texture camera gets the same ratio, which does no harm as no scene is
    // drawn through it.
    const ProjectionParams projection{static_cast<float>(kWidth) / kHeight, 45.0f, 1.0f, 100.0f};
    f.windowCamera = static_cast<Camera*>(f.app->CreateCamera("MainCamera", f.app->GetWindowRaster()));
    f.texture = static_cast<RasterTexture*>(f.app->CreateRaster(512, 512));
    f.textureCamera = static_cast<Camera*>(f.app->CreateCamera("Map", f.texture));
    if (!f.windowCamera || !f.textureCamera || !f.texture->GetTargetGroup())
        return false;
    f.windowCamera->SetProjection(&projection);
    f.textureCamera->SetProjection(&projection);

    f.engineCamera = new NiCamera;
    // The frustum is copied after SetProjection has changed the window camera. Copied earlier, it
    // would leave the two sides culling against different volumes.
    f.engineCamera->SetViewFrustum(f.windowCamera->GetNiCamera()->GetViewFrustum());
    f.engineCamera->SetViewPort(f.windowCamera->GetNiCamera()->GetViewPort());
    f.engineCamera->Update(0.0f);
    // The limit of 128 characters matches the text buffer in BM_OneCameraOnTheRenderer.
    f.stats = new NiString2D(f.app->GetFont(), 1, 128, "Test", NiColorA(1.0f, 1.0f, 1.0f, 1.0f), 0, 0);

    f.scene = new NiNode;
    std::vector<NiTexturingPropertyPtr> texturing;
    for (int i = 0; i < kTextures; ++i)
        texturing.push_back(new NiTexturingProperty(MakeCheckerTexture(i, 61)));
    NiMaterialPropertyPtr material = new NiMaterialProperty;
    // No light is attached to this scene, so the white emittance is what gives the quads their
    // brightness.
    material->SetEmittance(NiColor(1.0f, 1.0f, 1.0f));
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            // Row 0, column 0 is centred at y = -11.0, z = -15.6, and row 19, column 24 at y =
            // 9.9, z = 15.6. The quads are 0.8 wide, so they never overlap.
            NiTriShapePtr quad = MakeQuad((row - kRows / 2) * 1.1f, (column - kColumns / 2) * 1.3f);
            // Quads that follow each other always differ in texture: column 24 of row 0 takes
            // texture 0 and column 0 of row 1 takes 25 % 4 = 1.
            quad->AttachProperty(texturing[(row * kColumns + column) % kTextures]);
            quad->AttachProperty(material);
            f.scene->AttachChild(quad);
        }
    }
    // World transforms and bounds, then inherited properties and effects, are brought up to date
    // once. The scene never moves, so the frames need no update.
    f.scene->Update(0.0f);
    f.scene->UpdateProperties();
    f.scene->UpdateEffects();
    return true;
}

void Report(const std::map<std::string, double>& medians, const char* what, const char* app, const char* peer) {
    // A benchmark filtered out on the command line has no median, and its pair is then left out of
    // the report.
    const auto a = medians.find(app);
    const auto p = medians.find(peer);
    if (a == medians.end() || p == medians.end())
        return;
    // Medians are in microseconds, the unit set at registration: 2,000 us is 1e6 / 2000 = 500 fps.
    // The ratio divides times, so above 1 means the application is slower.
    std::printf(
        "%s at %d x %d (medians): through the application %.1f fps, on the renderer %.1f fps, "
        "ratio of frame times %.3f (target at most 1.05)\n",
        what, kWidth, kHeight, 1e6 / a->second, 1e6 / p->second, a->second / p->second);
}

}  // namespace

BENCHMARK(BM_OneCameraThroughIApp)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(0.5)->Repetitions(9);
BENCHMARK(BM_OneCameraOnTheRenderer)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(0.5)->Repetitions(9);
BENCHMARK(BM_TwoCamerasThroughIApp)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(0.5)->Repetitions(9);
BENCHMARK(BM_TwoTargetGroupsOnTheRenderer)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(0.5)->Repetitions(9);

int main(int argc, char** argv) {
    // Declared first so that the font is there before Init and the folder is removed only after
    // everything else in main has ended.
    const BenchDataFolder folder;
    HWND window = CreateHostWindow("bench_cameras", kWidth, kHeight, false);
    InitSys();
    Frames f;
    f.app = static_cast<GameApp*>(GetSys());
    f.app->SetDataPath("data\\");
    if (!f.app->Init(window, 0, 0) || !Prepare(f)) {
        std::fprintf(stderr, "the library did not start\n");
        return 1;
    }
    frames = &f;
    const std::map<std::string, double> medians = petbench::RunInterleavedMedians(argc, argv);
    Report(medians, "One camera, overlay and 1,000 textured triangles", "BM_OneCameraThroughIApp",
           "BM_OneCameraOnTheRenderer");
    Report(medians, "Window and 512 x 512 texture cameras", "BM_TwoCamerasThroughIApp",
           "BM_TwoTargetGroupsOnTheRenderer");
    frames = nullptr;

    // f lives until main returns, so its engine references are dropped by hand while the library
    // is still up. The application, the system and the window then follow in the reverse order of
    // their making.
    f.scene = nullptr;
    f.stats = nullptr;
    f.engineCamera = nullptr;
    f.app->Release();
    ShutdownSys();
    DestroyHostWindow(window);
    return 0;
}
