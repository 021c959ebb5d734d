#include "PetviewRun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "ClientServices.h"
#include "GbkText.h"
#include "tools/makedata/SampleDataNames.h"

namespace petview {

namespace {

namespace fs = std::filesystem;

// The Windows form of an absolute host path, on drive C: (the host's root), as the library's
// file names are.
std::string WindowsName(const fs::path& host) {
    std::string name = "C:" + host.string();
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

// Where the pets stand at the start: a ring round the town's gate.
NiPoint3 HomeOf(int32_t index, int32_t count) {
    const float angle = 6.2831853f * static_cast<float>(index) / static_cast<float>(count);
    const float radius = 250.0f + 40.0f * static_cast<float>(index % 3);
    return NiPoint3(sampledata::kGateX + 300.0f + radius * std::cos(angle),
                    sampledata::kGateY + radius * std::sin(angle), 150.0f);
}

}  // namespace

PetviewRun::PetviewRun(const Options& options, EngineLibrary& engine) : options_(options), engine_(engine) {}

int PetviewRun::Run() {
    if (!Start()) {
        Stop();
        return 1;
    }
    const bool scripted = !options_.window;
    const int32_t frames = options_.frames > 0 ? options_.frames : (scripted ? 300 : -1);
    const int32_t perSecond = std::max(1, static_cast<int32_t>(std::lround(1.0f / options_.step)));
    const auto start = std::chrono::steady_clock::now();
    auto last = start;
    secondStart_ = start;
    float simulated = 0.0f;
    int32_t frame = 0;
    for (; frames < 0 || frame < frames; ++frame) {
        // Headless, time is the script's; in a window it is the clock's, at most a tenth of a second.
        const auto now = std::chrono::steady_clock::now();
        const float step =
            scripted ? options_.step : std::clamp(std::chrono::duration<float>(now - last).count(), 0.001f, 0.1f);
        last = now;
        if (!Frame(frame, step))
            break;
        simulated += step;
        if (scripted ? (frame + 1) % perSecond == 0
                     : std::chrono::steady_clock::now() - secondStart_ >= std::chrono::seconds(1))
            PrintSecond(simulated);
        // A window is drawn at about 60 frames a second, not as fast as the processor goes.
        if (!scripted)
            std::this_thread::sleep_until(now + std::chrono::milliseconds(16));
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    CheckScreenshots();
    PrintTotals(simulated, wall, frame);
    Stop();
    return 0;
}

bool PetviewRun::Start() {
    ClientServices::Get().SetLogLevel(options_.logLevel);
    window_ = CreateHostWindow("petview", options_.width, options_.height, options_.window);
    engine_.initSys();
    app_ = engine_.getSys();
    if (!window_ || !app_) {
        std::fprintf(stderr, "petview: the library did not start\n");
        return false;
    }
    app_->SetDataPath(sampledata::kDataPath);
    raster_ = app_->Init(window_, 0, 0);
    if (!raster_) {
        std::fprintf(stderr, "petview: no renderer on the window (is %shelp.nff there?)\n", sampledata::kDataPath);
        return false;
    }
    raster_->ShowStats(true);
    camera_ = app_->CreateCamera("MainCamera", raster_);
    world_ = app_->CreateWorld("town");
    if (!camera_ || !world_) {
        std::fprintf(stderr, "petview: no camera or world\n");
        return false;
    }
    const ProjectionParams projection{static_cast<float>(options_.width) / static_cast<float>(options_.height), 45.0f,
                                      50.0f, 30000.0f};
    camera_->SetProjection(&projection);
    camera_->SetZoomLimits(10.0f, 80.0f, 400.0f, 4000.0f, 0.4f);
    camera_->SetOrbit(elevation_, heading_, distance_);
    target_ = NiPoint3(sampledata::kGateX, sampledata::kGateY, 150.0f);
    camera_->Follow(&target_);
    LoadScene();
    MakePets();
    if (!panel_.Init(*app_, options_.width))
        std::printf("petview: no UI renderer; the panel is not drawn\n");
    else if (!panel_.HasTexture())
        std::printf("petview: the panel texture %s%s did not load\n", sampledata::kDataPath, sampledata::kPanelTexture);

    // The frames whose picture is saved.
    std::vector<int32_t> frames = options_.shots;
    const int32_t count = options_.frames > 0 ? options_.frames : 300;
    if (frames.empty())
        frames = {count / 4, count / 2, count - 1};
    std::error_code error;
    fs::create_directories(options_.out, error);
    for (int32_t f : frames) {
        char name[64];
        std::snprintf(name, sizeof name, "petview_%05d.jpg", f);
        shots_.push_back({f, (fs::path(options_.out) / name).string()});
    }
    std::printf("petview: %s, %d x %d, data %s\n", options_.window ? "in a window" : "headless", options_.width,
                options_.height, fs::current_path().c_str());
    return true;
}

// The level as the game loads it: the configuration first (it gives the world a new, empty path
// model and sets the main camera and light), then the level's models and sky, then its tag points.
void PetviewRun::LoadScene() {
    world_->LoadWorldConfig(sampledata::kWorldConfigFile);
    world_->LoadLevel(sampledata::kLevelFile);
    int32_t nextNpc = 0, nextPetEnter = 0;
    world_->LoadTagPoints(sampledata::kTagPointFile, &nextNpc, &nextPetEnter);
    const uint32_t models = world_->GetModelCount();
    std::printf("petview: the level has %u model%s", models, models == 1 ? "" : "s");
    if (models == 0)
        std::printf(" (the library loads no level models yet)");
    std::printf("; next NPC tag %d, next pet-enter tag %d\n", nextNpc, nextPetEnter);
}

void PetviewRun::MakePets() {
    int32_t made = 0;
    for (int32_t i = 0; i < options_.pets; ++i) {
        Pet pet;
        pet.name = "pet" + std::to_string(i + 1);
        pet.caption = ToGbk(sampledata::kPetNames[i % std::size(sampledata::kPetNames)]);
        pet.home = HomeOf(i, options_.pets);
        pet.actor = world_->CreateActor(pet.name.c_str(), true, true, false);
        made += pet.actor != nullptr;
        pets_.push_back(pet);
    }
    std::printf("petview: %d of %d pets made%s\n", made, options_.pets,
                made == 0 ? " (the library makes no actors yet)" : "");
}

bool PetviewRun::Frame(int32_t frame, float step) {
    if (options_.window && !HandleEvents())
        return false;
    // A lost device refuses frames until it is restored; the world goes on meanwhile.
    if (app_->IsDeviceLost()) {
        if (!wasLost_) {
            ++deviceLosses_;
            std::printf("petview: the device is lost at frame %d; restoring\n", frame);
        }
        wasLost_ = true;
        if (!app_->TryRestoreDevice())
            std::printf("petview: the device is back at frame %d\n", frame);
    } else {
        wasLost_ = false;
    }
    world_->Update(step);
    world_->UpdateScene();
    camera_->Update(step);
    camera_->Follow(&target_);
    const NiPoint3 eye = camera_->GetPosition();
    const float sky[3] = {eye.x, eye.y, eye.z};
    world_->SetSkyPosition(sky);
    for (const Shot& shot : shots_) {
        if (shot.frame == frame)
            RequestScreenshot(frame);
    }
    Draw(frame);
    maxTriangles_ = std::max(maxTriangles_, app_->GetTriangleCount());
    return true;
}

void PetviewRun::Draw(int32_t frame) {
    if (!app_->BeginFrame())
        return;
    if (camera_->BeginRender()) {
        camera_->RenderWorld(world_);
        camera_->RenderScreenTextures(world_);
        char figures[96];
        std::snprintf(figures, sizeof figures, "frame %d  fps %d  triangles %u", frame, app_->GetFPS(),
                      app_->GetTriangleCount());
        panel_.Draw({figures, DescribePets()});
        camera_->EndRender();
    }
    app_->EndFrame();
    ++framesDrawn_;
    ++framesThisSecond_;
}

void PetviewRun::RequestScreenshot(int32_t frame) {
    for (const Shot& shot : shots_) {
        if (shot.frame == frame)
            camera_->RequestSaveMap(WindowsName(fs::absolute(shot.hostPath)).c_str());
    }
}

void PetviewRun::CheckScreenshots() {
    shotsSaved_ = 0;
    for (const Shot& shot : shots_) {
        std::error_code error;
        shotsSaved_ += fs::exists(shot.hostPath, error);
    }
    if (shotsSaved_ > 0)
        std::printf("petview: %d screenshot%s in %s\n", shotsSaved_, shotsSaved_ == 1 ? "" : "s",
                    fs::absolute(options_.out).c_str());
    else
        std::printf("petview: no screenshot was written to %s (the library's camera does not save them yet)\n",
                    fs::absolute(options_.out).c_str());
}

std::string PetviewRun::DescribePets() const {
    int32_t made = 0;
    for (const Pet& pet : pets_)
        made += pet.actor != nullptr;
    return "pets " + std::to_string(made) + " of " + std::to_string(pets_.size());
}

void PetviewRun::PrintSecond(float simulated) {
    const auto now = std::chrono::steady_clock::now();
    const float wall = std::chrono::duration<float>(now - secondStart_).count();
    wallFps_ = wall > 0 ? static_cast<int32_t>(std::lround(framesThisSecond_ / wall)) : 0;
    secondStart_ = now;
    framesThisSecond_ = 0;
    std::printf("t=%6.1fs fps=%d (drawn %d/s) triangles=%u loads=n/a %s%s\n", simulated, app_->GetFPS(), wallFps_,
                app_->GetTriangleCount(), DescribePets().c_str(), app_->IsDeviceLost() ? " device lost" : "");
}

void PetviewRun::PrintTotals(float simulated, double wall, int32_t frames) {
    const ClientServices& services = ClientServices::Get();
    std::printf(
        "petview: done: frames=%d drawn=%d simulated=%.1fs wall=%.1fs fps=%.1f triangles(max)=%u %s reports=%zu "
        "device-losses=%d screenshots=%d/%zu log-lines=%d errors=%d\n",
        frames, framesDrawn_, simulated, wall, wall > 0 ? framesDrawn_ / wall : 0.0, maxTriangles_,
        DescribePets().c_str(), services.Reports().size(), deviceLosses_, shotsSaved_, shots_.size(),
        services.LogLines(), services.ErrorLines());
}

bool PetviewRun::HandleEvents() {
    HostEvent event;
    while (PollHostWindowEvent(window_, event)) {
        switch (event.type) {
            case HostEventType::Close:
                return false;
            case HostEventType::Resize:
                if (event.width > 0 && event.height > 0) {
                    app_->Resize(static_cast<uint32_t>(event.width), static_cast<uint32_t>(event.height));
                    ProjectionParams projection = camera_->GetProjection();
                    projection.aspect = static_cast<float>(event.width) / static_cast<float>(event.height);
                    camera_->SetProjection(&projection);
                    panel_.Resize(event.width);
                }
                break;
            case HostEventType::Wheel:
                if (event.wheel > 0)
                    camera_->ZoomIn();
                else
                    camera_->ZoomOut();
                break;
            case HostEventType::MouseDown:
                if (event.button == 1) {
                    buttonDown_ = true;
                    dragging_ = false;
                    downX_ = lastX_ = event.x;
                    downY_ = lastY_ = event.y;
                }
                break;
            case HostEventType::MouseMove:
                // A drag with the left button orbits the camera round what it follows.
                if (buttonDown_) {
                    dragging_ = dragging_ || std::abs(event.x - downX_) + std::abs(event.y - downY_) > 4;
                    if (dragging_) {
                        camera_->GetOrbit(&elevation_, &heading_, &distance_);
                        heading_ += 0.4f * static_cast<float>(event.x - lastX_);
                        elevation_ = std::clamp(elevation_ + 0.3f * static_cast<float>(event.y - lastY_), 10.0f, 80.0f);
                        camera_->SetOrbit(elevation_, heading_, distance_);
                    }
                    lastX_ = event.x;
                    lastY_ = event.y;
                }
                break;
            case HostEventType::MouseUp:
                if (event.button == 1 && buttonDown_ && !dragging_)
                    OnClick(event.x, event.y);
                buttonDown_ = false;
                break;
            case HostEventType::KeyDown:
                if (event.key == VK_ESCAPE)
                    return false;
                if (event.key == VK_TAB && !pets_.empty())
                    selected_ = (selected_ + 1) % pets_.size();
                break;
            case HostEventType::KeyUp:
                break;
        }
    }
    return true;
}

// A click on a pet selects it; a click on the ground sends the selected pet there.
void PetviewRun::OnClick(int32_t x, int32_t y) {
    if (PetActor* picked = world_->PickActor(x, y)) {
        for (size_t i = 0; i < pets_.size(); ++i) {
            if (pets_[i].actor == picked)
                selected_ = i;
        }
        std::printf("petview: click at (%d, %d): %s\n", x, y, pets_[selected_].name.c_str());
        return;
    }
    float ground[3];
    if (world_->PickGroundAtScreen(x, y, ground))
        std::printf("petview: click at (%d, %d): the ground at (%.0f, %.0f, %.0f)\n", x, y, ground[0], ground[1],
                    ground[2]);
    else
        std::printf("petview: click at (%d, %d): nothing there\n", x, y);
}

void PetviewRun::Stop() {
    if (app_) {
        app_->Release();
        engine_.shutdownSys();
        app_ = nullptr;
    }
    if (window_) {
        DestroyHostWindow(window_);
        window_ = nullptr;
    }
}

}  // namespace petview
