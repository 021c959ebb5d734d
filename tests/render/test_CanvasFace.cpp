// The canvas on a running application: its fonts and default font name, the text elements of its
// face with their ids and drawing order, the face's pixels read back from its texture, when it
// redraws, the background colour, a device reset, the quad the face is shown on, and a UI renderer
// that the client released first.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/TextUtil.h"
#include "platform/d3d9/D3D9TestHooks.h"
#include "platform/engine/scene/NiAlphaProperty.h"
#include "platform/engine/scene/NiTexturingProperty.h"
#include "platform/engine/scene/NiZBufferProperty.h"
#include "platform/win/WinTestHooks.h"
#include "render/Canvas.h"
#include "render/UIFaceTextElement.h"
#include "tests/render/RenderingApp.h"
#include "ui/UIDrawContext.h"
#include "ui/UIFont.h"
#include "ui/gbUIRenderer.h"

namespace {

using rendertest::Image;
using rendertest::kGrey;
using rendertest::kRed;
using rendertest::NearColour;
using rendertest::RenderingApp;

constexpr uint32_t kWhite = 0xFFFFFFFF;
// "你好世界" in GBK.
const char* const kGbkText = "\xC4\xE3\xBA\xC3\xCA\xC0\xBD\xE7";

// Each test runs on its own started application and watches the face in two ways: the font draws
// recorded during a frame, and the pixels read back from its texture. Frame() is what makes a
// dirty face redraw, so changes to the canvas have to be followed by it before either is looked
// at.
class CanvasFace : public RenderingApp {
protected:
    // The canvas belongs to the application, so Start() must succeed first. The target group is
    // checked here because FaceImage() goes through it without asking; a fatal failure in SetUp
    // keeps the test body from running.
    void SetUp() override {
        RenderingApp::SetUp();
        ASSERT_NE(Start(), nullptr);
        canvas_ = static_cast<Canvas*>(app_->GetCanvas());
        ASSERT_NE(canvas_, nullptr);
        ASSERT_NE(canvas_->GetFace()->GetTargetGroup(), nullptr);
    }
    // Recording ends before the base class releases the application, so the release is not
    // recorded and no calls are left for the next test.
    void TearDown() override {
        d3d9test::StopRecording();
        d3d9test::ClearRecordedCalls();
        RenderingApp::TearDown();
    }

    GFX::CUIFace& Face() const { return *canvas_->GetFace(); }
    // This is null once the client has released the UI renderer, so FontRecord(), which goes
    // through it, can only be used before that.
    gbUIRenderer* Ui() const { return static_cast<gbUIRenderer*>(canvas_->GetUIRenderer()); }
    const UIFont* FontRecord(const char* key) const { return Ui()->GetDrawContext()->FindFontRecord(key); }
    void AddBodyFont() { canvas_->AddFont("body", "body.ttf", 16, 0, 0, 0, 0); }

    // One empty application frame: the face redraws in it when it changed.
    void Frame() const {
        // A fatal assertion only leaves this function; the calling test goes on.
        ASSERT_TRUE(app_->BeginFrame());
        EXPECT_TRUE(app_->EndFrame());
    }
    // The size is set only when the surface could be read, so a test that counts pixels should
    // check width and height first, as the text rectangle test does.
    Image FaceImage() const {
        Image image;
        UINT width = 0;
        UINT height = 0;
        if (d3d9test::ReadSurface(Face().GetTargetGroup()->GetColorSurface(), image.pixels, width, height)) {
            image.width = static_cast<int>(width);
            image.height = static_cast<int>(height);
        }
        return image;
    }
    // The lines the UI renderer's text drawers drew through the sprite during one frame.
    std::vector<std::string> LinesDrawnInAFrame() const {
        // Calls from earlier frames are thrown away first, so the result holds this frame alone.
        // The texts are copied out, and a later clear does not touch them.
        d3d9test::ClearRecordedCalls();
        d3d9test::StartRecording();
        Frame();
        d3d9test::StopRecording();
        std::vector<std::string> lines;
        for (const d3d9test::RecordedCall& call : d3d9test::RecordedCalls()) {
            if (call.name == "Font.DrawTextA" && call.args[0] != 0)
                lines.push_back(call.text);
        }
        return lines;
    }

    Canvas* canvas_ = nullptr;
};

TEST_F(CanvasFace, TheFirstFontNamesTheDefaultAndEveryFontIsBoldUnderTheDataPath) {
    EXPECT_STREQ(canvas_->GetDefaultFontName(), "");
    // Null names and files add nothing and leave the default alone.
    EXPECT_EQ(canvas_->AddFont(nullptr, "a.ttf", 16, 0, 0, 0, 0), 1);
    // The same name is used for a real font below, which shows that the refused call did not take
    // it.
    EXPECT_EQ(canvas_->AddFont("Title", nullptr, 16, 0, 0, 0, 0), 1);
    EXPECT_STREQ(canvas_->GetDefaultFontName(), "");
    EXPECT_TRUE(Ui()->GetDrawContext()->GetFonts().empty());

    // The four flags of "Small" are the exact opposite of those of "Title". Underline and italic
    // change between the two while both come out bold, so bold follows none of the flags.
    EXPECT_EQ(canvas_->AddFont("Title", "Song Ti.TTF", 18, 1, 0, 0, 1), 1);
    EXPECT_EQ(canvas_->AddFont("Small", "SMALL.ttf", 12, 0, 1, 1, 0), 1);
    // The UI renderer refuses a size below 1; the canvas still answers 1.
    EXPECT_EQ(canvas_->AddFont("Tiny", "tiny.ttf", 0, 0, 0, 0, 0), 1);
    EXPECT_STREQ(canvas_->GetDefaultFontName(), "Title");

    const struct {
        const char* key;
        const char* face;
        int height;
        bool underline, italic;
    } expected[] = {
        {"Title", "font\\song ti.ttf", 18, false, true},
        {"Small", "font\\small.ttf", 12, true, false},
    };
    // The whole path is compared in lower case, data path included: "Song Ti.TTF" is stored as the
    // data path followed by font\song ti.ttf. The key keeps its case and is looked up as "Title".
    const std::string dataPath = ToLowerCopy(app_->GetDataPath());
    for (const auto& e : expected) {
        SCOPED_TRACE(e.key);
        const UIFont* font = FontRecord(e.key);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->GetFace(), dataPath + e.face);
        EXPECT_EQ(font->GetHeight(), e.height);
        EXPECT_TRUE(font->IsBold());
        EXPECT_EQ(font->IsUnderlined(), e.underline);
        EXPECT_EQ(font->IsItalic(), e.italic);
    }
    EXPECT_EQ(FontRecord("Tiny"), nullptr);
}

TEST_F(CanvasFace, ElementIdsAreNeverReusedAndClearRemovesTheCanvasElements) {
    EXPECT_EQ(canvas_->DrawText(0, 0, 100, 20, "a", "body", kWhite), 0);
    // Null text and font name still make an element, which takes the next id and holds empty
    // strings.
    EXPECT_EQ(canvas_->DrawText(0, 20, 100, 20, nullptr, nullptr, kWhite), 1);
    ASSERT_EQ(Face().GetElements().size(), 2u);
    const auto* element = static_cast<const GFX::CUIFaceTextElement*>(Face().GetElements()[1]);
    EXPECT_EQ(element->GetType(), 1);
    EXPECT_EQ(element->GetText(), "");
    EXPECT_EQ(element->GetFontName(), "");
    // The canvas takes a position and a size, the element keeps edges: top 20 plus height 20 gives
    // bottom 40.
    EXPECT_EQ(element->GetRectangle().bottom, 40);

    // The new elements had left the face dirty. A frame cleans it, so that the dirty flag seen
    // next can only come from Clear().
    Frame();
    EXPECT_FALSE(Face().IsDirty());
    canvas_->Clear();
    EXPECT_TRUE(Face().IsDirty());
    EXPECT_TRUE(Face().GetElements().empty());
    // The list is empty again, yet the id goes on from 2, so an id kept from before Clear() cannot
    // name a newer element.
    EXPECT_EQ(canvas_->DrawText(0, 0, 100, 20, "b", "body", kWhite), 2);
    // Removing an id the face does not hold changes nothing.
    Face().RemoveElement(7);
    EXPECT_EQ(Face().GetElements().size(), 1u);
    EXPECT_EQ(Face().AddElement(nullptr), 0);
}

TEST_F(CanvasFace, ElementsAreDrawnByOrderKeyEqualKeysInTheirOrder) {
    AddBodyFont();
    const RECT line{0, 0, 250, 20};
    // The last argument is the order key. The keys are added as 1, 0, 1 and drawn as 0, 1, 1, with
    // the two equal ones in the order they were added.
    Face().AddTextElement("first of 1", "body", kWhite, line, 0, 0x0A, 1);
    Face().AddTextElement("the 0", "body", kWhite, line, 0, 0x0A, 0);
    Face().AddTextElement("second of 1", "body", kWhite, line, 0, 0x0A, 1);
    // Only a dirty face redraws, so it is marked before the frame that is recorded.
    Face().SetDirty();
    EXPECT_EQ(LinesDrawnInAFrame(), (std::vector<std::string>{"the 0", "first of 1", "second of 1"}));
    // A clean face draws nothing.
    EXPECT_TRUE(LinesDrawnInAFrame().empty());
}

TEST_F(CanvasFace, TextLandsInsideItsRectangleOnTheFacesTexture) {
    AddBodyFont();
    // A frame without elements shows the bare cleared face, which is the base for the pixel counts
    // below.
    Frame();
    const Image empty = FaceImage();
    ASSERT_EQ(empty.width, 256);
    ASSERT_EQ(empty.height, 128);
    EXPECT_EQ(empty.CountNear(kGrey), 256 * 128) << "cleared to the application's background colour";

    const RECT box{40, 30, 200, 70};
    EXPECT_EQ(
        canvas_->DrawText(box.left, box.top, box.right - box.left, box.bottom - box.top, kGbkText, "body", kWhite), 0);
    Frame();
    const Image text = FaceImage();
    // The box is 160 x 40, or 6400 pixels. Whatever in it is not near the background counts as
    // drawn. The same count over all 256 x 128 pixels must come out equal, since one glyph pixel
    // outside the box would raise only that one.
    const int insideArea = (box.right - box.left) * (box.bottom - box.top);
    const int drawnInside = insideArea - text.CountNear(kGrey, box.left, box.top, box.right, box.bottom);
    const int drawnAnywhere = 256 * 128 - text.CountNear(kGrey);
    EXPECT_GT(drawnInside, 40) << "glyph pixels";
    EXPECT_EQ(drawnAnywhere, drawnInside) << "nothing outside the rectangle";
}

TEST_F(CanvasFace, TheBackgroundColourIsTheNextClearAndAnUnchangedFaceKeepsItsPixels) {
    // Components from 0 to 255 become fractions for the renderer, 255 turning into exactly 1.
    canvas_->SetBackgroundColor(255, 0, 0);
    NiColor colour;
    app_->GetRenderer()->GetBackgroundColor(colour);
    EXPECT_EQ(colour.r, 1.0f);
    EXPECT_EQ(colour.g, 0.0f);
    EXPECT_EQ(colour.b, 0.0f);
    // The face is dirty from its construction: the first frame clears it red.
    Frame();
    EXPECT_EQ(FaceImage().CountNear(kRed), 256 * 128);

    // Setting the colour does not mark the face dirty, so its texture stays red until Clear()
    // does.
    canvas_->SetBackgroundColor(128, 128, 128);
    Frame();
    EXPECT_EQ(FaceImage().CountNear(kRed), 256 * 128) << "a clean face is not redrawn";
    canvas_->Clear();
    Frame();
    EXPECT_EQ(FaceImage().CountNear(kGrey), 256 * 128);
}

TEST_F(CanvasFace, ARedrawThatCannotBeginStillCleansTheFace) {
    AddBodyFont();
    // This frame uses up the dirty state from construction and leaves a grey face to compare with.
    Frame();
    canvas_->DrawText(10, 10, 200, 40, "outside", "body", kWhite);
    // Outside a frame no target can be begun.
    canvas_->UpdateFace();
    EXPECT_FALSE(Face().IsDirty());
    EXPECT_TRUE(LinesDrawnInAFrame().empty());
    EXPECT_EQ(FaceImage().CountNear(kGrey), 256 * 128);
    // The text shows only after the next change.
    canvas_->DrawText(10, 60, 200, 40, "next", "body", kWhite);
    EXPECT_EQ(LinesDrawnInAFrame(), (std::vector<std::string>{"outside", "next"}));
}

TEST_F(CanvasFace, TheFaceDrawsAgainAfterADeviceReset) {
    WinTest::SetSleepReturnsAtOnce(true);
    AddBodyFont();
    Frame();
    // The loss comes with the present at the end of the next frame, so that frame still begins and
    // ends normally and the device counts as lost only after it.
    d3d9test::LoseDeviceAtNextPresent(app_->GetRenderer()->GetD3DDevice());
    Frame();
    ASSERT_TRUE(app_->IsDeviceLost());
    EXPECT_FALSE(app_->TryRestoreDevice()) << "the face's texture and group come back with the device";
    WinTest::SetSleepReturnsAtOnce(false);

    // Any glyph pixel brings the grey count below the full 32768, which takes a font, a texture
    // and a target group that work again after the reset.
    canvas_->DrawText(10, 10, 200, 40, "again", "body", kWhite);
    Frame();
    EXPECT_LT(FaceImage().CountNear(kGrey), 256 * 128);
}

TEST_F(CanvasFace, TheQuadShowsTheFaceUprightBlendedAndLit) {
    const NiTriShapePtr quad = Face().GetNode();
    ASSERT_NE(quad, nullptr);
    // The quad is 100 x 100 in the plane z = 0 around the origin, with vertex 0 at its top left
    // and vertex 2 at its bottom right.
    const NiPoint3* vertex = quad->GetModelData()->GetVertices();
    EXPECT_EQ(vertex[0], NiPoint3(-50.0f, 50.0f, 0.0f));
    EXPECT_EQ(vertex[2], NiPoint3(50.0f, -50.0f, 0.0f));
    EXPECT_EQ(quad->GetRotate(), NiMatrix3::IDENTITY);
    const auto* alpha = static_cast<NiAlphaProperty*>(quad->GetProperty(NiProperty::ALPHA));
    const auto* depth = static_cast<NiZBufferProperty*>(quad->GetProperty(NiProperty::ZBUFFER));
    const auto* texturing = static_cast<NiTexturingProperty*>(quad->GetProperty(NiProperty::TEXTURING));
    ASSERT_TRUE(alpha && depth && texturing);
    EXPECT_EQ(alpha->GetFlags(), 0xED);
    EXPECT_EQ(depth->GetFlags(), 0xF);
    EXPECT_EQ(texturing->GetApplyMode(), NiTexturingProperty::APPLY_MODULATE);
    EXPECT_EQ(texturing->GetBaseTexture(), Face().GetTargetTexture());

    // A red face with white text in its top-left quarter, seen from above with +y up.
    AddBodyFont();
    // The face and the window are cleared with the same renderer colour, so the order matters: the
    // frame paints the face red, and then the colour turns blue for the window. Red on the screen
    // can then only come from the quad, whose clean face is not redrawn in the second frame.
    canvas_->SetBackgroundColor(255, 0, 0);
    // The text box ends at (124, 64), within the top-left quarter of the 256 x 128 face, which
    // reaches to (128, 64).
    canvas_->DrawText(4, 4, 120, 60, "Hi", "body", kWhite);
    Frame();
    canvas_->SetBackgroundColor(0, 0, 255);
    Camera* camera = MakeCamera("Face", app_->GetWindowRaster());
    const NiPoint3 eye(0.0f, 0.0f, 200.0f);
    const NiPoint3 origin(0.0f, 0.0f, 0.0f);
    const NiPoint3 up(0.0f, 1.0f, 0.0f);
    camera->SetPosition(&eye);
    camera->LookAtUp(&origin, &up);
    ASSERT_TRUE(app_->BeginFrame());
    ASSERT_TRUE(camera->BeginRender());
    Draw(*camera, quad);
    // The back buffer is read while the camera is still rendering, before the frame ends.
    const Image screen = ReadBackBuffer();
    camera->EndRender();
    EXPECT_TRUE(app_->EndFrame());

    const rendertest::Pixel centre = rendertest::ScreenPixel(*camera, origin, kWidth, kHeight);
    EXPECT_TRUE(NearColour(screen.At(centre.x, centre.y), kRed)) << std::hex << screen.At(centre.x, centre.y);
    // The quad ends at 50, so a point at 60 on both axes lies just past its corner and shows the
    // window's blue.
    const rendertest::Pixel corner = rendertest::ScreenPixel(*camera, NiPoint3(-60.0f, 60.0f, 0.0f), kWidth, kHeight);
    EXPECT_TRUE(NearColour(screen.At(corner.x, corner.y), rendertest::kBlue)) << "beyond the quad";
    // The text shows in the quad's top-left quarter on screen, and only there.
    const rendertest::Pixel topLeft = rendertest::ScreenPixel(*camera, NiPoint3(-50.0f, 50.0f, 0.0f), kWidth, kHeight);
    const rendertest::Pixel bottomRight =
        rendertest::ScreenPixel(*camera, NiPoint3(50.0f, -50.0f, 0.0f), kWidth, kHeight);
    // Everything not near red counts as text, the blue window included, so the areas must stay
    // within the quad.
    const auto textPixels = [&](int left, int top, int right, int bottom) {
        const int area = (right - left) * (bottom - top);
        return area - screen.CountNear(kRed, left, top, right, bottom);
    };
    EXPECT_GT(textPixels(topLeft.x, topLeft.y, centre.x, centre.y), 5);
    // One pixel is taken off at the quad's edges to keep blended or blue border pixels out of the
    // count. Equal counts for the whole quad and its top-left quarter mean that the other quarters
    // are plain red; a face shown mirrored or upside down would put text there.
    EXPECT_EQ(textPixels(topLeft.x + 1, topLeft.y + 1, bottomRight.x - 1, bottomRight.y - 1),
              textPixels(topLeft.x + 1, topLeft.y + 1, centre.x, centre.y));
}

TEST_F(CanvasFace, AReleasedUiRendererIsNeitherDrawnWithNorReleasedAgain) {
    AddBodyFont();
    // This leaves a dirty face with an element waiting to be drawn at the moment the renderer goes
    // away.
    canvas_->DrawText(10, 10, 200, 40, "before", "body", kWhite);
    Ui()->Release();
    EXPECT_EQ(canvas_->GetUIRenderer(), nullptr);

    // Fonts and elements still change the canvas; nothing is drawn, and the face is clean.
    EXPECT_EQ(canvas_->AddFont("later", "later.ttf", 16, 0, 0, 0, 0), 1);
    // The default name was set by the first font and stays, even though the later call was also
    // answered with 1.
    EXPECT_STREQ(canvas_->GetDefaultFontName(), "body");
    EXPECT_EQ(canvas_->DrawText(10, 60, 200, 40, "after", "body", kWhite), 1);
    // As with a redraw that cannot begin, the frame draws no line but still cleans the face.
    EXPECT_TRUE(LinesDrawnInAFrame().empty());
    EXPECT_FALSE(Face().IsDirty());
    // The callback is static and is handed the canvas as its second argument. Both values of its
    // flag must be answered with true when the renderer is gone.
    EXPECT_TRUE(Canvas::OnDeviceReset(true, canvas_));
    EXPECT_TRUE(Canvas::OnDeviceReset(false, canvas_));
    // TearDown releases the application and with it the canvas.
}

}  // namespace
