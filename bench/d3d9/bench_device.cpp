// 1,000 textured triangles covering a 1024 × 768 frame, drawn through the device and the same
// drawing issued directly through OpenGL, in one run; prints both frame rates and their ratio.
#include "bench/MedianRatio.h"
#include "platform/d3d9/EglContext.h"
#include "platform/d3d9/GlHeaders.h"
#include "platform/d3d9/d3d9.h"
#include "platform/win/Windows.h"
#include "tests/support/HeadlessDevice.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kColumns = 25;
constexpr int kRows = 20;  // 25 × 20 quads, two triangles each
constexpr int kTextureSize = 256;

struct Vertex {
    float x, y, z, rhw;
    DWORD color;
    float u, v;
};

// Six vertices (two triangles) per grid cell, in screen pixels, the cells tiling the frame.
std::vector<Vertex> MakeGrid() {
    std::vector<Vertex> vertices;
    const float w = static_cast<float>(kWidth) / kColumns, h = static_cast<float>(kHeight) / kRows;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const float l = column * w - 0.5f, t = row * h - 0.5f, r = l + w, b = t + h;
            const DWORD color = 0xFF000000u | (column * 10) << 16 | (row * 12) << 8 | 0xC0;
            const Vertex a{l, t, 0, 1, color, 0, 0}, bq{r, t, 0, 1, color, 1, 0}, c{r, b, 0, 1, color, 1, 1},
                d{l, b, 0, 1, color, 0, 1};
            for (const Vertex& v : {a, bq, c, a, c, d})
                vertices.push_back(v);
        }
    }
    return vertices;
}

std::vector<uint32_t> MakeTexels() {
    std::vector<uint32_t> texels(kTextureSize * kTextureSize);
    for (int y = 0; y < kTextureSize; ++y) {
        for (int x = 0; x < kTextureSize; ++x)
            texels[y * kTextureSize + x] = 0xFF000000u | (x << 16) | (y << 8) | ((x ^ y) & 255);
    }
    return texels;
}

const std::vector<Vertex> g_grid = MakeGrid();
const std::vector<uint32_t> g_texels = MakeTexels();

void DrawThroughDevice(benchmark::State& state) {
    const pettest::HeadlessDevice headless("bench", kWidth, kHeight);
    IDirect3DDevice9* device = headless.Device();
    if (!device) {
        state.SkipWithError("no device");
        return;
    }
    IDirect3DTexture9* texture = nullptr;
    device->CreateTexture(kTextureSize, kTextureSize, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr);
    D3DLOCKED_RECT locked{};
    texture->LockRect(0, &locked, nullptr, 0);
    for (int y = 0; y < kTextureSize; ++y) {
        std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch, &g_texels[y * kTextureSize],
                    kTextureSize * 4);
    }
    texture->UnlockRect(0);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    device->SetTexture(0, texture);
    device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    for (auto _ : state) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.f, 0);
        device->BeginScene();
        for (size_t cell = 0; cell < g_grid.size(); cell += 6) {
            device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, &g_grid[cell], sizeof(Vertex));
        }
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr, nullptr);
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    device->SetTexture(0, nullptr);
    texture->Release();
}

// The same frame straight through OpenGL: the same fixed-function state, the same streamed
// vertices, and the frame read back as a present does.
void DrawThroughOpenGl(benchmark::State& state) {
    std::unique_ptr<EglContext> context = EglContext::Create();
    if (!context) {
        state.SkipWithError("no OpenGL");
        return;
    }
    GLuint framebuffer = 0, target = 0, texture = 0, buffer = 0;
    glGenTextures(1, &target);
    glBindTexture(GL_TEXTURE_2D, target);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGB8, kWidth, kHeight);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTextureSize, kTextureSize, 0, GL_BGRA, GL_UNSIGNED_BYTE, g_texels.data());
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-0.5, kWidth - 0.5, -0.5, kHeight - 0.5, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const size_t capacity = 1u << 20;
    glBufferData(GL_ARRAY_BUFFER, capacity, nullptr, GL_STREAM_DRAW);
    const GLsizei stride = sizeof(Vertex);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, stride, reinterpret_cast<void*>(0));
    glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, stride, reinterpret_cast<void*>(16));
    glTexCoordPointer(2, GL_FLOAT, stride, reinterpret_cast<void*>(20));
    std::vector<uint32_t> frame(kWidth * kHeight), stored(kWidth * kHeight);
    const size_t bytes = 6 * sizeof(Vertex);
    size_t used = 0;
    for (auto _ : state) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        for (size_t cell = 0; cell < g_grid.size(); cell += 6) {
            if (used + bytes > capacity) {
                glBufferData(GL_ARRAY_BUFFER, capacity, nullptr, GL_STREAM_DRAW);
                used = 0;
            }
            glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(used), bytes, &g_grid[cell]);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(used / sizeof(Vertex)), 6);
            used += bytes;
        }
        glReadPixels(0, 0, kWidth, kHeight, GL_BGRA, GL_UNSIGNED_BYTE, frame.data());
        std::memcpy(stored.data(), frame.data(), frame.size() * 4);
        benchmark::DoNotOptimize(stored.data());
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    glDeleteBuffers(1, &buffer);
    glDeleteTextures(1, &texture);
    glDeleteTextures(1, &target);
    glDeleteFramebuffers(1, &framebuffer);
}

}  // namespace

// Repetitions of both, interleaved at random, so that a change in the machine's load between them
// does not decide the ratio; the medians are compared.
BENCHMARK(DrawThroughOpenGl)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5)->Repetitions(7);
BENCHMARK(DrawThroughDevice)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5)->Repetitions(7);

int main(int argc, char** argv) {
    const std::map<std::string, double> millisecondsPerFrame = petbench::RunInterleavedMedians(argc, argv);
    const auto gl = millisecondsPerFrame.find("DrawThroughOpenGl");
    const auto device = millisecondsPerFrame.find("DrawThroughDevice");
    if (gl != millisecondsPerFrame.end() && device != millisecondsPerFrame.end()) {
        std::printf(
            "1,000 textured triangles at %d x %d (medians): OpenGL %.1f fps, device %.1f fps, device / OpenGL time "
            "%.3f (target at most 1.25)\n",
            kWidth, kHeight, 1e3 / gl->second, 1e3 / device->second, device->second / gl->second);
    }
    return 0;
}
