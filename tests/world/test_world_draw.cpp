// A world inside a running application: its draw pass read back from the window (the scene, objects
// deferred behind it, the blob shadows, the overlay), the screen texts with their projection and
// their batch on a recording UI renderer, the log lines in the application's font, and the layer
// and screen textures on the application's sprite.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "actors/ShadowManager.h"
#include "files/ModelMgr.h"
#include "platform/d3d9/D3D9TestHooks.h"
#include "platform/engine/core/NiMemory.h"
#include "platform/engine/renderer/NiDX9RendererTestHooks.h"
#include "platform/engine/scene/NiMaterialProperty.h"
#include "tests/files/AssetFiles.h"
#include "tests/render/RenderingApp.h"
#include "tests/world/RecordingUIRenderer.h"
#include "tests/world/WorldApp.h"
#include "tests/world/WorldFixtures.h"

namespace {

using rendertest::Image;
using rendertest::NearColour;
using worldtest::RecordingUIRenderer;

constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;

// A square of one emissive colour in the plane z, centred on (x, y), facing +z; the world's main light
// leaves it as it is.
NiTriShapePtr GroundQuad(float x, float y, float z, float half, uint32_t argb) {
    NiTriShapePtr quad = worldtest::Quad(x, y, z, half);
    NiMaterialProperty* material = new NiMaterialProperty;
    material->SetAmbientColor(NiColor(0.0f, 0.0f, 0.0f));
    material->SetDiffuseColor(NiColor(0.0f, 0.0f, 0.0f));
    material->SetEmittance(
        NiColor(((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f));
    quad->AttachProperty(material);
    return quad;
}

// A node that asks its world to draw it after the scene, and is culled normally when refused.
class DeferringNode : public NiNode {
public:
    explicit DeferringNode(World* world) : world_(world) {}
    void OnVisible(NiCullingProcess& culler) override {
        const bool queued = world_->DeferDraw(this);
        answers.push_back(queued);
        if (!queued)
            NiNode::OnVisible(culler);
    }
    std::vector<bool> answers;

private:
    World* world_;
};

class WorldDrawTest : public worldtest::WorldApp {
protected:
    void TearDown() override {
        NiDX9RendererTestStopDrawRecorder();
        NiDX9RendererTestClearDraws();
        d3d9test::StopRecording();
        d3d9test::ClearRecordedCalls();
        WorldApp::TearDown();
    }
};

TEST_F(WorldDrawTest, DeferredObjectsAreDrawnAfterTheSceneOnceAndThenLetGo) {
    NiTriShapePtr ground = GroundQuad(0.0f, 0.0f, 0.0f, 100.0f, kGreen);
    world_->GetWorldNode()->AttachChild(ground);
    NiPointer<DeferringNode> deferred = new DeferringNode(world_);
    NiTriShapePtr below = GroundQuad(0.0f, 0.0f, -1.0f, 150.0f, kRed);
    deferred->AttachChild(below);
    world_->GetActorNode()->AttachChild(deferred);
    const unsigned int held = deferred->GetRefCount();

    NiDX9RendererTestStartDrawRecorder();
    const Image image = Frame();
    NiDX9RendererTestStopDrawRecorder();

    // Queued while the scene was culled, refused while the deferred objects were.
    EXPECT_EQ(deferred->answers, (std::vector<bool>{true, false}));
    EXPECT_EQ(deferred->GetRefCount(), held);
    std::vector<const void*> drawn;
    for (const NiDX9RendererTestDraw& draw : NiDX9RendererTestGetDraws()) {
        if (draw.kind == NiDX9RendererTestDraw::RENDER_IMMEDIATE)
            drawn.push_back(draw.object);
    }
    EXPECT_EQ(drawn, (std::vector<const void*>{ground.Get(), below.Get()}));
    // Behind the ground where both are, and seen around it.
    EXPECT_TRUE(NearColour(PixelAt(image, 0.0f, 0.0f, 0.0f), kGreen));
    EXPECT_TRUE(NearColour(PixelAt(image, 125.0f, 0.0f, -1.0f), kRed));
}

TEST_F(WorldDrawTest, ShadowsBlendOverTheGroundAtFourFifths) {
    world_->GetWorldNode()->AttachChild(GroundQuad(0.0f, 0.0f, 0.0f, 100.0f, kGreen));
    ShadowManager* shadows = GetShadowManager();
    ASSERT_NE(shadows, nullptr);
    ASSERT_NE(shadows->GetSharedQuad(), nullptr);
    const NiPoint3 position(0.0f, 0.0f, 1.0f);
    const NiPoint3 normal(0.0f, 0.0f, 1.0f);
    const float size = 20.0f;
    const int32_t index = shadows->Add(&position, &normal, &size);

    const Image image = Frame();
    // The texture (40, 80, 120) at alpha 0.8 over green.
    EXPECT_TRUE(NearColour(PixelAt(image, 0.0f, 0.0f, 1.0f), 0xFF207360));
    EXPECT_TRUE(NearColour(PixelAt(image, 50.0f, 0.0f, 0.0f), kGreen));

    EXPECT_EQ(shadows->Remove(static_cast<uint32_t>(index)), 0u);
    EXPECT_TRUE(NearColour(PixelAt(Frame(), 0.0f, 0.0f, 1.0f), kGreen));
}

TEST_F(WorldDrawTest, TheOverlayIsDrawnOnlyWhileEnabled) {
    NiNode* overlay = world_->GetOverlayNode();
    overlay->AttachChild(GroundQuad(-50.0f, 0.0f, 2.0f, 10.0f, kBlue));
    // Nothing updates the overlay node but what hangs under it.
    overlay->Update(0.0f);
    overlay->UpdateProperties();
    overlay->UpdateEffects();

    EXPECT_TRUE(NearColour(PixelAt(Frame(), -50.0f, 0.0f, 2.0f), rendertest::kGrey));
    world_->EnableOverlayDraw();
    EXPECT_TRUE(NearColour(PixelAt(Frame(), -50.0f, 0.0f, 2.0f), kBlue));
    world_->DisableOverlayDraw();
    EXPECT_TRUE(NearColour(PixelAt(Frame(), -50.0f, 0.0f, 2.0f), rendertest::kGrey));
}

TEST_F(WorldDrawTest, TextsAreProjectedWithTheLastRendersCameraInTheWindowsSize) {
    const float ahead[3] = {30.0f, -20.0f, 0.0f};
    EXPECT_FALSE(world_->AddScreenText(ahead, "before any render", 0xFFFFFFFF));
    EXPECT_TRUE(world_->GetScreenTexts().empty());

    Frame();
    EXPECT_EQ(world_->GetCurrentCamera(), camera_);
    struct Case {
        const char* what;
        float point[3];
        bool queued;
    };
    const Case cases[] = {
        {"in view", {30.0f, -20.0f, 0.0f}, true},
        {"beside the view", {5000.0f, 0.0f, 0.0f}, true},
        {"behind the camera", {0.0f, 0.0f, 600.0f}, false},
        {"not a number", {std::nanf(""), 0.0f, 0.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = world_->GetScreenTexts().size();
        EXPECT_EQ(world_->AddScreenText(c.point, c.what, 0xFF112233), c.queued);
        ASSERT_EQ(world_->GetScreenTexts().size(), before + (c.queued ? 1 : 0));
        if (!c.queued)
            continue;
        float sx = 0.0f, sy = 0.0f;
        camera_->GetNiCamera()->WorldPtToScreenPt(NiPoint3(c.point[0], c.point[1], c.point[2]), sx, sy, 1e-5f);
        const WorldTextItem& item = world_->GetScreenTexts()[before];
        EXPECT_EQ(item.x, static_cast<int32_t>(kWidth * sx));
        EXPECT_EQ(item.y, static_cast<int32_t>((1.0f - sy) * kHeight));
        EXPECT_STREQ(world_->GetScreenTexts().Text(item), c.what);
        EXPECT_EQ(item.colour, 0xFF112233u);
        EXPECT_EQ(item.shadow, 0);
        EXPECT_EQ(item.shadowColour, 0xFF000000u);
    }
    EXPECT_GT(world_->GetScreenTexts()[1].x, kWidth);

    // A point just in front of the eye, far to the side, projects beyond any pixel: it is kept far
    // off screen.
    const float aside[3] = {1.0e8f, 0.0f, 499.0f};
    EXPECT_TRUE(world_->AddScreenText(aside, nullptr, 0xFFFFFFFF));
    EXPECT_EQ(world_->GetScreenTexts()[2].x, 1000000000);
    EXPECT_STREQ(world_->GetScreenTexts().Text(world_->GetScreenTexts()[2]), "");

    world_->AddScreenTextShadowed(ahead, "shadowed", 0xFF00FF00, 0xFF0000FF);
    const WorldTextItem& shadowed = world_->GetScreenTexts()[3];
    EXPECT_EQ(shadowed.shadow, 1);
    EXPECT_EQ(shadowed.shadowColour, 0xFF0000FFu);

    // The window's new size counts from the resize on.
    app_->Resize(kWidth * 2, kHeight * 2);
    const float centre[3] = {0.0f, 0.0f, 0.0f};
    EXPECT_TRUE(world_->AddScreenText(centre, "resized", 0xFFFFFFFF));
    EXPECT_EQ(world_->GetScreenTexts()[4].x, kWidth);
    EXPECT_EQ(world_->GetScreenTexts()[4].y, kHeight);
}

// The camera a world last rendered with lives on, out of the application's map, until the world
// renders with another or goes itself.
TEST_F(WorldDrawTest, AWorldKeepsTheCameraItLastRenderedWith) {
    Frame();
    const float point[3] = {0.0f, 0.0f, 0.0f};
    app_->DestroyCamera(camera_);
    EXPECT_EQ(app_->GetCamera("MainCamera"), nullptr);
    EXPECT_EQ(world_->GetCurrentCamera(), camera_);
    EXPECT_TRUE(world_->AddScreenText(point, "after", 0xFFFFFFFF));
    EXPECT_EQ(world_->GetScreenTexts()[0].x, kWidth / 2);
    app_->DestroyWorld(world_);
    EXPECT_EQ(app_->GetWorld("draw"), nullptr);
}

TEST_F(WorldDrawTest, TheTextBatchSetsTheColourOnlyOnAChangeAndDrawsEachTextOnce) {
    world_->ShowMessage("message");
    Frame();  // the camera becomes the world's; the frame's texts are drawn and gone
    world_->Update(0.5f);
    const float point[3] = {0.0f, 0.0f, 0.0f};
    world_->AddScreenText(point, "white", 0xFFFFFFFF);
    world_->AddScreenTextShadowed(point, "red shadowed", 0xFFFF0000, 0xFF000000);
    world_->AddScreenText(point, "red", 0xFFFF0000);
    world_->AddScreenText(point, "white again", 0xFFFFFFFF);
    const WorldTextItem& centre = world_->GetScreenTexts()[1];
    const std::string box = std::to_string(centre.x - 300) + " " + std::to_string(centre.y - 50) + " " +
                            std::to_string(centre.x + 300) + " " + std::to_string(centre.y + 50);

    RecordingUIRenderer ui;
    world_->DrawTextBatch(&ui, "Song");
    const std::vector<std::string> expected = {
        "BeginFrame",
        "SetCurrentFont Song",
        "SetTextColor FFFFFFFF",
        "SetTextBackColor 00000000",
        "Reserved37",
        "SetTextColor FFFF0000",
        "DrawText message 0 150 600 250 60",
        "SetTextColor FFFFFFFF",
        "DrawText white " + box + " 60",
        "SetTextColor FFFF0000",
        "DrawTextEx red shadowed " + box + " 60 1 FF000000",
        "DrawText red " + box + " 60",
        "SetTextColor FFFFFFFF",
        "DrawText white again " + box + " 60",
        "Reserved38",
        "EndFrame",
    };
    EXPECT_EQ(ui.calls, expected);

    // Drawn once: the queue is empty now.
    ui.calls.clear();
    world_->DrawTextBatch(&ui, "Song");
    EXPECT_TRUE(ui.calls.empty());

    // Without a default font, or without a renderer, the texts go undrawn.
    world_->AddScreenText(point, "dropped", 0xFFFFFFFF);
    world_->DrawTextBatch(&ui, "");
    EXPECT_TRUE(ui.calls.empty());
    EXPECT_TRUE(world_->GetScreenTexts().empty());
    world_->AddScreenText(point, "dropped", 0xFFFFFFFF);
    world_->DrawTextBatch(nullptr, "Song");
    EXPECT_TRUE(world_->GetScreenTexts().empty());

    // The canvas offers no font yet, so a render's own batch empties the queue undrawn.
    world_->AddScreenText(point, "dropped", 0xFFFFFFFF);
    world_->DrawScreenTexts();
    EXPECT_TRUE(world_->GetScreenTexts().empty());
}

TEST_F(WorldDrawTest, LogLinesAreTheApplicationFontsRecycledTopToBottom) {
    const std::list<NiString2DPtr>& lines = world_->GetLogLines();
    ASSERT_EQ(lines.size(), 20u);
    short expectedY = 20;
    for (const NiString2DPtr& line : lines) {
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->GetFont(), app_->GetFont());
        EXPECT_EQ(line->GetFlags(), 1u);
        EXPECT_EQ(line->GetMaxStringLen(), 128u);
        EXPECT_EQ(line->GetColor(), NiColorA(1.0f, 1.0f, 1.0f, 1.0f));
        EXPECT_STREQ(line->GetText(), "");
        short x = 0, y = 0;
        line->GetPosition(x, y);
        EXPECT_EQ(x, 30);
        EXPECT_EQ(y, expectedY);
        expectedY = static_cast<short>(expectedY + 18);
    }

    for (int i = 1; i <= 21; ++i)
        world_->AddLogLine(i == 21 ? "100% done" : ("line " + std::to_string(i)).c_str());
    EXPECT_STREQ(lines.front()->GetText(), "line 2");
    EXPECT_STREQ(lines.back()->GetText(), "100% done");
    short y = 20;
    for (const NiString2DPtr& line : lines) {
        short lineX = 0, lineY = 0;
        line->GetPosition(lineX, lineY);
        EXPECT_EQ(lineY, y);
        y = static_cast<short>(y + 18);
    }

    const std::string longText(3000, 'x');
    world_->AddLogLine(longText.c_str());
    EXPECT_EQ(std::string(lines.back()->GetText()), longText.substr(0, 2047));

    const NiString2D* top = lines.front();
    world_->ClearLogLines();
    EXPECT_EQ(lines.front(), top);
    for (const NiString2DPtr& line : lines)
        EXPECT_STREQ(line->GetText(), "");
}

TEST_F(WorldDrawTest, TexturesComeFromTheCacheAndEachDestroyRemovesOnlyItsOwnKind) {
    folder_.WriteFile("tex.png", restest::Png(8, 8, 255, 0, 0, 255));
    folder_.WriteFile("model.png", restest::Png(8, 8, 255, 0, 0, 255));
    ModelMgr::Get()->GetRes(RES_NIF, "model.png");
    EXPECT_EQ(world_->CreateLayerTexture(3, "tex.png"), nullptr);
    EXPECT_EQ(world_->CreateLayerTexture(0, "missing.png"), nullptr);
    EXPECT_EQ(world_->CreateScreenTexture("missing.png"), nullptr);
    EXPECT_EQ(world_->CreateLayerTexture(0, "model.png"), nullptr);
    EXPECT_EQ(world_->CreateScreenTexture("model.png"), nullptr);
    EXPECT_EQ(world_->CreateLayerTexture(0, nullptr), nullptr);

    IScreenTexture* layer = world_->CreateLayerTexture(2, "tex.png");
    IScreenTexture* screen = world_->CreateScreenTexture("tex.png");
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(layer->IsVisible());
    const ScreenTexturePtr layerHeld = static_cast<ScreenTexture*>(layer);
    const ScreenTexturePtr screenHeld = static_cast<ScreenTexture*>(screen);
    EXPECT_EQ(layerHeld->GetLayer(), 2);
    EXPECT_EQ(screenHeld->GetLayer(), 3);
    EXPECT_NE(layerHeld->GetTexture(), nullptr);
    EXPECT_EQ(layerHeld->GetRefCount(), 2u);

    world_->DestroyScreenTexture(layer);
    world_->DestroyLayerTexture(screen);
    world_->DestroyLayerTexture(nullptr);
    world_->DestroyScreenTexture(nullptr);
    EXPECT_EQ(layerHeld->GetRefCount(), 2u);
    EXPECT_EQ(screenHeld->GetRefCount(), 2u);
    world_->DestroyLayerTexture(layer);
    world_->DestroyScreenTexture(screen);
    EXPECT_EQ(layerHeld->GetRefCount(), 1u);
    EXPECT_EQ(screenHeld->GetRefCount(), 1u);
}

TEST_F(WorldDrawTest, TexturePassesBracketTheSpriteAndTheDepthTestAndSkipALostDevice) {
    folder_.WriteFile("tex.png", restest::Png(8, 8, 255, 0, 0, 255));
    ASSERT_NE(world_->CreateLayerTexture(0, "tex.png"), nullptr);
    ASSERT_NE(world_->CreateScreenTexture("tex.png"), nullptr);
    const void* sprite = app_->GetSprite();

    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        d3d9test::ClearRecordedCalls();
        d3d9test::StartRecording();
        if (pass == 0)
            world_->DrawLayerTextures();
        else
            world_->DrawScreenTextures();
        d3d9test::StopRecording();
        std::vector<std::string> calls;
        for (const d3d9test::RecordedCall& call : d3d9test::RecordedCalls()) {
            std::string line = call.name;
            for (int64_t arg : call.args) {
                line += ' ';
                line += std::to_string(arg);
            }
            if (call.name.rfind("Sprite.", 0) == 0) {
                EXPECT_EQ(call.object, sprite);
            }
            calls.push_back(line);
        }
        // The sprite's End puts back the states its Begin saved, inside the sprite.
        EXPECT_EQ(calls, (std::vector<std::string>{"Sprite.Begin 16", "SetRenderState 7 0", "SetRenderState 7 1",
                                                   "Sprite.End"}));
    }

    // A device lost at presentation: neither pass touches the sprite or the device.
    d3d9test::LoseDeviceAtNextPresent(app_->GetRenderer()->GetD3DDevice());
    ASSERT_TRUE(app_->BeginFrame());
    app_->EndFrame();
    ASSERT_TRUE(app_->IsDeviceLost());
    d3d9test::ClearRecordedCalls();
    d3d9test::StartRecording();
    world_->DrawLayerTextures();
    world_->DrawScreenTextures();
    d3d9test::StopRecording();
    EXPECT_TRUE(d3d9test::RecordedCalls().empty());
}

// The application tells its worlds after the renderer has reset its device: their main and toggle
// actors apply their textures again, the overlay's do not.
TEST_F(WorldDrawTest, ADeviceResetReachesTheMainAndToggleActorsOfEveryWorld) {
    std::vector<std::string> log;
    World* second = static_cast<World*>(app_->CreateWorld("another"));
    WorldTestAccess::File(*world_, Layer::Main, new worldtest::RecordingActor(&log), "pet");
    WorldTestAccess::File(*world_, Layer::Toggle, new worldtest::RecordingActor(&log), "npc");
    WorldTestAccess::File(*world_, Layer::Overlay, new worldtest::RecordingActor(&log), "arrow");
    WorldTestAccess::File(*second, Layer::Main, new worldtest::RecordingActor(&log), "other");

    d3d9test::LoseDeviceAtNextPresent(app_->GetRenderer()->GetD3DDevice());
    ASSERT_TRUE(app_->BeginFrame());
    app_->EndFrame();
    ASSERT_TRUE(app_->IsDeviceLost());
    EXPECT_TRUE(log.empty());
    // A new size resets the device, which carries the application through lost and back.
    app_->Resize(kWidth * 2, kHeight * 2);
    EXPECT_FALSE(app_->IsDeviceLost());
    // Worlds in name order ("another" first), each main then toggle.
    EXPECT_EQ(log, (std::vector<std::string>{"reset other", "reset pet", "reset npc"}));
}

TEST_F(WorldDrawTest, CloudsFindTheirImageUnderTheCurrentDirectory) {
    folder_.WriteFile("Data/clouds.tga", worldtest::SolidTga(4, 255, 255, 255, 128));
    World* cloudy = static_cast<World*>(app_->CreateWorld("cloudy"));
    ASSERT_NE(cloudy->GetCloudEffect()->GetEffectTexture(), nullptr);
    EXPECT_EQ(world_->GetCloudEffect()->GetEffectTexture(), nullptr);
}

}  // namespace
