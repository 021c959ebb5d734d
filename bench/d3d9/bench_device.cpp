// The device against OpenGL driven by hand, interleaved, in three forms:
// - small draws: 10,000 lit, textured boxes a frame on a 64 x 48 back buffer, each with the calls
//   the engine's renderer makes for a shape (world matrix, properties, material, light, texture
//   stages and samplers, then an immediate indexed draw), against the same drawing in OpenGL with
//   one draw per box and only the state that changes (unbatched), and against a hand-batched
//   OpenGL frame (boxes moved into world space on the CPU, one draw per texture and material);
// - 1,000 textured triangles covering a 1024 x 768 frame, through the device and straight through
//   OpenGL;
// - llvmpipe's own limit at 1024 x 768: one full-screen textured quad and the read-back.
// Every frame is cleared, drawn and read back as a present does.
#include "bench/MedianRatio.h"
#include "platform/d3d9/EglContext.h"
#include "platform/d3d9/GlHeaders.h"
#include "platform/d3d9/d3d9.h"
#include "platform/win/HostWindow.h"
#include "platform/win/Windows.h"
#include "tests/support/HeadlessDevice.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
// 25 × 20 cells make 500 quads, or 1,000 triangles, each cell measuring 40.96 × 38.4 pixels.
constexpr int kColumns = 25;
constexpr int kRows = 20;  // 25 × 20 quads, two triangles each
constexpr int kTextureSize = 256;

constexpr int kSmallWidth = 64;
constexpr int kSmallHeight = 48;
constexpr int kDraws = 10000;
constexpr int kTextures = 4;
constexpr int kMaterials = 3;
constexpr int kSmallTexture = 16;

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

std::vector<uint32_t> MakeTexels(int size, uint32_t tint) {
    std::vector<uint32_t> texels(size_t(size) * size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x)
            texels[size_t(y) * size + x] = (0xFF000000u | (x << 16) | (y << 8) | ((x ^ y) & 255)) ^ tint;
    }
    return texels;
}

const std::vector<Vertex> g_grid = MakeGrid();
const std::vector<uint32_t> g_texels = MakeTexels(kTextureSize, 0);

// ---- The small draws' scene ----------------------------------------------------------------------

// A box vertex as the engine interleaves it: position, normal, one coordinate set.
struct LitVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};

// A box of side 2: four vertices and two triangles per face, every face wound counter-clockwise
// seen from outside.
struct Box {
    std::vector<LitVertex> vertices;
    std::vector<uint16_t> indices;
    Box() {
        const float n[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        for (int face = 0; face < 6; ++face) {
            const int axis = face / 2;
            const float sign = n[face][axis];
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            const auto base = static_cast<uint16_t>(vertices.size());
            for (int corner = 0; corner < 4; ++corner) {
                float p[3];
                p[axis] = sign;
                p[u] = corner == 1 || corner == 2 ? 1.f : -1.f;
                p[v] = corner >= 2 ? 1.f : -1.f;
                vertices.push_back(
                    {p[0], p[1], p[2], n[face][0], n[face][1], n[face][2], p[u] * 0.5f + 0.5f, p[v] * 0.5f + 0.5f});
            }
            const uint16_t quad[6] = {0, 1, 2, 0, 2, 3};
            for (int k = 0; k < 6; ++k) {
                // Seen from outside, the faces on the negative side wind the other way round.
                const uint16_t corner = sign > 0 ? quad[k] : quad[k % 3 == 1 ? k + 1 : k % 3 == 2 ? k - 1 : k];
                indices.push_back(static_cast<uint16_t>(base + corner));
            }
        }
    }
};

const Box g_box;

// Row-major matrices as Direct3D takes them (row vectors), which OpenGL reads as column-major.
D3DMATRIX Identity() {
    D3DMATRIX m{};
    m._11 = m._22 = m._33 = m._44 = 1.f;
    return m;
}

// A left-handed view looking down +z from the origin, and a perspective projection onto the small
// target (Direct3D's depth 0 to 1).
D3DMATRIX Projection() {
    D3DMATRIX m{};
    const float yScale = 1.f / std::tan(0.5f), xScale = yScale * kSmallHeight / kSmallWidth;
    const float zn = 1.f, zf = 200.f;
    m._11 = xScale;
    m._22 = yScale;
    m._33 = zf / (zf - zn);
    m._34 = 1.f;
    m._43 = -zn * zf / (zf - zn);
    return m;
}

struct Draw {
    D3DMATRIX world;
    int texture;
    int material;
    bool blend;
};

// Boxes spread through the view, 10,000 of them, a few pixels each; textures and materials cycle
// so that state changes between neighbours as it does between the shapes of a scene.
std::vector<Draw> MakeDraws() {
    std::vector<Draw> draws;
    for (int i = 0; i < kDraws; ++i) {
        D3DMATRIX world = Identity();
        const float scale = 0.4f + 0.1f * float(i % 5);
        world._11 = world._22 = world._33 = scale;
        const float depth = 20.f + float(i % 97);
        world._41 = (float((i * 37) % 101) / 50.f - 1.f) * depth * 0.9f;
        world._42 = (float((i * 53) % 89) / 44.f - 1.f) * depth * 0.6f;
        world._43 = depth;
        draws.push_back({world, i % kTextures, (i / kTextures) % kMaterials, i % kTextures == kTextures - 1});
    }
    return draws;
}

const std::vector<Draw> g_draws = MakeDraws();

D3DMATERIAL9 MaterialOf(int index) {
    D3DMATERIAL9 m{};
    const float tone = 0.5f + 0.2f * float(index);
    m.Diffuse = {tone, 0.8f, 1.f - 0.3f * float(index), 0.75f};
    m.Ambient = {0.3f, 0.3f, 0.3f, 1.f};
    m.Emissive = {0.f, 0.f, 0.f, 1.f};
    m.Power = 10.f;
    return m;
}

D3DLIGHT9 Light() {
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {1.f, 1.f, 1.f, 1.f};
    light.Direction = {0.3f, -0.6f, 0.74f};
    return light;
}

// Pixels of a frame that are not the clear colour, so that the forms can be seen to draw alike.
double Covered(const std::vector<uint32_t>& frame, uint32_t clear) {
    size_t covered = 0;
    for (uint32_t pixel : frame)
        covered += (pixel & 0xFFFFFFu) != (clear & 0xFFFFFFu);
    return double(covered);
}

// ---- Device forms --------------------------------------------------------------------------------

// A managed texture holding the texels.
IDirect3DTexture9* MakeTexture(IDirect3DDevice9* device, int size, const std::vector<uint32_t>& texels) {
    IDirect3DTexture9* texture = nullptr;
    device->CreateTexture(UINT(size), UINT(size), 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr);
    D3DLOCKED_RECT locked{};
    texture->LockRect(0, &locked, nullptr, 0);
    for (int y = 0; y < size; ++y)
        std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch, &texels[size_t(y) * size],
                    size_t(size) * 4);
    texture->UnlockRect(0);
    return texture;
}

// The calls the engine's renderer makes for one lit, textured shape with one directional light.
void DrawShapeAsTheEngineDoes(IDirect3DDevice9* device, const Draw& draw, const D3DMATERIAL9& material,
                              const D3DLIGHT9& light, IDirect3DTexture9* texture) {
    device->SetTransform(D3DTS_WORLD, &draw.world);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, draw.blend ? TRUE : FALSE);
    if (draw.blend) {
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    }
    device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    device->SetRenderState(D3DRS_STENCILENABLE, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    device->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
    device->SetMaterial(&material);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetRenderState(D3DRS_NORMALIZENORMALS, TRUE);
    device->SetRenderState(D3DRS_SPECULARENABLE, FALSE);
    device->SetRenderState(D3DRS_COLORVERTEX, FALSE);
    device->SetRenderState(D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_MATERIAL);
    device->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_MATERIAL);
    device->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_MATERIAL);
    device->SetRenderState(D3DRS_SPECULARMATERIALSOURCE, D3DMCS_MATERIAL);
    device->SetRenderState(D3DRS_FOGENABLE, FALSE);
    device->SetLight(0, &light);
    device->LightEnable(0, TRUE);
    device->SetRenderState(D3DRS_AMBIENT, 0xFF404040u);
    device->SetTexture(0, texture);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    device->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    device->SetTexture(1, nullptr);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    device->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1);
    device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, UINT(g_box.vertices.size()), UINT(g_box.indices.size() / 3),
                                   g_box.indices.data(), D3DFMT_INDEX16, g_box.vertices.data(), sizeof(LitVertex));
}

void SmallDrawsThroughDevice(benchmark::State& state) {
    const pettest::HeadlessDevice side("bench_device", kSmallWidth, kSmallHeight);
    IDirect3DDevice9* device = side.Device();
    if (!device) {
        state.SkipWithError("no device");
        return;
    }
    IDirect3DTexture9* textures[kTextures];
    for (int i = 0; i < kTextures; ++i)
        textures[i] = MakeTexture(device, kSmallTexture, MakeTexels(kSmallTexture, 0x00102030u * uint32_t(i)));
    D3DMATERIAL9 materials[kMaterials];
    for (int i = 0; i < kMaterials; ++i)
        materials[i] = MaterialOf(i);
    const D3DLIGHT9 light = Light();
    const D3DMATRIX view = Identity(), projection = Projection();
    for (auto _ : state) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF203040u, 1.f, 0);
        device->BeginScene();
        device->SetTransform(D3DTS_VIEW, &view);
        device->SetTransform(D3DTS_PROJECTION, &projection);
        for (const Draw& draw : g_draws)
            DrawShapeAsTheEngineDoes(device, draw, materials[draw.material], light, textures[draw.texture]);
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr, nullptr);
    }
    std::vector<uint32_t> frame;
    int width = 0, height = 0;
    ReadWindowFrame(side.Window(), frame, width, height);
    state.counters["covered_px"] = Covered(frame, 0xFF203040u);
    for (IDirect3DTexture9* texture : textures)
        texture->Release();
}

// ---- OpenGL forms --------------------------------------------------------------------------------

// A context of its own with a framebuffer object of the given size (colour and depth, as the
// device's back buffer), and the read-back a present makes: the pixels into a frame store.
struct GlSide {
    std::unique_ptr<EglContext> context;
    GLuint framebuffer = 0, colour = 0, depth = 0;
    int width = 0, height = 0;
    std::vector<uint32_t> pixels, stored;

    bool Open(int w, int h) {
        context = EglContext::Create();
        if (!context)
            return false;
        width = w;
        height = h;
        glGenTextures(1, &colour);
        glBindTexture(GL_TEXTURE_2D, colour);
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, w, h);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
        glViewport(0, 0, w, h);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        pixels.resize(size_t(w) * h);
        stored.resize(size_t(w) * h);
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    GLuint MakeTexture(int size, const std::vector<uint32_t>& texels) const {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
        return texture;
    }
    void ReadBack() {
        glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
        std::memcpy(stored.data(), pixels.data(), pixels.size() * 4);
        benchmark::DoNotOptimize(stored.data());
    }
    ~GlSide() {
        if (!context)
            return;
        context->MakeCurrent();
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(1, &depth);
        glDeleteTextures(1, &colour);
    }
};

// One stream buffer for vertices and one for indices, orphaned when full, as immediate draws use.
struct GlStream {
    GLuint buffer = 0;
    GLenum target;
    size_t used = 0;
    static constexpr size_t kCapacity = 4u << 20;
    explicit GlStream(GLenum t) : target(t) {
        glGenBuffers(1, &buffer);
        glBindBuffer(target, buffer);
        glBufferData(target, kCapacity, nullptr, GL_STREAM_DRAW);
    }
    ~GlStream() { glDeleteBuffers(1, &buffer); }
    size_t Append(const void* data, size_t bytes, size_t align) {
        size_t at = (used + align - 1) / align * align;
        if (at + bytes > kCapacity) {
            glBufferData(target, kCapacity, nullptr, GL_STREAM_DRAW);
            at = 0;
        }
        glBufferSubData(target, GLintptr(at), GLsizeiptr(bytes), data);
        used = at + bytes;
        return at;
    }
};

// The fixed-function state the small draws share: one directional light, materials, depth and
// culling as the device sets them, the view and projection (OpenGL's conventions); and the textures.
void SetUpLitScene(const GlSide& side, GLuint textures[kTextures]) {
    for (int i = 0; i < kTextures; ++i)
        textures[i] = side.MakeTexture(kSmallTexture, MakeTexels(kSmallTexture, 0x00102030u * uint32_t(i)));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_LIGHTING);
    glEnable(GL_NORMALIZE);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const GLfloat ambient[4] = {0.25f, 0.25f, 0.25f, 1.f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glMatrixMode(GL_PROJECTION);
    const D3DMATRIX projection = Projection();
    glLoadMatrixf(&projection.m[0][0]);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const D3DLIGHT9 light = Light();
    const GLfloat toLight[4] = {-light.Direction.x, -light.Direction.y, -light.Direction.z, 0.f};
    const GLfloat white[4] = {1.f, 1.f, 1.f, 1.f};
    glLightfv(GL_LIGHT0, GL_POSITION, toLight);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glEnable(GL_LIGHT0);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
}

void SetMaterial(int index) {
    const D3DMATERIAL9 m = MaterialOf(index);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, &m.Diffuse.r);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, &m.Ambient.r);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, &m.Emissive.r);
}

void PointArraysAt(size_t offset) {
    const GLsizei stride = sizeof(LitVertex);
    glVertexPointer(3, GL_FLOAT, stride, reinterpret_cast<void*>(offset));
    glNormalPointer(GL_FLOAT, stride, reinterpret_cast<void*>(offset + 12));
    glTexCoordPointer(2, GL_FLOAT, stride, reinterpret_cast<void*>(offset + 24));
}

// One draw per box, its vertices and indices streamed as an immediate draw streams them, and only
// the state that changed from the box before set: the modelview, blending, material and texture.
void SmallDrawsGlUnbatched(benchmark::State& state) {
    GlSide side;
    if (!side.Open(kSmallWidth, kSmallHeight)) {
        state.SkipWithError("no OpenGL");
        return;
    }
    GLuint textures[kTextures];
    SetUpLitScene(side, textures);
    GlStream vertices(GL_ARRAY_BUFFER), indices(GL_ELEMENT_ARRAY_BUFFER);
    const size_t vertexBytes = g_box.vertices.size() * sizeof(LitVertex);
    const size_t indexBytes = g_box.indices.size() * sizeof(uint16_t);
    PointArraysAt(0);  // each draw moves its first vertex instead
    for (auto _ : state) {
        glClearColor(0.125f, 0.1875f, 0.25f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        int texture = -1, material = -1, blend = -1;
        for (const Draw& draw : g_draws) {
            glLoadMatrixf(&draw.world.m[0][0]);  // the view is the identity
            if (int(draw.blend) != blend) {
                blend = draw.blend;
                if (blend)
                    glEnable(GL_BLEND);
                else
                    glDisable(GL_BLEND);
            }
            if (draw.material != material)
                SetMaterial(material = draw.material);
            if (draw.texture != texture)
                glBindTexture(GL_TEXTURE_2D, textures[texture = draw.texture]);
            const size_t v = vertices.Append(g_box.vertices.data(), vertexBytes, sizeof(LitVertex));
            const size_t i = indices.Append(g_box.indices.data(), indexBytes, 2);
            glDrawElementsBaseVertex(GL_TRIANGLES, GLsizei(g_box.indices.size()), GL_UNSIGNED_SHORT,
                                     reinterpret_cast<void*>(i), GLint(v / sizeof(LitVertex)));
        }
        side.ReadBack();
    }
    state.counters["covered_px"] = Covered(side.stored, 0xFF203040u);
    glDeleteTextures(kTextures, textures);
}

// The same boxes batched by hand: each frame every box is moved into world space on the CPU and
// the boxes of one texture and material go out in one draw.
void SmallDrawsGlBatched(benchmark::State& state) {
    GlSide side;
    if (!side.Open(kSmallWidth, kSmallHeight)) {
        state.SkipWithError("no OpenGL");
        return;
    }
    GLuint textures[kTextures];
    SetUpLitScene(side, textures);
    GlStream vertices(GL_ARRAY_BUFFER), indices(GL_ELEMENT_ARRAY_BUFFER);
    std::vector<int> order[kTextures][kMaterials];
    for (int i = 0; i < kDraws; ++i)
        order[g_draws[size_t(i)].texture][g_draws[size_t(i)].material].push_back(i);
    std::vector<LitVertex> batch;
    std::vector<uint32_t> batchIndices;
    for (auto _ : state) {
        glClearColor(0.125f, 0.1875f, 0.25f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (int t = 0; t < kTextures; ++t) {
            glBindTexture(GL_TEXTURE_2D, textures[t]);
            if (t == kTextures - 1)
                glEnable(GL_BLEND);
            else
                glDisable(GL_BLEND);
            for (int m = 0; m < kMaterials; ++m) {
                SetMaterial(m);
                batch.clear();
                batchIndices.clear();
                for (int i : order[t][m]) {
                    const D3DMATRIX& w = g_draws[size_t(i)].world;
                    const auto base = uint32_t(batch.size());
                    for (const LitVertex& p : g_box.vertices) {
                        batch.push_back({p.x * w._11 + p.y * w._21 + p.z * w._31 + w._41,
                                         p.x * w._12 + p.y * w._22 + p.z * w._32 + w._42,
                                         p.x * w._13 + p.y * w._23 + p.z * w._33 + w._43,
                                         p.nx * w._11 + p.ny * w._21 + p.nz * w._31,
                                         p.nx * w._12 + p.ny * w._22 + p.nz * w._32,
                                         p.nx * w._13 + p.ny * w._23 + p.nz * w._33, p.u, p.v});
                    }
                    for (uint16_t index : g_box.indices)
                        batchIndices.push_back(base + index);
                }
                if (batch.empty())
                    continue;
                const size_t v = vertices.Append(batch.data(), batch.size() * sizeof(LitVertex), sizeof(LitVertex));
                const size_t i = indices.Append(batchIndices.data(), batchIndices.size() * 4, 4);
                PointArraysAt(v);
                glDrawElements(GL_TRIANGLES, GLsizei(batchIndices.size()), GL_UNSIGNED_INT, reinterpret_cast<void*>(i));
            }
        }
        side.ReadBack();
    }
    state.counters["covered_px"] = Covered(side.stored, 0xFF203040u);
    glDeleteTextures(kTextures, textures);
}

// ---- The full-size frame -------------------------------------------------------------------------

void GridThroughDevice(benchmark::State& state) {
    const pettest::HeadlessDevice side("bench_device", kWidth, kHeight);
    IDirect3DDevice9* device = side.Device();
    if (!device) {
        state.SkipWithError("no device");
        return;
    }
    IDirect3DTexture9* texture = MakeTexture(device, kTextureSize, g_texels);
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
        for (size_t cell = 0; cell < g_grid.size(); cell += 6)
            device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, &g_grid[cell], sizeof(Vertex));
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr, nullptr);
    }
    device->SetTexture(0, nullptr);
    texture->Release();
}

// Untransformed vertices in pixels: the orthographic projection that maps them as the device does.
void SetUpScreenSpace(const GlSide& side) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-0.5, side.width - 0.5, -0.5, side.height - 0.5, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    const GLsizei stride = sizeof(Vertex);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, stride, reinterpret_cast<void*>(0));
    glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, stride, reinterpret_cast<void*>(16));
    glTexCoordPointer(2, GL_FLOAT, stride, reinterpret_cast<void*>(20));
}

// The same frame straight through OpenGL: the same fixed-function state, the same streamed
// vertices, and the frame read back as a present does.
void GridThroughOpenGl(benchmark::State& state) {
    GlSide side;
    if (!side.Open(kWidth, kHeight)) {
        state.SkipWithError("no OpenGL");
        return;
    }
    const GLuint texture = side.MakeTexture(kTextureSize, g_texels);
    GlStream stream(GL_ARRAY_BUFFER);
    SetUpScreenSpace(side);
    const size_t bytes = 6 * sizeof(Vertex);
    for (auto _ : state) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        for (size_t cell = 0; cell < g_grid.size(); cell += 6) {
            const size_t at = stream.Append(&g_grid[cell], bytes, sizeof(Vertex));
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(at / sizeof(Vertex)), 6);
        }
        side.ReadBack();
    }
    glDeleteTextures(1, &texture);
}

// What llvmpipe can do at all for such a frame: clear, one full-screen textured quad, read back.
void FillAndReadBackLimit(benchmark::State& state) {
    GlSide side;
    if (!side.Open(kWidth, kHeight)) {
        state.SkipWithError("no OpenGL");
        return;
    }
    const GLuint texture = side.MakeTexture(kTextureSize, g_texels);
    GlStream stream(GL_ARRAY_BUFFER);
    SetUpScreenSpace(side);
    const float l = -0.5f, t = -0.5f, r = kWidth - 0.5f, b = kHeight - 0.5f;
    const Vertex quad[6] = {{l, t, 0, 1, 0xFFFFFFFFu, 0, 0}, {r, t, 0, 1, 0xFFFFFFFFu, 1, 0},
                            {r, b, 0, 1, 0xFFFFFFFFu, 1, 1}, {l, t, 0, 1, 0xFFFFFFFFu, 0, 0},
                            {r, b, 0, 1, 0xFFFFFFFFu, 1, 1}, {l, b, 0, 1, 0xFFFFFFFFu, 0, 1}};
    for (auto _ : state) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        const size_t at = stream.Append(quad, sizeof quad, sizeof(Vertex));
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(at / sizeof(Vertex)), 6);
        side.ReadBack();
    }
    glDeleteTextures(1, &texture);
}

}  // namespace

BENCHMARK(SmallDrawsThroughDevice)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.3)->Repetitions(7);
BENCHMARK(SmallDrawsGlUnbatched)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.3)->Repetitions(7);
BENCHMARK(SmallDrawsGlBatched)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.3)->Repetitions(7);
BENCHMARK(GridThroughDevice)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.3)->Repetitions(7);
BENCHMARK(GridThroughOpenGl)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.3)->Repetitions(7);
BENCHMARK(FillAndReadBackLimit)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.3)->Repetitions(7);

int main(int argc, char** argv) {
    const std::map<std::string, double> ms = petbench::RunInterleavedMedians(argc, argv);
    const double device = petbench::MedianOf(ms, "SmallDrawsThroughDevice");
    const double unbatched = petbench::MedianOf(ms, "SmallDrawsGlUnbatched");
    const double batched = petbench::MedianOf(ms, "SmallDrawsGlBatched");
    std::printf(
        "%d small draws at %d x %d (medians, per draw): device %.2f us, OpenGL unbatched %.2f us, OpenGL "
        "hand-batched %.2f us; device / unbatched %.3f (target at most 1.25), device / batched %.2f\n",
        kDraws, kSmallWidth, kSmallHeight, device * 1e3 / kDraws, unbatched * 1e3 / kDraws, batched * 1e3 / kDraws,
        device / unbatched, device / batched);
    const double grid = petbench::MedianOf(ms, "GridThroughDevice");
    const double gridGl = petbench::MedianOf(ms, "GridThroughOpenGl");
    const double limit = petbench::MedianOf(ms, "FillAndReadBackLimit");
    std::printf(
        "1,000 textured triangles at %d x %d (medians): device %.2f ms, OpenGL %.2f ms, device / OpenGL %.3f; "
        "llvmpipe's fill-and-read-back limit %.2f ms, device / limit %.2f\n",
        kWidth, kHeight, grid, gridGl, grid / gridGl, limit, grid / limit);
    return 0;
}
