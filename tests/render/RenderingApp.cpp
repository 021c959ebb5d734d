/*
 * Runs the application on a small host window and gives tests what they need to draw and look at
 * pixels. SetUp prepares the window, the working folder and the test clock; Start then brings up
 * the application, and MakeCamera, MakeScene and Draw rely on it. A frame's result comes back as
 * an Image, which tests compare by colour with a small tolerance, at places that ScreenPixel can
 * work out.
 */
#include "tests/render/RenderingApp.h"

#include <cstdlib>

#include "platform/d3d9/D3D9TestHooks.h"
#include "platform/engine/core/NiMemory.h"
#include "platform/engine/renderer/NiFontDescription.h"
#include "platform/engine/scene/NiMaterialProperty.h"
#include "platform/win/HostWindow.h"
#include "platform/win/WinTestHooks.h"

namespace rendertest {

namespace {

// Every printable character a solid 5 x 8 block with a 6-pixel advance.
void WriteBlockFont(const pettest::TempDataFolder& folder, const char* relative) {
    NiFontDescription font;
    font.name = "help";
    font.pixelHeight = 8;
    font.ascent = 8;
    font.descent = 0;
    font.lineHeight = 10;
    font.atlasWidth = 8;
    font.atlasHeight = 8;
    font.atlas.assign(64, 0xFF);
    for (uint32_t code = 32; code < 127; ++code) {
        NiFontGlyph glyph;
        glyph.code = code;
        glyph.width = 5;
        glyph.height = 8;
        glyph.top = 8;
        glyph.advance = 6;
        font.glyphs.push_back(glyph);
    }
    ASSERT_TRUE(font.WriteFile(folder.WindowsPath(relative).c_str()));
}

NiColor ColourOf(uint32_t argb) {
    return NiColor(((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f);
}

}  // namespace

int Image::CountNear(uint32_t argb, int left, int top, int right, int bottom) const {
    int count = 0;
    // Nothing is clamped, so the rectangle must lie inside the image; an empty one, as for a 0 x 0
    // image, counts 0.
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            count += NearColour(At(x, y), argb) ? 1 : 0;
    return count;
}

bool NearColour(uint32_t a, uint32_t b) {
    // Shifts 0, 8 and 16 visit blue, green and red; alpha is not compared. The casts come before
    // the subtraction because an unsigned difference would wrap below zero.
    for (int shift = 0; shift < 24; shift += 8) {
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 3)
            return false;
    }
    return true;
}

NiTriShapePtr MakeFacingQuad(const Camera& camera, const NiPoint3& centre, float halfSize, uint32_t argb) {
    const NiCamera& view = *camera.GetNiCamera();
    const NiPoint3 right = view.GetWorldRightVector() * halfSize;
    const NiPoint3 up = view.GetWorldUpVector() * halfSize;
    NiPoint3* vertices = NiAlloc<NiPoint3>(4);
    // Anticlockwise from the lower left as the camera sees it; both triangles in the list below
    // keep that order, so they face the same way.
    vertices[0] = centre - right - up;
    vertices[1] = centre + right - up;
    vertices[2] = centre + right + up;
    vertices[3] = centre - right + up;
    NiPoint3* normals = NiAlloc<NiPoint3>(4);
    for (int i = 0; i < 4; ++i)
        normals[i] = -view.GetWorldDirection();
    unsigned short* triangles = NiAlloc<unsigned short>(6);
    const unsigned short list[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i)
        triangles[i] = list[i];
    NiTriShapePtr quad = new NiTriShape(4, vertices, normals, nullptr, nullptr, 0, 2, triangles);
    quad->GetModelData()->ComputeBound();

    // Emissive only: the colour whatever the lights.
    NiMaterialProperty* material = new NiMaterialProperty;
    material->SetAmbientColor(NiColor(0.0f, 0.0f, 0.0f));
    material->SetDiffuseColor(NiColor(0.0f, 0.0f, 0.0f));
    material->SetEmittance(ColourOf(argb));
    quad->AttachProperty(material);
    return quad;
}

Pixel ScreenPixel(const Camera& camera, const NiPoint3& point, int width, int height) {
    float x = 0.0f;
    float y = 0.0f;
    camera.GetNiCamera()->WorldPtToScreenPt(point, x, y);
    // Screen y grows upward while image rows start at the top, hence the flip: (0.5, 0.75) on 160
    // x 120 becomes pixel (80, 30).
    return {static_cast<int>(x * width), static_cast<int>((1.0f - y) * height)};
}

void RenderingApp::SetUp() {
    window_ = CreateHostWindow("render test", kWidth, kHeight, false);
    ASSERT_NE(window_, nullptr);
    folder_.MakeFolder("data");
    ASSERT_TRUE(WinTest::SetCurrentDirectory(folder_.WindowsPath().c_str()));
    // The clock starts at 1000 seconds, 32768000 ticks, and stands still until it is advanced.
    WinTest::SetClock(kTicksPerSecond, 1000 * kTicksPerSecond);
}

void RenderingApp::TearDown() {
    // Null when the test never called Start. The application goes first because Init was given the
    // window that is destroyed below.
    if (GetSys()) {
        GetSys()->Release();
        ShutdownSys();
    }
    DestroyHostWindow(window_);
    WinTest::UseRealClock();
    WinTest::ResetCurrentDirectory();
}

IRaster* RenderingApp::Start(bool withFont) {
    if (withFont)
        WriteBlockFont(folder_, "data\\help.nff");
    InitSys();
    app_ = static_cast<GameApp*>(GetSys());
    if (!app_)
        return nullptr;
    app_->SetDataPath("data\\");
    return app_->Init(window_, 0, 0);
}

Camera* RenderingApp::MakeCamera(const char* name, IRaster* raster) const {
    Camera* camera = static_cast<Camera*>(app_->CreateCamera(name, raster));
    if (camera) {
        // The cast makes this 160 / 120 = 1.333; integer division would give 1.
        const ProjectionParams projection{static_cast<float>(kWidth) / kHeight, 45.0f, 10.0f, 5000.0f};
        camera->SetProjection(&projection);
    }
    return camera;
}

NiNodePtr RenderingApp::MakeScene(const std::vector<NiTriShapePtr>& quads) const {
    NiNodePtr root = new NiNode;
    for (const NiTriShapePtr& quad : quads)
        root->AttachChild(quad);
    // Update works out world transforms and bounds, and the two calls after it pass properties and
    // effects down to the quads, so all three must follow the last AttachChild.
    root->Update(0.0f);
    root->UpdateProperties();
    root->UpdateEffects();
    return root;
}

void RenderingApp::Draw(Camera& camera, NiAVObject* scene) const {
    // Call it between the camera's BeginRender and EndRender; the camera must have a renderer.
    camera.GetRenderer()->CullAndDraw(camera.GetNiCamera(), scene, *camera.GetCullingProcess());
}

Image RenderingApp::ReadBackBuffer() const {
    Image image;
    UINT width = 0;
    UINT height = 0;
    // A failed read leaves the size at 0 x 0, so CountNear over the whole image gives 0, but At
    // must not be called.
    if (d3d9test::ReadBackBuffer(app_->GetRenderer()->GetD3DDevice(), image.pixels, width, height)) {
        image.width = static_cast<int>(width);
        image.height = static_cast<int>(height);
    }
    return image;
}

Image RenderingApp::ReadTexture(const RasterTexture& raster) const {
    Image image;
    UINT width = 0;
    UINT height = 0;
    const NiRenderTargetGroup* group = raster.GetTargetGroup();
    if (group && d3d9test::ReadSurface(group->GetColorSurface(), image.pixels, width, height)) {
        image.width = static_cast<int>(width);
        image.height = static_cast<int>(height);
    }
    return image;
}

}  // namespace rendertest
