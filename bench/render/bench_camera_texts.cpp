// 200 camera texts a frame on a 1024 x 768 render target, half of them shadowed and half GBK, in
// two colours: queued with ICamera::AddText and AddShadowText and drawn by ICamera::EndRender's
// text pass through the canvas's UI renderer, against the same texts drawn straight with one D3DX
// font (made as the UI renderer makes the canvas's font) into one sprite batch, centred in the same
// rectangles, with the four outline copies of the shadowed ones, in the same run. Both open and close
// the same target and finish the frame on the rasteriser. Reports frames per second and the ratio of
// the medians (target at most 1.3). A third form draws the same texts straight in the UI renderer's
// pattern (the outline copies at once, the batch ended after each text), which tells the cost of the
// camera's and the UI renderer's own work from the cost of that pattern on the rasteriser.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/MedianRatio.h"
#include "bench/ui/UiBenchLibrary.h"
#include "render/Camera.h"
#include "render/Canvas.h"
#include "render/RasterTexture.h"

namespace {

constexpr int kTexts = 200;
constexpr int kFontHeight = 16;
constexpr uint32_t kShadowColour = 0xFF000000;

struct Text {
    int x, y;
    std::string text;
    uint32_t colour;
    bool shadow;
};

struct Scene {
    GameApp* app = nullptr;
    NiDX9Renderer* renderer = nullptr;
    Camera* camera = nullptr;
    RasterTexture* target = nullptr;
    std::vector<Text> texts;
    ID3DXFont* font = nullptr;
    ID3DXSprite* sprite = nullptr;
};
Scene* scene = nullptr;

std::vector<Text> MakeTexts() {
    // "宠物" and "小猫" in GBK.
    const std::string pet = "\xB3\xE8\xCE\xEF";
    const std::string cat = "\xD0\xA1\xC3\xA8";
    std::vector<Text> texts;
    for (int i = 0; i < kTexts; ++i) {
        const std::string number = std::to_string(100 + i);
        const bool gbk = i % 2 == 1;
        texts.push_back({60 + (i % 10) * 100, 20 + (i / 10) * 37, gbk ? pet + number + cat : "Pet No. " + number,
                         (i / 2) % 2 ? 0xFFFFFF00u : 0xFFFFFFFFu, i % 4 < 2});
    }
    return texts;
}

void SetFrameCounter(benchmark::State& state) {
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_CameraTextPass(benchmark::State& state) {
    Scene& s = *scene;
    for (auto _ : state) {
        s.app->BeginFrame();
        s.camera->BeginRender();
        for (const Text& t : s.texts) {
            if (t.shadow)
                s.camera->AddShadowText(t.text.c_str(), t.x, t.y, 0, t.colour, kShadowColour);
            else
                s.camera->AddText(t.text.c_str(), t.x, t.y, 0, t.colour);
        }
        s.camera->EndRender();
        uibench::UiBenchLibrary::FinishFrame();
        s.app->EndFrame();
    }
    SetFrameCounter(state);
}

// The texts straight on the font and one sprite. uiPattern draws them as the UI renderer's text
// drawers do: the outline copies at once rather than in the batch, and the batch ended after each
// text.
void DrawStraight(benchmark::State& state, bool uiPattern) {
    Scene& s = *scene;
    NiRenderTargetGroup* group = s.target->GetTargetGroup();
    const int offsets[4][2] = {{1, 1}, {-1, -1}, {-1, 1}, {1, -1}};
    ID3DXSprite* outlineSprite = uiPattern ? nullptr : s.sprite;
    for (auto _ : state) {
        s.app->BeginFrame();
        s.renderer->BeginUsingRenderTargetGroup(group, NiDX9Renderer::CLEAR_ALL);
        s.sprite->Begin(D3DXSPRITE_ALPHABLEND);
        for (const Text& t : s.texts) {
            // The one line centred in 600 x 100 around its point.
            RECT rect{t.x - 300, t.y - 50 + (100 - kFontHeight) / 2, t.x + 300, t.y + 50};
            if (t.shadow) {
                for (const auto& d : offsets) {
                    RECT outline{rect.left + d[0], rect.top + d[1], rect.right + d[0], rect.bottom + d[1]};
                    s.font->DrawTextA(outlineSprite, t.text.c_str(), -1, &outline, DT_CENTER, kShadowColour);
                }
            }
            s.font->DrawTextA(s.sprite, t.text.c_str(), -1, &rect, DT_CENTER, t.colour);
            if (uiPattern) {
                s.sprite->End();
                s.sprite->Begin(D3DXSPRITE_ALPHABLEND);
            }
        }
        s.sprite->End();
        s.renderer->EndUsingRenderTargetGroup();
        uibench::UiBenchLibrary::FinishFrame();
        s.app->EndFrame();
    }
    SetFrameCounter(state);
}

void BM_OneFontOneSpriteBatch(benchmark::State& state) { DrawStraight(state, false); }

void BM_OneFontInTheUiRenderersPattern(benchmark::State& state) { DrawStraight(state, true); }

bool Prepare(Scene& s) {
    s.app = static_cast<GameApp*>(GetSys());
    s.renderer = s.app ? s.app->GetRenderer() : nullptr;
    if (!s.renderer)
        return false;
    Canvas* canvas = static_cast<Canvas*>(s.app->GetCanvas());
    canvas->AddFont("body", "body.ttf", kFontHeight, 0, 0, 0, 0);
    s.target = static_cast<RasterTexture*>(s.app->CreateRaster(uibench::kWidth, uibench::kHeight));
    s.camera = static_cast<Camera*>(s.app->CreateCamera("Texts", s.target));
    if (!s.target || !s.target->GetTargetGroup() || !s.camera)
        return false;
    s.texts = MakeTexts();
    // The canvas's fonts are bold, on the system's face for the character set.
    IDirect3DDevice9* device = s.renderer->GetD3DDevice();
    return SUCCEEDED(D3DXCreateFontA(device, kFontHeight, 0, 700, 1, FALSE, 1, 0, 0, 0, "", &s.font)) &&
           SUCCEEDED(D3DXCreateSprite(device, &s.sprite));
}

}  // namespace

BENCHMARK(BM_CameraTextPass)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(0.5)->Repetitions(9);
BENCHMARK(BM_OneFontOneSpriteBatch)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(0.5)->Repetitions(9);
BENCHMARK(BM_OneFontInTheUiRenderersPattern)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->MinTime(0.5)
    ->Repetitions(9);

int main(int argc, char** argv) {
    uibench::UiBenchLibrary library("bench_camera_texts");
    Scene s;
    if (!library.Ui() || !Prepare(s)) {
        std::fprintf(stderr, "the texts could not be set up\n");
        return 1;
    }
    scene = &s;
    std::map<std::string, double> cpu;
    const std::map<std::string, double> medians = petbench::RunInterleavedMedians(argc, argv, &cpu);
    const char* camera = "BM_CameraTextPass";
    const char* batch = "BM_OneFontOneSpriteBatch";
    const char* pattern = "BM_OneFontInTheUiRenderersPattern";
    std::printf(
        "200 camera texts at %d x %d (medians): through the camera's text pass %.1f fps, one font in one "
        "sprite batch %.1f fps, ratio of frame times %.3f (target at most 1.3); the same draws in the UI "
        "renderer's pattern %.1f fps, ratio %.3f. On the client's thread %.0f us, %.0f us and %.0f us, "
        "ratios %.3f and %.3f\n",
        uibench::kWidth, uibench::kHeight, 1e6 / petbench::MedianOf(medians, camera),
        1e6 / petbench::MedianOf(medians, batch), petbench::MedianRatio(medians, camera, batch),
        1e6 / petbench::MedianOf(medians, pattern), petbench::MedianRatio(medians, camera, pattern),
        petbench::MedianOf(cpu, camera), petbench::MedianOf(cpu, batch), petbench::MedianOf(cpu, pattern),
        petbench::MedianRatio(cpu, camera, batch), petbench::MedianRatio(cpu, camera, pattern));
    scene = nullptr;
    s.sprite->Release();
    s.font->Release();
    return 0;
}
