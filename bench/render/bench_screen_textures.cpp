// 1,000 turned screen textures a frame at 1024 x 768, each 48 x 48 pixels cut from one of four
// 64 x 64 textures: drawn through ScreenTexture::Draw, which builds its scale, turn and move
// matrices and finds its device texture on every draw, against the same sprite draws with their
// matrices and device textures found once before the loop, in the same run. Both clear the back
// buffer, draw inside one sprite batch and finish the frame on the rasteriser. Reports frames per
// second and the ratio of the medians (target at most 1.05), and the same for the time on the
// client's thread.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/CheckerTexture.h"
#include "bench/MedianRatio.h"
#include "bench/ui/UiBenchLibrary.h"
#include "platform/d3d9/d3dx9math.h"
#include "platform/engine/images/NiPixelData.h"
#include "platform/engine/images/NiSourceTexture.h"
#include "render/ScreenTexture.h"

namespace {

constexpr int kCount = 1000;
constexpr int kTextures = 4;
constexpr int kSide = 48;

struct Scene {
    uibench::UiBenchLibrary* library = nullptr;
    ID3DXSprite* sprite = nullptr;
    std::vector<NiSourceTexturePtr> textures;
    std::vector<ScreenTexturePtr> screenTextures;
    // The same draws, prepared.
    std::vector<D3DXMATRIX> transforms;
    std::vector<IDirect3DTexture9*> deviceTextures;
};
Scene* scene = nullptr;

// Texture i's place: a grid over the window, each turned a little further.
void Place(int i, int& left, int& top, float& angle) {
    left = (i % 40) * 25;
    top = (i / 40) * 30;
    angle = 0.01f * static_cast<float>(i);
}

void ClearFrame(IDirect3DDevice9* device) {
    device->BeginScene();
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF204060, 1.0f, 0);
}

void EndFrame(IDirect3DDevice9* device) {
    device->EndScene();
    uibench::UiBenchLibrary::FinishFrame();
}

void SetFrameCounter(benchmark::State& state) {
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ScreenTextureDraws(benchmark::State& state) {
    Scene& s = *scene;
    IDirect3DDevice9* device = s.library->Device();
    for (auto _ : state) {
        ClearFrame(device);
        s.sprite->Begin(D3DXSPRITE_ALPHABLEND);
        for (const ScreenTexturePtr& texture : s.screenTextures)
            texture->Draw(s.sprite);
        s.sprite->End();
        EndFrame(device);
    }
    SetFrameCounter(state);
}

void BM_PreparedSpriteDraws(benchmark::State& state) {
    Scene& s = *scene;
    IDirect3DDevice9* device = s.library->Device();
    const RECT source{0, 0, 64, 64};
    const D3DXVECTOR3 centre(32.0f, 32.0f, 0.0f);
    const D3DXVECTOR3 position(0.0f, 0.0f, 0.0f);
    for (auto _ : state) {
        ClearFrame(device);
        s.sprite->Begin(D3DXSPRITE_ALPHABLEND);
        for (int i = 0; i < kCount; ++i) {
            s.sprite->SetTransform(&s.transforms[i]);
            s.sprite->Draw(s.deviceTextures[i], &source, &centre, &position, 0xFFFFFFFF);
        }
        s.sprite->End();
        EndFrame(device);
    }
    SetFrameCounter(state);
}

bool Prepare(Scene& s) {
    if (!s.library->Ui() || FAILED(D3DXCreateSprite(s.library->Device(), &s.sprite)))
        return false;
    NiDX9Renderer* renderer = NiDX9Renderer::GetRenderer();
    for (int t = 0; t < kTextures; ++t)
        s.textures.push_back(MakeCheckerTexture(t, 61));
    for (int i = 0; i < kCount; ++i) {
        int left = 0;
        int top = 0;
        float angle = 0.0f;
        Place(i, left, top, angle);
        NiSourceTexture* texture = s.textures[i % kTextures];
        ScreenTexturePtr screen = new ScreenTexture(0, texture);
        screen->SetSourceRect(0, 0, 64, 64);
        screen->SetScreenRect(left, top, left + kSide, top + kSide, angle);
        s.screenTextures.push_back(screen);

        D3DXMATRIX scale, turn, move, transform;
        D3DXMatrixScaling(&scale, kSide / 64.0f, kSide / 64.0f, 1.0f);
        D3DXMatrixRotationZ(&turn, angle);
        D3DXMatrixTranslation(&move, left + kSide * 0.5f, top + kSide * 0.5f, 0.0f);
        D3DXMatrixMultiply(&transform, &scale, &turn);
        D3DXMatrixMultiply(&transform, &transform, &move);
        s.transforms.push_back(transform);
        IDirect3DBaseTexture9* device = renderer ? renderer->GetD3DTexture(texture) : nullptr;
        if (!device)
            return false;
        s.deviceTextures.push_back(static_cast<IDirect3DTexture9*>(device));
    }
    return true;
}

}  // namespace

BENCHMARK(BM_ScreenTextureDraws)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(0.5)->Repetitions(9);
BENCHMARK(BM_PreparedSpriteDraws)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(0.5)->Repetitions(9);

int main(int argc, char** argv) {
    uibench::UiBenchLibrary library("bench_screen_textures");
    Scene s;
    s.library = &library;
    if (!Prepare(s)) {
        std::fprintf(stderr, "the screen textures could not be made\n");
        return 1;
    }
    scene = &s;
    std::map<std::string, double> cpu;
    const std::map<std::string, double> medians = petbench::RunInterleavedMedians(argc, argv, &cpu);
    std::printf(
        "1,000 turned screen textures at %d x %d (medians): through ScreenTexture::Draw %.1f fps, prepared "
        "sprite draws %.1f fps, ratio of frame times %.3f (target at most 1.05); on the client's thread "
        "%.0f us against %.0f us, ratio %.3f\n",
        uibench::kWidth, uibench::kHeight, 1e6 / petbench::MedianOf(medians, "BM_ScreenTextureDraws"),
        1e6 / petbench::MedianOf(medians, "BM_PreparedSpriteDraws"),
        petbench::MedianRatio(medians, "BM_ScreenTextureDraws", "BM_PreparedSpriteDraws"),
        petbench::MedianOf(cpu, "BM_ScreenTextureDraws"), petbench::MedianOf(cpu, "BM_PreparedSpriteDraws"),
        petbench::MedianRatio(cpu, "BM_ScreenTextureDraws", "BM_PreparedSpriteDraws"));
    scene = nullptr;
    s.screenTextures.clear();
    s.textures.clear();
    s.sprite->Release();
    return 0;
}
