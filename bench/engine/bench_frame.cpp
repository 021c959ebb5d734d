// One whole frame at 1024 × 768: 2,000 textured objects culled for the camera and drawn through the
// back-to-front sorter, then presented. Reports frames per second.

#include "bench/CheckerTexture.h"
#include "platform/engine/core/NiInit.h"
#include "platform/engine/core/NiMemory.h"
#include "platform/engine/images/NiPixelData.h"
#include "platform/engine/images/NiSourceTexture.h"
#include "platform/engine/renderer/NiBackToFrontAccumulator.h"
#include "platform/engine/renderer/NiDX9Renderer.h"
#include "platform/engine/scene/NiCamera.h"
#include "platform/engine/scene/NiCullingProcess.h"
#include "platform/engine/scene/NiLight.h"
#include "platform/engine/scene/NiMaterialProperty.h"
#include "platform/engine/scene/NiNode.h"
#include "platform/engine/scene/NiTexturingProperty.h"
#include "platform/engine/scene/NiTriShape.h"
#include "platform/engine/scene/NiVisibleArray.h"
#include "platform/win/HostWindow.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// The timed loop draws a scene that stays the same from frame to frame, so setup cost is kept out
// of the result. MakeQuad supplies the geometry, a node per quad places it, and one set of updates
// on the root prepares the graph before the first frame. The engine is initialised before any of
// its objects is made, and the scene root, camera and renderer are let go before the window and
// the engine are closed.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kColumns = 50;
constexpr int kRows = 40;  // 2,000 objects
constexpr int kTextures = 8;

// A unit quad facing the camera (which looks along +x), centred at (0, y, z) in its own space.
NiTriShapePtr MakeQuad(float y, float z) {
    NiPoint3* vertices = NiAlloc<NiPoint3>(4);
    NiPoint3* normals = NiAlloc<NiPoint3>(4);
    NiPoint2* uvs = NiAlloc<NiPoint2>(4);
    unsigned short* triangles = NiAlloc<unsigned short>(6);
    vertices[0] = NiPoint3(0.0f, y - 0.4f, z - 0.4f);
    vertices[1] = NiPoint3(0.0f, y - 0.4f, z + 0.4f);
    vertices[2] = NiPoint3(0.0f, y + 0.4f, z + 0.4f);
    vertices[3] = NiPoint3(0.0f, y + 0.4f, z - 0.4f);
    const NiPoint2 corners[4] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
    // Both triangles share the diagonal 0-2 and wind so that their face normal points along -x,
    // the way the vertex normals do: edges (0, 0, 0.8) and (0, 0.8, 0.8) give the cross product
    // (-0.64, 0, 0).
    const unsigned short list[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 4; ++i) {
        normals[i] = NiPoint3(-1.0f, 0.0f, 0.0f);
        uvs[i] = corners[i];
    }
    for (int i = 0; i < 6; ++i)
        triangles[i] = list[i];
    NiTriShapePtr shape = new NiTriShape(4, vertices, normals, nullptr, uvs, 1, 2, triangles);
    shape->GetModelData()->ComputeBound();
    return shape;
}

void BM_Frame2000TexturedObjects(benchmark::State& state) {
    NiInit();
    HWND window = CreateHostWindow("bench_frame", kWidth, kHeight, false);
    NiDX9RendererPtr renderer = NiDX9Renderer::Create(window);
    // Without a renderer the loop never runs, so the error is reported and only the window and the
    // engine need undoing.
    if (!renderer) {
        state.SkipWithError("no renderer");
        DestroyHostWindow(window);
        NiShutdown();
        return;
    }
    renderer->SetBackgroundColor(NiColor(0.5f, 0.5f, 0.5f));
    renderer->SetSorter(new NiBackToFrontAccumulator);

    // A grid of quads 30 units ahead filling the view, each in its own node with one of a few
    // textures, lit by one directional light.
    NiNodePtr root = new NiNode;
    NiDirectionalLightPtr light = new NiDirectionalLight;
    root->AttachChild(light);
    // Being a child only places the light in the graph; this link is what makes it light the
    // root's subtree.
    light->AttachAffectedNode(root);
    std::vector<NiTexturingPropertyPtr> texturing;
    for (int i = 0; i < kTextures; ++i)
        texturing.push_back(new NiTexturingProperty(MakeCheckerTexture(i, 31)));
    NiMaterialPropertyPtr material = new NiMaterialProperty;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            NiNodePtr node = new NiNode;
            // Rows run from y = -11 to 10.45 and columns from z = -15.5 to 14.88. At 30 units the
            // frustum set below reaches 11.25 and 15.
            node->SetTranslate(30.0f, (row - kRows / 2) * 0.55f, (column - kColumns / 2) * 0.62f);
            NiTriShapePtr quad = MakeQuad(0.0f, 0.0f);
            // Neighbours in a row always differ in texture, and as 50 % 8 is 2, each row starts
            // two textures further on.
            quad->AttachProperty(texturing[(row * kColumns + column) % kTextures]);
            quad->AttachProperty(material);
            node->AttachChild(quad);
            root->AttachChild(node);
        }
    }
    // Once is enough, because nothing in the scene moves or changes during the loop.
    root->Update(0.0f);
    root->UpdateProperties();
    root->UpdateEffects();

    NiCameraPtr camera = new NiCamera;
    camera->SetViewFrustum(NiFrustum(-0.5f, 0.5f, 0.375f, -0.375f, 1.0f, 100.0f));
    camera->Update(0.0f);
    NiVisibleArray visible;
    NiCullingProcess culler(&visible);

    for (auto _ : state) {
        renderer->BeginFrame();
        renderer->SetFrameState(NiDX9Renderer::FRAMESTATE_INSIDE_FRAME);
        renderer->BeginUsingDefaultRenderTargetGroup(NiDX9Renderer::CLEAR_ALL);
        renderer->CullAndDraw(camera, root, culler);
        renderer->EndUsingRenderTargetGroup();
        renderer->EndFrame();
        renderer->DisplayFrame();
        renderer->SetFrameState(NiDX9Renderer::FRAMESTATE_OUTSIDE_FRAME);
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["visible"] = visible.GetCount();

    texturing.clear();
    root = nullptr;
    camera = nullptr;
    renderer = nullptr;
    DestroyHostWindow(window);
    NiShutdown();
}
// Wall-clock time counts the waits in a frame, such as presenting, which CPU time would leave out
// of the rate.
BENCHMARK(BM_Frame2000TexturedObjects)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
