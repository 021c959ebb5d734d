// One GUI frame at 1024 x 768 through the UI renderer, against the same frame drawn straight with
// one D3DX sprite and the same font in the same run: 500 DrawTexture quads of 64 x 64 from eight
// textures and 50 DrawText lines (half of them GBK), a text after every ten quads, as a GUI lays
// out panels and their captions. The straight frame draws the lines as they are already broken,
// without measuring them. Reports frames per second and the ratio of the medians (target at most
// 1.25), and the ratio of the time on the client's thread, the rasteriser's threads excluded.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/MedianRatio.h"
#include "bench/ui/UiBenchLibrary.h"
#include "platform/d3d9/d3dx9.h"
#include "platform/engine/renderer/NiDX9Renderer.h"
#include "ui/UIDrawContext.h"
#include "ui/UITextureStore.h"

namespace {

constexpr int kQuads = 500;
constexpr int kLines = 50;
constexpr int kTextures = 8;
constexpr int kQuadsPerLine = kQuads / kLines;

struct Quad {
    int32_t texture;
    int32_t top, left;
};

struct Frame {
    gbUIRenderer* ui = nullptr;
    IDirect3DDevice9* device = nullptr;
    std::vector<Quad> quads;
    std::vector<std::string> lines;
    std::vector<RECT> lineRects;
    // The straight frame's own sprite, the same font and the store's textures on the device.
    ID3DXSprite* sprite = nullptr;
    ID3DXFont* font = nullptr;
    std::vector<IDirect3DTexture9*> d3dTextures;
};
Frame* frame = nullptr;

bool Prepare(Frame& f) {
    gbUIRenderer& ui = *f.ui;
    ui.SetScreenSize(uibench::kWidth, uibench::kHeight);
    ui.AddFont("bench", "", 16, false, false, false, false, false);
    ui.SetCurrentFont("bench");
    ui.SetTextColor(0xFFFFFFFFu);
    std::vector<int32_t> textures;
    std::vector<uint16_t> texels(64 * 64);
    for (int t = 0; t < kTextures; ++t) {
        for (int i = 0; i < 64 * 64; ++i)
            texels[size_t(i)] = uint16_t(0xC000 | ((i + t * 512) & 0x0FFF));
        const ClientImage image = {64, 64, 64 * 2, 1, texels.data()};
        const int32_t index = ui.CreateTexture(64, 64, 0);
        ui.WritePixels(index, 0, 0, &image);
        textures.push_back(index);
        ui.DrawTexture(index, 0, 0, 64, 64);  // sends the written pixels to the device
    }
    ui.EndFrame();
    for (int q = 0; q < kQuads; ++q)
        f.quads.push_back(
            {textures[size_t(q % kTextures)], (q * 53) % (uibench::kHeight - 64), (q * 37) % (uibench::kWidth - 64)});
    // "宠物状态良好" and its line number, or a Latin line.
    for (int l = 0; l < kLines; ++l) {
        f.lines.push_back(l % 2 ? "Pet status line " + std::to_string(l)
                                : "\xB3\xE8\xCE\xEF\xD7\xB4\xCC\xAC\xC1\xBC\xBA\xC3 " + std::to_string(l));
        const LONG top = LONG((l * 15) % (uibench::kHeight - 20));
        f.lineRects.push_back({20, top, 620, top + 20});
    }

    UIDrawContext* context = ui.GetDrawContext();
    f.font = context->FindFont("bench");
    if (!f.font || FAILED(D3DXCreateSprite(f.device, &f.sprite)))
        return false;
    NiDX9Renderer* renderer = NiDX9Renderer::GetRenderer();
    for (int32_t index : textures) {
        IDirect3DBaseTexture9* d3d = renderer->GetD3DTexture(ui.GetTextureStore()->GetEntry(index)->texture);
        if (!d3d)
            return false;
        f.d3dTextures.push_back(static_cast<IDirect3DTexture9*>(d3d));
    }
    return true;
}

void SetFrameCounter(benchmark::State& state) {
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_GuiFrameThroughTheUiRenderer(benchmark::State& state) {
    Frame& f = *frame;
    IUIRenderer& ui = *f.ui;
    for (auto _ : state) {
        ui.BeginFrame();
        for (int l = 0; l < kLines; ++l) {
            for (int q = l * kQuadsPerLine; q < (l + 1) * kQuadsPerLine; ++q)
                ui.DrawTexture(f.quads[size_t(q)].texture, f.quads[size_t(q)].top, f.quads[size_t(q)].left, 64, 64);
            ui.DrawText(f.lines[size_t(l)].c_str(), &f.lineRects[size_t(l)], nullptr, 0x0A);
        }
        ui.EndFrame();
        uibench::UiBenchLibrary::FinishFrame();
    }
    SetFrameCounter(state);
}

void BM_SameFrameStraightOnD3DX(benchmark::State& state) {
    Frame& f = *frame;
    const RECT source = {0, 0, 64, 64};
    const D3DXVECTOR3 origin(0.0f, 0.0f, 0.0f);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    for (auto _ : state) {
        f.sprite->Begin(D3DXSPRITE_ALPHABLEND);
        f.device->SetRenderState(D3DRS_ZENABLE, FALSE);
        for (int l = 0; l < kLines; ++l) {
            for (int q = l * kQuadsPerLine; q < (l + 1) * kQuadsPerLine; ++q) {
                const Quad& quad = f.quads[size_t(q)];
                D3DXMATRIX move;
                D3DXMatrixTranslation(&move, float(quad.left), float(quad.top), 0.0f);
                f.sprite->SetTransform(&move);
                f.sprite->Draw(f.d3dTextures[size_t(q % kTextures)], &source, nullptr, &origin, 0xFFFFFFFFu);
            }
            f.sprite->SetTransform(&identity);
            RECT rect = f.lineRects[size_t(l)];
            f.font->DrawTextA(f.sprite, f.lines[size_t(l)].c_str(), -1, &rect, DT_LEFT, 0xFFFFFFFFu);
        }
        f.sprite->End();
        f.device->SetRenderState(D3DRS_ZENABLE, TRUE);
        uibench::UiBenchLibrary::FinishFrame();
    }
    SetFrameCounter(state);
}

}  // namespace

BENCHMARK(BM_GuiFrameThroughTheUiRenderer)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(0.5)->Repetitions(9);
BENCHMARK(BM_SameFrameStraightOnD3DX)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(0.5)->Repetitions(9);

int main(int argc, char** argv) {
    int result = 1;
    {
        const uibench::UiBenchLibrary library("bench_ui_frame");
        Frame f;
        f.ui = library.Ui();
        if (f.ui) {
            f.device = library.Device();
            if (Prepare(f)) {
                frame = &f;
                std::map<std::string, double> cpu;
                const std::map<std::string, double> medians = petbench::RunInterleavedMedians(argc, argv, &cpu);
                frame = nullptr;
                const char* ui = "BM_GuiFrameThroughTheUiRenderer";
                const char* straight = "BM_SameFrameStraightOnD3DX";
                if (medians.count(ui) && medians.count(straight) && cpu.count(ui) && cpu.count(straight)) {
                    std::printf(
                        "GUI frame of %d textures and %d lines at %d x %d (medians): through the UI renderer %.1f "
                        "fps, straight on one sprite and font %.1f fps, ratio of frame times %.3f (target at most "
                        "1.25); on the client's thread %.0f us against %.0f us, ratio %.3f\n",
                        kQuads, kLines, uibench::kWidth, uibench::kHeight, 1e6 / medians.at(ui),
                        1e6 / medians.at(straight), medians.at(ui) / medians.at(straight), cpu.at(ui), cpu.at(straight),
                        cpu.at(ui) / cpu.at(straight));
                }
                result = 0;
            }
            if (f.sprite)
                f.sprite->Release();
        }
    }
    return result;
}
