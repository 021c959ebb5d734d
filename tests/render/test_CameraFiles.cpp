// A camera's files on a running application: the screenshot of the window's back buffer taken at
// EndRender, the "CutMapData" file, and the camera element read by LoadConfig, with each of its
// children and attributes missing in turn.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/render/CameraXml.h"
#include "tests/render/RenderingApp.h"
#include "tests/support/DecodeJpeg.h"
#include "tests/support/PointNear.h"

namespace {

using pettest::PointNear;
using rendertest::Image;
using rendertest::kGreen;
using rendertest::kRed;
using rendertest::MakeFacingQuad;
using rendertest::NearColour;
using rendertest::RenderingApp;

class CameraFiles : public RenderingApp {
protected:
    void SetUp() override {
        RenderingApp::SetUp();
        window_raster_ = Start();
        ASSERT_NE(window_raster_, nullptr);
    }

    // A window camera at the origin looking along +x.
    Camera* WindowCamera(const char* name) {
        Camera* camera = MakeCamera(name, window_raster_);
        const NiPoint3 target(100.0f, 0.0f, 0.0f);
        camera->LookAt(&target);
        return camera;
    }
    // The camera renders a quad of the colour in the middle of its view; the back buffer is read
    // back at the end of the frame.
    void Render(Camera& camera, uint32_t colour) {
        const NiNodePtr scene = MakeScene({MakeFacingQuad(camera, NiPoint3(100.0f, 0.0f, 0.0f), 20.0f, colour)});
        ASSERT_TRUE(camera.BeginRender());
        Draw(camera, scene);
        camera.EndRender();
    }
    Image Decoded(const char* relative) const {
        Image image;
        unsigned width = 0;
        unsigned height = 0;
        if (folder_.Exists(relative) && pettest::DecodeJpeg(folder_.ReadFile(relative), image.pixels, width, height)) {
            image.width = static_cast<int>(width);
            image.height = static_cast<int>(height);
        }
        return image;
    }

    IRaster* window_raster_ = nullptr;
};

TEST_F(CameraFiles, TheScreenshotIsAJpegOfTheBackBufferWhenTheCamerasRasterCloses) {
    Camera* first = WindowCamera("First");
    Camera* later = WindowCamera("Later");
    first->RequestSaveMap("shot.jpg");
    ASSERT_TRUE(app_->BeginFrame());
    Render(*first, kRed);
    const Image whenSaved = ReadBackBuffer();
    // The later camera opens the window again (clearing it) and draws over it.
    Render(*later, kGreen);
    EXPECT_TRUE(app_->EndFrame());

    const Image shot = Decoded("shot.jpg");
    ASSERT_EQ(shot.width, kWidth);
    ASSERT_EQ(shot.height, kHeight);
    int far = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            far += NearColour(shot.At(x, y), whenSaved.At(x, y)) ? 0 : 1;
    EXPECT_LT(far, kWidth * kHeight / 10) << "pixels that the compression moved more than a little";
    EXPECT_TRUE(NearColour(shot.At(kWidth / 2, kHeight / 2), kRed)) << std::hex << shot.At(kWidth / 2, kHeight / 2);
    EXPECT_EQ(shot.CountNear(kGreen), 0) << "the later camera's drawing is not in it";

    // The request is consumed by the frame that took it.
    folder_.Remove("shot.jpg");
    ASSERT_TRUE(app_->BeginFrame());
    Render(*first, kRed);
    EXPECT_TRUE(app_->EndFrame());
    EXPECT_FALSE(folder_.Exists("shot.jpg"));
}

TEST_F(CameraFiles, ScreenshotNamesAreTheClientsUnchangedAndAlwaysJpeg) {
    Camera* camera = WindowCamera("Shots");
    folder_.MakeFolder("shots");
    const struct {
        const char* requested;  // null: keep the last name
        const char* written;
    } cases[] = {
        {nullptr, "SaveMap.jpg"},
        {"shots\\Map.png", "shots/Map.png"},
        {nullptr, "shots/Map.png"},
        {"plain", "plain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        camera->RequestSaveMap(c.requested);
        ASSERT_TRUE(app_->BeginFrame());
        Render(*camera, kRed);
        EXPECT_TRUE(app_->EndFrame());
        ASSERT_TRUE(folder_.Exists(c.written));
        EXPECT_EQ(Decoded(c.written).width, kWidth) << "a JPEG whatever the extension";
        folder_.Remove(c.written);
    }
    EXPECT_FALSE(folder_.Exists("data/SaveMap.jpg"));
}

TEST_F(CameraFiles, CutMapDataIsWrittenInTinyXmlsLayoutUnlessAValueIsZero) {
    Camera* camera = WindowCamera("Cut");
    camera->SaveCutMapData("Cut Map.xml", 1, 2, -3, 4, 500, 600, 70000, -80000);
    EXPECT_EQ(folder_.ReadFile("Cut Map.xml"),
              "<CutMapData>\n"
              "    <LeftTopPixPT XPos=\"1\" YPos=\"2\" />\n"
              "    <LeftTopWorldPT XPos=\"-3\" YPos=\"4\" />\n"
              "    <RightBottomPixPT XPos=\"500\" YPos=\"600\" />\n"
              "    <RightBottomWorldPT XPos=\"70000\" YPos=\"-80000\" />\n"
              "</CutMapData>\n");

    // An existing file is replaced.
    folder_.WriteFile("again.xml", std::string(4000, '#'));
    camera->SaveCutMapData("again.xml", 9, 9, 9, 9, 9, 9, 9, 9);
    EXPECT_EQ(folder_.ReadFile("again.xml").find('#'), std::string::npos);

    for (int zero = 0; zero < 8; ++zero) {
        int v[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        v[zero] = 0;
        camera->SaveCutMapData("zero.xml", v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
        EXPECT_FALSE(folder_.Exists("zero.xml")) << zero;
    }
    camera->SaveCutMapData(nullptr, 1, 2, 3, 4, 5, 6, 7, 8);
}

// What a camera shows of the values a camera element sets.
struct Applied {
    float aspect, fov, nearPlane, farPlane;
    NiPoint3 position, direction;
    float angle, distance;
    // Where a zoom in and a zoom out end: with no zoom time yet they run at once to their limits.
    float zoomInAngle, zoomInDistance, zoomOutAngle, zoomOutDistance;
};

Applied Observe(Camera& camera) {
    Applied a{};
    const ProjectionParams p = camera.GetProjection();
    a.aspect = p.aspect;
    a.fov = p.fov;
    a.nearPlane = p.nearPlane;
    a.farPlane = p.farPlane;
    a.position = camera.GetPosition();
    a.direction = camera.GetDirection();
    camera.GetOrbit(&a.angle, nullptr, &a.distance);
    camera.ZoomIn();
    camera.Update(1.0f);
    camera.GetOrbit(&a.zoomInAngle, nullptr, &a.zoomInDistance);
    camera.ZoomOut();
    camera.Update(1.0f);
    camera.GetOrbit(&a.zoomOutAngle, nullptr, &a.zoomOutDistance);
    return a;
}

TEST_F(CameraFiles, TheCameraElementAppliesWhatItHoldsAndLeavesWhatItLacks) {
    const Applied full{1.5f, 60.0f, 10.0f, 5000.0f, {100, 200, 300}, {0, 1, 0}, 30, 800, 10, 300, 60, 1500};
    const struct {
        const char* element;
        const char* attribute;  // "" for the whole element
        // The values that fall back to the defaults.
        void (*keep)(Applied& expected, const Applied& defaults);
    } cases[] = {
        {"", "", [](Applied&, const Applied&) {}},
        {"proj", "",
         [](Applied& e, const Applied& d) {
             e.aspect = d.aspect, e.fov = d.fov, e.nearPlane = d.nearPlane, e.farPlane = d.farPlane;
         }},
        {"proj", "asp", [](Applied& e, const Applied& d) { e.aspect = d.aspect; }},
        {"proj", "fov", [](Applied& e, const Applied& d) { e.fov = d.fov; }},
        {"proj", "near", [](Applied& e, const Applied& d) { e.nearPlane = d.nearPlane; }},
        {"proj", "far", [](Applied& e, const Applied& d) { e.farPlane = d.farPlane; }},
        {"trans", "", [](Applied& e, const Applied& d) { e.position = d.position, e.direction = d.direction; }},
        {"trans", "pos", [](Applied& e, const Applied& d) { e.position = d.position; }},
        {"trans", "rot", [](Applied& e, const Applied& d) { e.direction = d.direction; }},
        {"move", "",
         [](Applied& e, const Applied& d) {
             e.angle = d.angle, e.distance = d.distance;
             // Limits of 0 to 0 give no zoom: the values stay where they are.
             e.zoomInAngle = e.zoomOutAngle = d.angle, e.zoomInDistance = e.zoomOutDistance = d.distance;
         }},
        {"move", "DefAngle", [](Applied& e, const Applied& d) { e.angle = d.angle; }},
        {"move", "DefDistance", [](Applied& e, const Applied& d) { e.distance = d.distance; }},
        {"move", "MinAngle", [](Applied& e, const Applied&) { e.zoomInAngle = 0; }},
        {"move", "MinDistance", [](Applied& e, const Applied&) { e.zoomInDistance = 0; }},
        // Without its top the range runs from 10 down to 0: the zooms end the other way round.
        {"move", "MaxAngle", [](Applied& e, const Applied&) { e.zoomInAngle = 0, e.zoomOutAngle = 10; }},
        {"move", "MaxDistance", [](Applied& e, const Applied&) { e.zoomInDistance = 0, e.zoomOutDistance = 300; }},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.element) + " " + c.attribute);
        // Written in lower case, named in mixed case: the data path's join lower-cases the name.
        folder_.WriteFile("data\\camera.xml", rendertest::CameraXml(c.element, c.attribute));
        Camera* camera = MakeCamera(("Config" + std::to_string(index++)).c_str(), nullptr);
        const ProjectionParams defaultProjection{1.0f, 45.0f, 200.0f, 20000.0f};
        camera->SetProjection(&defaultProjection);
        camera->SetTopViewSize(500.0f);
        const Applied defaults{1.0f, 45.0f, 200.0f, 20000.0f, {0, 0, 0}, camera->GetDirection(), 0, 0, 0, 0, 0, 0};
        camera->LoadConfig("Camera.XML");

        Applied expected = full;
        c.keep(expected, defaults);
        const Applied got = Observe(*camera);
        EXPECT_EQ(got.aspect, expected.aspect);
        EXPECT_EQ(got.fov, expected.fov);
        EXPECT_EQ(got.nearPlane, expected.nearPlane);
        EXPECT_EQ(got.farPlane, expected.farPlane);
        EXPECT_TRUE(PointNear(got.position, expected.position));
        EXPECT_TRUE(PointNear(got.direction, expected.direction, 1e-5f));
        EXPECT_EQ(got.angle, expected.angle);
        EXPECT_EQ(got.distance, expected.distance);
        EXPECT_EQ(got.zoomInAngle, expected.zoomInAngle);
        EXPECT_EQ(got.zoomInDistance, expected.zoomInDistance);
        EXPECT_EQ(got.zoomOutAngle, expected.zoomOutAngle);
        EXPECT_EQ(got.zoomOutDistance, expected.zoomOutDistance);
        // Loading leaves the top view for the perspective of the stored values.
        const NiFrustum& frustum = camera->GetNiCamera()->GetViewFrustum();
        EXPECT_FALSE(frustum.m_bOrtho);
        EXPECT_NEAR(frustum.m_fTop, std::tan(expected.fov * 0.017453293f * 0.5f), 1e-6f);
        EXPECT_NEAR(frustum.m_fRight, expected.aspect * frustum.m_fTop, 1e-6f);
        app_->DestroyCamera(camera);
    }
}

TEST_F(CameraFiles, QuaternionsAreUsedAsWrittenAndTheOrbitWaitsForTheNextSetOrbit) {
    Camera* camera = MakeCamera("Orbit", nullptr);
    const NiPoint3 somewhere(0.0f, -50.0f, 20.0f);
    camera->LookAt(&somewhere);
    camera->SetOrbit(0.0f, 0.0f, 100.0f);

    const struct {
        const char* rot;
        NiPoint3 direction, up;
    } cases[] = {
        {"0 0 0 1", {1, 0, 0}, {0, 1, 0}},
        // Three numbers read as four zeros, which also leave the camera unrotated.
        {"0 0 1", {1, 0, 0}, {0, 1, 0}},
        // Not normalised: twice the unit quaternion about z scales the frame.
        {"0 0 1.41421356 1.41421356", {-3, 4, 0}, {-4, -3, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rot);
        folder_.WriteFile("data\\rot.xml", std::string("<c><trans rot=\"") + c.rot +
                                               "\" /><move DefAngle=\"45\" DefDistance=\"800\" /></c>");
        camera->LoadConfig("rot.xml");
        EXPECT_TRUE(PointNear(camera->GetDirection(), c.direction, 1e-5f));
        EXPECT_TRUE(PointNear(camera->GetUp(), c.up, 1e-5f));
    }

    // The file's distance waits: Follow still uses the offset of the last SetOrbit.
    const NiPoint3 origin(0.0f, 0.0f, 0.0f);
    camera->Follow(&origin);
    EXPECT_TRUE(PointNear(camera->GetPosition(), NiPoint3(0, 100, 0), 1e-4f));
    float angle = 0.0f, heading = 0.0f, distance = 0.0f;
    camera->GetOrbit(&angle, &heading, &distance);
    EXPECT_EQ(angle, 45.0f);
    EXPECT_EQ(distance, 800.0f);
    camera->SetOrbit(angle, heading, distance);
    camera->Follow(&origin);
    EXPECT_TRUE(PointNear(camera->GetPosition(), NiPoint3(0, 800 * std::sqrt(0.5f), 800 * std::sqrt(0.5f)), 0.01f));
}

TEST_F(CameraFiles, FilesThatDoNotLoadChangeNothing) {
    Camera* camera = MakeCamera("Unchanged", nullptr);
    camera->SetTopViewSize(500.0f);
    const NiFrustum before = camera->GetNiCamera()->GetViewFrustum();
    const struct {
        const char* what;
        const char* file;  // null: no file
        const char* name;
    } cases[] = {
        {"missing", nullptr, "absent.xml"},
        {"empty", "", "empty.xml"},
        {"only a comment", "<!-- <proj fov=\"10\" /> -->", "comment.xml"},
        {"only a declaration", "<?xml version=\"1.0\" ?>", "declaration.xml"},
        {"not closed", "<camera><proj fov=\"10\" />", "broken.xml"},
        {"no name", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        if (c.file)
            folder_.WriteFile(std::string("data\\") + c.name, c.file);
        camera->LoadConfig(c.name);
        EXPECT_EQ(camera->GetNiCamera()->GetViewFrustum(), before) << c.what;
        EXPECT_EQ(camera->GetProjection().fov, 45.0f) << c.what;
    }
    // A camera element that is not a number reads as 0.
    folder_.WriteFile("data\\words.xml", "<c><proj fov=\"wide\" /></c>");
    camera->LoadConfig("words.xml");
    EXPECT_EQ(camera->GetProjection().fov, 0.0f);
    camera->ApplyConfig(nullptr);
}

}  // namespace
