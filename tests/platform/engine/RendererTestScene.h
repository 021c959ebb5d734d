#pragma once
// A headless window with a renderer on it, and the few scene pieces the renderer tests build:
// camera, quads and frames read back from the window.

#include "platform/engine/renderer/NiDX9Renderer.h"
#include "platform/engine/scene/NiCamera.h"
#include "platform/engine/scene/NiCullingProcess.h"
#include "platform/engine/scene/NiNode.h"
#include "platform/engine/scene/NiTriShape.h"
#include "platform/engine/scene/NiVisibleArray.h"
#include "platform/win/WinTypes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace renderertest {

struct Rgb {
    int r, g, b;
};
inline Rgb RgbOf(uint32_t argb) { return {int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF)}; }
// Whether every channel is within tolerance of the expected value.
::testing::AssertionResult NearColor(uint32_t argb, Rgb expected, int tolerance);

// A square in the plane x = distance facing the camera at the origin (which looks along +x with
// +y up and +z right), centred on (distance, centerY, centerZ): wound counter-clockwise as the
// camera sees it, with normals towards the camera and texture coordinates u along +z, v down.
NiTriShapePtr MakeQuad(float distance, float centerY, float centerZ, float halfSize, bool withNormals = true,
                       bool withTexture = true);

class RendererTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 64;

    void SetUp() override;
    void TearDown() override;

    // A perspective camera at the origin with a square frustum of half-width 0.5 at unit distance.
    NiCameraPtr MakeCamera(float farDistance = 100.0f) const;
    // One whole frame on the window: begin, the default target cleared (7), the scene culled and
    // drawn for the camera, end, display. False when a step failed.
    bool DrawFrame(NiAVObject* scene, NiCamera* camera);
    // The frame the window was last shown.
    std::vector<uint32_t> ReadFrame() const;

    HWND m_hWindow = nullptr;
    NiDX9RendererPtr m_spRenderer;
    NiVisibleArray m_kVisible;
    NiCullingProcess m_kCuller{&m_kVisible};
};

}  // namespace renderertest
