#include "PetviewRun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "ClientServices.h"
#include "tools/makedata/SampleDataNames.h"

namespace petview {

namespace {

namespace fs = std::filesystem;

// Headless runs without --frames: three rounds of the script.
constexpr int32_t kDefaultFrames = 1080;
// The display stays away this many frames after --lose-device-at.
constexpr int32_t kDisplayAwayFrames = 2;

// The Windows form of an absolute host path, on drive C: (the host's root), as the library's
// file names are.
std::string WindowsName(const fs::path& host) {
    std::string name = "C:";
    name += host.string();
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
}

}  // namespace

PetviewRun::PetviewRun(const Options& options, EngineLibrary& engine) : options_(options), engine_(engine) {}

int PetviewRun::Run() {
    if (!Start()) {
        Stop();
        return 1;
    }
    const bool scripted = !options_.window;
    const int32_t frames = options_.frames > 0 ? options_.frames : (scripted ? kDefaultFrames : -1);
    const int32_t perSecond = std::max(1, static_cast<int32_t>(std::lround(1.0f / options_.step)));
    const auto start = std::chrono::steady_clock::now();
    auto last = start;
    secondStart_ = start;
    int32_t frame = 0;
    for (; frames < 0 || frame < frames; ++frame) {
        // Headless, time is the script's; in a window it is the clock's, at most a tenth of a second.
        const auto now = std::chrono::steady_clock::now();
        const float step =
            scripted ? options_.step : std::clamp(std::chrono::duration<float>(now - last).count(), 0.001f, 0.1f);
        last = now;
        if (!Frame(frame, step))
            break;
        if (scripted ? (frame + 1) % perSecond == 0
                     : std::chrono::steady_clock::now() - secondStart_ >= std::chrono::seconds(1))
            PrintSecond();
        // A window is drawn at about 60 frames a second, not as fast as the processor goes.
        if (!scripted)
            std::this_thread::sleep_until(now + std::chrono::milliseconds(16));
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    CheckScreenshots();
    PrintWalkers();
    PrintTotals(wall, frame);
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
    // The fonts first: the first one is the default of the captions over the pets.
    if (!panel_.Init(*app_, options_.width))
        std::printf("petview: no UI renderer; the panel is not drawn\n");
    else if (!panel_.HasTexture())
        std::printf("petview: the panel texture %s%s did not load\n", sampledata::kDataPath, sampledata::kPanelTexture);

    LoadScene();
    // The camera file, then the window's own shape and the orbit round the town's gate.
    camera_->LoadConfig(sampledata::kCameraFile);
    ProjectionParams projection = camera_->GetProjection();
    projection.aspect = static_cast<float>(options_.width) / static_cast<float>(options_.height);
    camera_->SetProjection(&projection);
    camera_->SetZoomLimits(10.0f, 60.0f, 600.0f, 4000.0f, 0.4f);
    camera_->SetOrbit(elevation_, heading_, distance_);
    target_ = Ground(sampledata::kGateX + 450.0f, sampledata::kGateY - 100.0f);
    target_.z += 60.0f;
    camera_->Follow(&target_);
    MakePets();
    FindNpcs();
    LoadItems();
    WaitForLoads();
    DressPets();

    // The frames whose picture is saved.
    std::vector<int32_t> frames = options_.shots;
    const int32_t count = options_.frames > 0 ? options_.frames : kDefaultFrames;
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

bool PetviewRun::Frame(int32_t frame, float step) {
    if (options_.window && !HandleEvents())
        return false;
    CheckDisplay(frame);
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
    if (!paused_) {
        time_ += step;
        world_->Update(step);
        RunScript(step);
    }
    world_->UpdateScene();
    camera_->Update(paused_ ? 0.0f : step);
    camera_->Follow(&target_);
    const NiPoint3 eye = camera_->GetPosition();
    const float sky[3] = {eye.x, eye.y, eye.z};
    world_->SetSkyPosition(sky);
    RequestScreenshot(frame);
    Draw(frame);
    ReportUserScreenshot();
    maxTriangles_ = std::max(maxTriangles_, app_->GetTriangleCount());
    return true;
}

// --lose-device-at: the display goes away under the window, as when another program takes the
// screen, and comes back a little later; the library finds its device lost at the next present.
void PetviewRun::CheckDisplay(int32_t frame) {
    if (frame == options_.loseDeviceAt) {
        SetHostWindowDisplayLost(window_, true);
        displayBackAt_ = frame + kDisplayAwayFrames;
        std::printf("petview: the display is gone at frame %d\n", frame);
    } else if (frame == displayBackAt_) {
        SetHostWindowDisplayLost(window_, false);
        displayBackAt_ = -1;
        std::printf("petview: the display is back at frame %d\n", frame);
    }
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
        std::vector<std::string> lines{figures};
        if (!walkers_.empty()) {
            std::string selected = "selected: ";
            selected += DescribeWalker(walkers_[selected_]);
            lines.push_back(selected);
        }
        panel_.Draw(lines);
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
    if (!userShot_.empty() && userShotFrame_ < 0) {
        camera_->RequestSaveMap(WindowsName(fs::absolute(userShot_)).c_str());
        userShotFrame_ = frame;
    }
}

// The user's picture is written at the end of the frame it was asked of, unless the device was lost.
void PetviewRun::ReportUserScreenshot() {
    if (userShotFrame_ < 0)
        return;
    std::error_code error;
    if (fs::exists(userShot_, error))
        std::printf("petview: screenshot of frame %d: %s\n", userShotFrame_, userShot_.c_str());
    else
        std::printf("petview: no screenshot of frame %d\n", userShotFrame_);
    userShot_.clear();
    userShotFrame_ = -1;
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
        std::printf("petview: no screenshot was written to %s\n", fs::absolute(options_.out).c_str());
}

void PetviewRun::PrintSecond() {
    const auto now = std::chrono::steady_clock::now();
    const float wall = std::chrono::duration<float>(now - secondStart_).count();
    wallFps_ = wall > 0 ? static_cast<int32_t>(std::lround(framesThisSecond_ / wall)) : 0;
    secondStart_ = now;
    framesThisSecond_ = 0;
    std::string walkers;
    for (const Walker& walker : walkers_) {
        walkers += ' ';
        walkers += DescribeWalker(walker);
    }
    std::printf("t=%6.1fs fps=%d (drawn %d/s) triangles=%u loads=%d%s%s\n", time_, app_->GetFPS(), wallFps_,
                app_->GetTriangleCount(), PendingLoads(), walkers.c_str(), app_->IsDeviceLost() ? " device-lost" : "");
}

// Where each pet and NPC ended: its place, the ground under it, where it was last sent and where
// that walk's path ends.
void PetviewRun::PrintWalkers() {
    for (Walker& walker : walkers_) {
        NiPoint3 at;
        walker.actor->GetPosition(&at);
        const NiPoint3 ground = Ground(at.x, at.y);
        std::printf(
            "petview: %s %s key %u/%u at (%.1f, %.1f, %.1f) ground %.1f walks %d target (%.1f, %.1f, %.1f) "
            "walk-end (%.1f, %.1f, %.1f) %s\n",
            walker.npc ? "npc" : "pet", walker.name.c_str(), walker.id, static_cast<unsigned>(walker.type), at.x, at.y,
            at.z, ground.z, walker.walks, walker.target.x, walker.target.y, walker.target.z, walker.walkEnd.x,
            walker.walkEnd.y, walker.walkEnd.z, walker.walking ? "walking" : "standing");
    }
}

void PetviewRun::PrintTotals(double wall, int32_t frames) {
    const ClientServices& services = ClientServices::Get();
    int32_t pets = 0;
    for (const Walker& walker : walkers_)
        pets += !walker.npc;
    std::printf(
        "petview: done: frames=%d drawn=%d simulated=%.1fs wall=%.1fs fps=%.1f triangles(max)=%u pets=%d npcs=%zu "
        "reports=%zu device-losses=%d screenshots=%d/%zu log-lines=%d errors=%d\n",
        frames, framesDrawn_, time_, wall, wall > 0 ? framesDrawn_ / wall : 0.0, maxTriangles_, pets,
        walkers_.size() - static_cast<size_t>(pets), services.ReportCount(), deviceLosses_, shotsSaved_, shots_.size(),
        services.LogLines(), services.ErrorLines());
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
