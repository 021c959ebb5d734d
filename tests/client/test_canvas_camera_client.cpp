// The canvas and a camera's texts, files and screenshot as a client program uses them through the
// loaded library, and a client that releases the UI renderer itself before it goes on drawing.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "platform/win/HostWindow.h"
#include "tests/client/ClientLibrary.h"
#include "tests/support/DecodeJpeg.h"

namespace {

using clienttest::ClientProgram;

constexpr uint32_t kWhite = 0xFFFFFFFFu;

// The smallest box around the pixels of a 1024 x 768 frame that are not the clear colour.
RECT BoxOfDrawn(const std::vector<uint32_t>& frame, uint32_t clear) {
    RECT box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int y = 0; y < 768; ++y) {
        for (int x = 0; x < 1024; ++x) {
            if ((frame[size_t(y) * 1024 + size_t(x)] & 0xFFFFFFu) == (clear & 0xFFFFFFu))
                continue;
            box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x + 1),
                   std::max<LONG>(box.bottom, y + 1)};
        }
    }
    return box;
}

TEST_F(ClientProgram, CanvasFontsCameraTextsScreenshotsAndFiles) {
    IRaster* window = Start();
    ASSERT_NE(window, nullptr);
    ICanvas* canvas = app_->GetCanvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->AddFont("body", "Body.ttf", 20, 0, 0, 0, 0), 1);
    EXPECT_EQ(canvas->DrawText(0, 0, 200, 30, "face", "body", kWhite), 0);
    EXPECT_EQ(canvas->DrawText(0, 30, 200, 30, "text", "body", kWhite), 1);
    canvas->Clear();
    EXPECT_EQ(canvas->DrawText(0, 0, 200, 30, "again", "body", kWhite), 2);
    canvas->SetBackgroundColor(0, 0, 0);
    canvas->AttachTo(nullptr);

    ICamera* camera = app_->CreateCamera("MainCamera", window);
    ASSERT_NE(camera, nullptr);
    camera->AddShadowText("Hello from the camera", 512, 384, 0, kWhite, 0xFF0000FFu);
    camera->RequestSaveMap("Shot.JPG");
    ASSERT_TRUE(app_->BeginFrame());
    ASSERT_TRUE(camera->BeginRender());
    camera->EndRender();
    ASSERT_TRUE(app_->EndFrame());

    // Centred on (512, 384) in the presented frame and in the screenshot alike.
    std::vector<uint32_t> frame;
    int width = 0, height = 0;
    ASSERT_TRUE(ReadWindowFrame(window_, frame, width, height));
    ASSERT_EQ(width, 1024);
    const RECT drawn = BoxOfDrawn(frame, 0xFF000000u);
    EXPECT_NEAR((drawn.left + drawn.right) / 2.0, 512.0, 3.0);
    EXPECT_NEAR((drawn.top + drawn.bottom) / 2.0, 384.0, 5.0);
    std::vector<uint32_t> shot;
    unsigned shotWidth = 0, shotHeight = 0;
    ASSERT_TRUE(folder_.Exists("Shot.JPG"));
    ASSERT_TRUE(pettest::DecodeJpeg(folder_.ReadFile("Shot.JPG"), shot, shotWidth, shotHeight));
    EXPECT_EQ(shotWidth, 1024u);
    EXPECT_EQ(shotHeight, 768u);
    int lit = 0;
    for (LONG y = drawn.top; y < drawn.bottom; ++y)
        for (LONG x = drawn.left; x < drawn.right; ++x)
            lit += (shot[size_t(y) * 1024 + size_t(x)] & 0xFF) > 128;
    EXPECT_GT(lit, 50) << "the text is in the screenshot";

    camera->SaveCutMapData("cut.xml", 1, 2, 3, 4, 5, 6, 7, 8);
    EXPECT_EQ(folder_.ReadFile("cut.xml").substr(0, 52), "<CutMapData>\n    <LeftTopPixPT XPos=\"1\" YPos=\"2\" />\n");
    folder_.WriteFile("data\\view.xml", "<c><proj asp=\"2\" fov=\"30\" near=\"5\" far=\"500\" /></c>");
    camera->LoadConfig("VIEW.xml");
    const ProjectionParams projection = camera->GetProjection();
    EXPECT_EQ(projection.aspect, 2.0f);
    EXPECT_EQ(projection.fov, 30.0f);
    EXPECT_EQ(projection.nearPlane, 5.0f);
    EXPECT_EQ(projection.farPlane, 500.0f);
}

// The client releases the UI renderer first: the canvas hands out none, camera and world texts are
// dropped undrawn, and neither the frames nor the library's release use the freed renderer.
TEST_F(ClientProgram, FramesGoOnAfterTheClientReleasedTheUiRenderer) {
    IRaster* window = Start();
    ASSERT_NE(window, nullptr);
    ICanvas* canvas = app_->GetCanvas();
    canvas->AddFont("body", "body.ttf", 20, 0, 0, 0, 0);
    IWorld* world = app_->CreateWorld("world");
    ICamera* camera = app_->CreateCamera("MainCamera", window);
    ASSERT_TRUE(world && camera);
    IUIRenderer* renderer = canvas->GetUIRenderer();
    ASSERT_NE(renderer, nullptr);
    renderer->Release();
    EXPECT_EQ(canvas->GetUIRenderer(), nullptr);

    for (int frame = 0; frame < 3; ++frame) {
        canvas->DrawText(0, 0, 100, 20, "face", "body", kWhite);
        camera->AddText("plain", 100, 100, 0, kWhite);
        camera->AddShadowText("shadowed", 100, 200, 0, kWhite, 0xFF000000u);
        ASSERT_TRUE(app_->BeginFrame());
        ASSERT_TRUE(camera->BeginRender());
        camera->RenderWorld(world);
        camera->ShowNavCellIds(world);
        camera->RenderWorldTexts(world);
        camera->RenderScreenTextures(world);
        camera->EndRender();
        ASSERT_TRUE(app_->EndFrame());
    }
    std::vector<uint32_t> frame;
    int width = 0, height = 0;
    ASSERT_TRUE(ReadWindowFrame(window_, frame, width, height));
    const RECT drawn = BoxOfDrawn(frame, frame[0]);
    EXPECT_GE(drawn.left, drawn.right) << "nothing but the clear colour";
}

}  // namespace
