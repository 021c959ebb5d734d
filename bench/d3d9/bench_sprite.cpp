// 10,000 sprites a frame on a 1024 x 768 back buffer, through the D3DX sprite and, for the peer,
// the same quads issued straight to OpenGL in a context of its own: the same texture, blending,
// vertex layout and streaming, with the vertices built on the CPU each frame as the sprite does.
// Both wait for the frame to finish (glFinish), so the figures are whole frames.

#include "bench/MedianRatio.h"
#include "platform/d3d9/GlHeaders.h"
#include "platform/d3d9/d3dx9.h"
#include "platform/win/Windows.h"
#include "tests/support/HeadlessDevice.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Draws one fixed set of tinted, alpha-blended quads in two ways and times whole frames of each.
// DeviceSide and GlSide each own their drawing resources and offer the same Open, MakeCurrent and
// Frame, so the RunFrames template can time either. The main function opens the device first,
// because the peer's context is created on the EGL display the device made current. It then
// publishes both sides and the placements through file-level pointers, runs the benchmarks and
// prints the two frame rates and their ratio.
constexpr UINT kWidth = 1024, kHeight = 768;
constexpr int kSprites = 10000;
constexpr int kTexture = 32;

struct Placement {
    float x, y;
    D3DCOLOR color;
};

// Where each sprite goes: spread over the screen, partly overlapping, each with its own tint.
std::vector<Placement> Placements() {
    std::vector<Placement> out(kSprites);
    // The moduli 992 and 736 keep each sprite wholly on screen. The shift binds tighter than the
    // OR and clears the hash's top byte, so alpha is 0xC0 for every sprite. Sprite 1 lands at (37,
    // 53) with colour 0xC09E3779; sprite 27 wraps to x = 999 % 992 = 7.
    for (int i = 0; i < kSprites; ++i)
        out[size_t(i)] = {float((i * 37) % (kWidth - kTexture)), float((i * 53) % (kHeight - kTexture)),
                          0xC0000000u | uint32_t(i * 2654435761u) >> 8};
    return out;
}

// White texels whose alpha rises from 128 in the left column to 252 in the right, so it never
// overflows its byte. Both sides upload the same words, as A8R8G8B8 here and as BGRA bytes there.
std::vector<uint32_t> TextureTexels() {
    std::vector<uint32_t> texels(kTexture * kTexture);
    for (int y = 0; y < kTexture; ++y)
        for (int x = 0; x < kTexture; ++x)
            texels[size_t(y * kTexture + x)] = uint32_t(128 + x * 4) << 24 | 0xFFFFFFu;
    return texels;
}

// The device side: a hidden window with the device, one sprite and one managed texture.
struct DeviceSide {
    // Declared first, so it is built before device reads it and destroyed last, after the
    // destructor has released the sprite and texture.
    pettest::HeadlessDevice headless{"bench_sprite", int(kWidth), int(kHeight)};
    IDirect3DDevice9* device = headless.Device();
    ID3DXSprite* sprite = nullptr;
    IDirect3DTexture9* texture = nullptr;
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;

    bool Open() {
        if (!device || FAILED(D3DXCreateSprite(device, &sprite)) ||
            FAILED(
                device->CreateTexture(kTexture, kTexture, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr)))
            return false;
        D3DLOCKED_RECT locked;
        texture->LockRect(0, &locked, nullptr, 0);
        const std::vector<uint32_t> texels = TextureTexels();
        // Copied row by row, since Pitch may be larger than the 128 bytes of a row.
        for (int y = 0; y < kTexture; ++y)
            std::copy(&texels[size_t(y * kTexture)], &texels[size_t(y * kTexture)] + kTexture,
                      reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch));
        texture->UnlockRect(0);
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);  // makes its context current
        // Borrowed handles: they are kept to make this context current again later, and the
        // destructor leaves them alone.
        display = eglGetCurrentDisplay();
        context = eglGetCurrentContext();
        return context != EGL_NO_CONTEXT;
    }
    void MakeCurrent() const { eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context); }
    void Frame(const std::vector<Placement>& placements) const {
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF203040u, 1.0f, 0);
        device->BeginScene();
        sprite->Begin(D3DXSPRITE_ALPHABLEND);
        // Set between Begin and End, ahead of the draws, so it holds for the sprites; the peer
        // disables its depth test too.
        device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
        for (const Placement& p : placements) {
            const D3DXVECTOR3 at(p.x, p.y, 0.0f);
            // With no source rectangle and no centre, the whole texture is drawn with its top left
            // corner at the position, which is the quad GlSide::Frame builds.
            sprite->Draw(texture, nullptr, nullptr, &at, p.color);
        }
        sprite->End();
        device->EndScene();
        // Waits on whichever context is current, so MakeCurrent must have run before the frame.
        glFinish();
    }
    ~DeviceSide() {
        if (texture)
            texture->Release();
        if (sprite)
            sprite->Release();
    }
};

// The peer: a context of its own on the same display (configless, as the device's), a framebuffer
// object of the same size, and fixed-function drawing of the same vertices.
struct GlSide {
    // 28 bytes a vertex. OpenGL is told to read only x and y of the position; z and rhw still
    // travel in the upload, 1,120,000 bytes a frame.
    struct Vertex {
        float x, y, z, rhw;
        uint32_t color;
        float u, v;
    };
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    GLuint framebuffer = 0, colour = 0, texture = 0, vertexBuffer = 0, indexBuffer = 0;
    std::vector<Vertex> vertices;

    bool Open(EGLDisplay shared) {
        display = shared;
        eglBindAPI(EGL_OPENGL_API);
        // The compatibility profile is needed for the matrix stack, client arrays and texture
        // environment used below, which a core profile lacks.
        const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION,
                                         3,
                                         EGL_CONTEXT_MINOR_VERSION,
                                         3,
                                         EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                         EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
                                         EGL_NONE};
        context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttribs);
        // Must succeed before any GL call below, or the objects and state would go into the
        // device's context.
        if (context == EGL_NO_CONTEXT || !MakeCurrent())
            return false;

        glGenTextures(1, &colour);
        glBindTexture(GL_TEXTURE_2D, colour);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
        glViewport(0, 0, kWidth, kHeight);

        const std::vector<uint32_t> texels = TextureTexels();
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTexture, kTexture, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
        // The texture has one level, and the default minifying filter expects mipmaps, so without
        // this it would be incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glEnable(GL_TEXTURE_2D);
        // Texel times vertex colour: at the left edge alpha is 128/255 * 192/255, about 0.38.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, kWidth, kHeight, 0, -1, 1);  // pixels, y down
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();

        std::vector<uint16_t> indices(size_t(kSprites) * 6);
        for (size_t q = 0; q < size_t(kSprites); ++q) {
            // Sprite 1 gives 4, 5, 6 and 4, 6, 7. The last vertex is 39999, within 16 bits; more
            // than 16384 sprites would wrap and need wider indices.
            const auto b = uint16_t(q * 4);
            const uint16_t quad[6] = {b, uint16_t(b + 1), uint16_t(b + 2), b, uint16_t(b + 2), uint16_t(b + 3)};
            std::copy(quad, quad + 6, &indices[q * 6]);
        }
        glGenBuffers(1, &indexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 2), indices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &vertexBuffer);
        // The pointer calls below record the buffer bound here and take offsets into it. Both
        // buffers stay bound, and Frame relies on that, as it binds nothing itself.
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        const GLsizei stride = sizeof(Vertex);
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(2, GL_FLOAT, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
        glEnableClientState(GL_COLOR_ARRAY);
        // A D3DCOLOR lies in memory as blue, green, red, alpha, hence GL_BGRA in place of a
        // component count.
        glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
        vertices.reserve(size_t(kSprites) * 4);
        // Picks up an error left by any of the GL calls above.
        return glGetError() == GL_NO_ERROR;
    }
    bool MakeCurrent() const { return eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) == EGL_TRUE; }
    void Frame(const std::vector<Placement>& placements) {
        // The same colour as the device's 0xFF203040: 0.125 * 255 = 31.9 rounds to 0x20, and
        // likewise 0x30 and 0x40.
        glClearColor(0.125f, 0.1875f, 0.25f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        vertices.clear();
        const float size = float(kTexture);
        for (const Placement& p : placements) {
            vertices.push_back({p.x, p.y, 0, 1, p.color, 0, 0});
            vertices.push_back({p.x + size, p.y, 0, 1, p.color, 1, 0});
            vertices.push_back({p.x + size, p.y + size, 0, 1, p.color, 1, 1});
            vertices.push_back({p.x, p.y + size, 0, 1, p.color, 0, 1});
        }
        const GLsizeiptr bytes = GLsizeiptr(vertices.size() * sizeof(Vertex));
        // Null data asks for fresh storage under the same buffer name, so the driver need not wait
        // for draws still using the old contents, and the recorded pointers stay valid.
        glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices.data());
        // The count is fixed, so placements must hold at least kSprites entries; fewer would make
        // the indices run past the uploaded vertices.
        glDrawElements(GL_TRIANGLES, kSprites * 6, GL_UNSIGNED_SHORT, nullptr);
        glFinish();
    }
    ~GlSide() {
        // Destroying the context also frees its buffers, textures and framebuffer, as it shares
        // them with no other.
        if (context != EGL_NO_CONTEXT)
            eglDestroyContext(display, context);
    }
};

// Benchmark functions receive only the state, so the sides reach them through these pointers. They
// own nothing and point at locals of main, which outlive the run.
DeviceSide* g_device = nullptr;
GlSide* g_gl = nullptr;
std::vector<Placement> g_placements;

template <typename Side>
void RunFrames(benchmark::State& state, Side& side) {
    // Runs of the two sides alternate, so each must claim its context first; this and the first
    // frame stay outside the timed loop.
    side.MakeCurrent();
    side.Frame(g_placements);  // warm-up: buffers grown, shaders compiled
    for (auto _ : state)
        side.Frame(g_placements);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void SpritesThroughDevice(benchmark::State& state) { RunFrames(state, *g_device); }

void SpritesThroughOpenGl(benchmark::State& state) { RunFrames(state, *g_gl); }

// Repeated and interleaved, so that a change in the machine's load does not decide the ratio.
BENCHMARK(SpritesThroughOpenGl)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5)->Repetitions(7);
// Real time is measured because a thread blocked in glFinish may use little CPU time. The function
// names are also the keys main looks up in the medians.
BENCHMARK(SpritesThroughDevice)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5)->Repetitions(7);

}  // namespace

int main(int argc, char** argv) {
    DeviceSide device;
    GlSide gl;
    // The order matters: device.Open fills in device.display, and a failure there skips the peer.
    if (!device.Open() || !gl.Open(device.display)) {
        std::fprintf(stderr, "bench_sprite: no device or OpenGL context\n");
        return 1;
    }
    g_device = &device;
    g_gl = &gl;
    g_placements = Placements();
    const std::map<std::string, double> medianMilliseconds = petbench::RunInterleavedMedians(argc, argv);
    const auto ours = medianMilliseconds.find("SpritesThroughDevice");
    const auto peer = medianMilliseconds.find("SpritesThroughOpenGl");
    // The ratio needs both medians; if either is absent, nothing is printed. Times are in
    // milliseconds: 2.0 for the peer and 2.4 for the device give 500 and 416.7 fps and a ratio of
    // 1.200.
    if (ours != medianMilliseconds.end() && peer != medianMilliseconds.end())
        std::printf(
            "%d sprites at %u x %u (medians): OpenGL %.1f fps, device %.1f fps, device / OpenGL "
            "time %.3f (target at most 1.25)\n",
            kSprites, kWidth, kHeight, 1e3 / peer->second, 1e3 / ours->second, ours->second / peer->second);
    // Locals are destroyed in reverse order, the peer first. With the device's context current,
    // the peer's can go at once, and the sprite and texture are then released under their own
    // context.
    device.MakeCurrent();
    return 0;
}
