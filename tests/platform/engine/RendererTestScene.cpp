/*
 * Gives renderer tests a window, a renderer and simple scene pieces. SetUp starts the engine, then
 * the window, then the renderer on it, and TearDown undoes this in reverse and resets the test
 * hooks. A test usually builds quads and a camera, passes them to DrawFrame, then checks pixels
 * from ReadFrame with NearColor.
 */
#include "RendererTestScene.h"

#include "platform/engine/core/NiInit.h"
#include "platform/engine/core/NiMemory.h"
#include "platform/engine/core/NiTestCallLog.h"
#include "platform/engine/renderer/NiDX9RendererTestHooks.h"
#include "platform/win/HostWindow.h"

#include <cstdlib>

namespace renderertest {

::testing::AssertionResult NearColor(uint32_t argb, Rgb expected, int tolerance) {
    // RgbOf drops alpha, so only colour is compared. The limit is inclusive: with tolerance 2, an
    // expected 128 accepts 126 to 130.
    const Rgb actual = RgbOf(argb);
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "pixel (" << actual.r << ", " << actual.g << ", " << actual.b
                                         << ") is not within " << tolerance << " of (" << expected.r << ", "
                                         << expected.g << ", " << expected.b << ")";
}

NiTriShapePtr MakeQuad(float distance, float centerY, float centerZ, float halfSize, bool withNormals,
                       bool withTexture) {
    // The arrays come from NiAlloc because they are handed over to the shape; nothing here frees
    // them.
    NiPoint3* vertices = NiAlloc<NiPoint3>(4);
    const float top = centerY + halfSize;
    const float bottom = centerY - halfSize;
    const float left = centerZ - halfSize;
    const float right = centerZ + halfSize;
    vertices[0] = NiPoint3(distance, bottom, left);
    vertices[1] = NiPoint3(distance, bottom, right);
    vertices[2] = NiPoint3(distance, top, right);
    vertices[3] = NiPoint3(distance, top, left);
    NiPoint3* normals = nullptr;
    if (withNormals) {
        normals = NiAlloc<NiPoint3>(4);
        for (int i = 0; i < 4; ++i)
            normals[i] = NiPoint3(-1.0f, 0.0f, 0.0f);
    }
    NiPoint2* uvs = nullptr;
    if (withTexture) {
        uvs = NiAlloc<NiPoint2>(4);
        // Texture v runs downwards, so the two bottom corners get v = 1 and the two top corners v
        // = 0.
        uvs[0] = NiPoint2(0.0f, 1.0f);
        uvs[1] = NiPoint2(1.0f, 1.0f);
        uvs[2] = NiPoint2(1.0f, 0.0f);
        uvs[3] = NiPoint2(0.0f, 0.0f);
    }
    unsigned short* triangles = NiAlloc<unsigned short>(6);
    // Both triangles share the diagonal from corner 0 to corner 2 and keep the winding of the
    // corner order.
    const unsigned short list[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i)
        triangles[i] = list[i];
    NiTriShapePtr shape = new NiTriShape(4, vertices, normals, nullptr, uvs, withTexture ? 1 : 0, 2, triangles);
    shape->GetModelData()->ComputeBound();
    return shape;
}

void RendererTest::SetUp() {
    NiInit();
    m_hWindow = CreateHostWindow("renderer test", kWidth, kHeight, false);
    // A failed assertion leaves SetUp at once and skips the test body, but TearDown still runs, so
    // it must cope with a missing window or renderer.
    ASSERT_TRUE(m_hWindow);
    m_spRenderer = NiDX9Renderer::Create(m_hWindow);
    ASSERT_TRUE(m_spRenderer);
}

void RendererTest::TearDown() {
    // The renderer draws to the window, so its reference is dropped while the window still exists.
    m_spRenderer = nullptr;
    if (m_hWindow)
        DestroyHostWindow(m_hWindow);
    // These hooks and logs are not members of the fixture; without the resets, a failure or
    // recording set up by one test would carry over into the next.
    NiDX9RendererTestClearScripts();
    NiDX9RendererTestFailNextCreates(0);
    NiDX9RendererTestFailTexturePreparation(0);
    NiDX9RendererTestSetNoCurrentRenderer(false);
    NiDX9RendererTestStopDrawRecorder();
    NiDX9RendererTestClearDraws();
    NiTestCallLogStop();
    NiTestCallLogClear();
    NiShutdown();
}

NiCameraPtr RendererTest::MakeCamera(float farDistance) const {
    NiCameraPtr camera = new NiCamera;
    // The view widens with distance: at distance 10 it spans 5 units each way, so a centred quad
    // there with halfSize 5 just fills the frame.
    camera->SetViewFrustum(NiFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, farDistance));
    camera->Update(0.0f);
    return camera;
}

bool RendererTest::DrawFrame(NiAVObject* scene, NiCamera* camera) {
    if (!m_spRenderer->BeginFrame())
        return false;
    m_spRenderer->SetFrameState(NiDX9Renderer::FRAMESTATE_INSIDE_FRAME);
    bool drawn = m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiDX9Renderer::CLEAR_ALL);
    if (drawn) {
        m_spRenderer->CullAndDraw(camera, scene, m_kCuller);
        m_spRenderer->EndUsingRenderTargetGroup();
    }
    // EndFrame stands to the left of && so that it runs even when the target could not be opened.
    // Swapping the operands would leave a begun frame open. DisplayFrame below follows the same
    // pattern.
    drawn = m_spRenderer->EndFrame() && drawn;
    m_spRenderer->SetFrameState(NiDX9Renderer::FRAMESTATE_WAITING_FOR_DISPLAY);
    drawn = m_spRenderer->DisplayFrame() && drawn;
    m_spRenderer->SetFrameState(NiDX9Renderer::FRAMESTATE_OUTSIDE_FRAME);
    return drawn;
}

std::vector<uint32_t> RendererTest::ReadFrame() const {
    std::vector<uint32_t> pixels;
    int width = 0;
    int height = 0;
    // An empty result means the read failed or the frame was not 64 x 64, so check for that before
    // indexing a pixel.
    if (!ReadWindowFrame(m_hWindow, pixels, width, height) || width != kWidth || height != kHeight)
        pixels.clear();
    return pixels;
}

}  // namespace renderertest
