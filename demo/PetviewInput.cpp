// What the user does in petview's window: a drag orbits the camera, the wheel zooms, a click picks a
// pet or sends the selected one walking, keys play animations, pause the world and save a picture.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "PetviewRun.h"
#include "platform/win/WinUser.h"
#include "tools/makedata/SampleDataNames.h"

namespace petview {

// Drains the window's queue and returns true once it is empty. False means the user wants to
// leave, by closing the window or pressing Escape; events still queued behind that one are not
// handled.
bool PetviewRun::HandleEvents() {
    HostEvent event;
    while (PollHostWindowEvent(window_, event)) {
        switch (event.type) {
            case HostEventType::Close:
                return false;
            case HostEventType::Resize:
                // A size with a zero side is ignored, which also keeps the aspect division below
                // from dividing by zero. A window of 800 by 400 gives an aspect of 2.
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
                    // A press is not yet a click or a drag. The down position stays fixed to
                    // measure the total travel, while the last position follows the pointer to
                    // give each step.
                    buttonDown_ = true;
                    dragging_ = false;
                    downX_ = lastX_ = event.x;
                    downY_ = lastY_ = event.y;
                }
                break;
            case HostEventType::MouseMove:
                // A drag with the left button orbits the camera round what it follows.
                if (buttonDown_) {
                    // Small jitter still counts as a click: 2 right and 2 down makes 4 and is no
                    // drag, 3 right and 2 down makes 5 and is one. Once set, the flag holds until
                    // the next press, even if the pointer comes back.
                    dragging_ = dragging_ || std::abs(event.x - downX_) + std::abs(event.y - downY_) > 4;
                    if (dragging_) {
                        // Read afresh from the camera, so that the step adds to its present orbit
                        // and hands the distance back unchanged.
                        camera_->GetOrbit(&elevation_, &heading_, &distance_);
                        heading_ += 0.4f * static_cast<float>(event.x - lastX_);
                        // Ten pixels down add 3 to the elevation, held between 5 and 80; ten
                        // pixels right add 4 to the heading.
                        elevation_ = std::clamp(elevation_ + 0.3f * static_cast<float>(event.y - lastY_), 5.0f, 80.0f);
                        camera_->SetOrbit(elevation_, heading_, distance_);
                    }
                    // Updated before the drag begins as well, so the camera doesn't jump by the
                    // travel that was needed to pass the threshold.
                    lastX_ = event.x;
                    lastY_ = event.y;
                }
                break;
            case HostEventType::MouseUp:
                // The click is decided on release, when it is known that no drag came of the
                // press.
                if (event.button == 1 && buttonDown_ && !dragging_)
                    OnClick(event.x, event.y);
                buttonDown_ = false;
                break;
            case HostEventType::KeyDown:
                if (event.key == VK_ESCAPE)
                    return false;
                // Tab goes round the walkers, from the last back to the first; the empty check
                // also guards the remainder against a zero divisor.
                if (event.key == VK_TAB && !walkers_.empty())
                    selected_ = (selected_ + 1) % walkers_.size();
                // 1 to 4: idle, walk, turn and the act of the selected one.
                if (event.key >= '1' && event.key <= '4' && !walkers_.empty())
                    walkers_[selected_].actor->PlayAnimationByID(event.key - '1');
                if (event.key == 'P') {
                    paused_ = !paused_;
                    std::printf("petview: %s\n", paused_ ? "paused" : "running");
                }
                if (event.key == 'S') {
                    char name[64];
                    // Counted up before use, so from a count of 0 the first name is
                    // petview_user_001.jpg.
                    std::snprintf(name, sizeof name, "petview_user_%03d.jpg", ++userShots_);
                    userShot_ = (std::filesystem::path(options_.out) / name).string();
                    userShotFrame_ = -1;
                }
                break;
            case HostEventType::KeyUp:
                break;
        }
    }
    return true;
}

// A click on a pet selects it; a click on the ground sends the selected pet there.
void PetviewRun::OnClick(int32_t x, int32_t y) {
    // Actors are tried before the ground, so a click on a pet never sends the selected one walking
    // to the spot behind it.
    if (PetActor* picked = world_->PickActor(x, y)) {
        for (size_t i = 0; i < walkers_.size(); ++i) {
            if (walkers_[i].actor == picked)
                selected_ = i;
        }
        std::printf("petview: click at (%d, %d): %s\n", x, y,
                    walkers_.empty() ? "an actor" : walkers_[selected_].name.c_str());
        return;
    }
    float ground[3];
    if (!world_->PickGroundAtScreen(x, y, ground)) {
        std::printf("petview: click at (%d, %d): nothing there\n", x, y);
        return;
    }
    // The line is left open here; each branch below ends it with its own outcome.
    std::printf("petview: click at (%d, %d): the ground at (%.0f, %.0f, %.0f)", x, y, ground[0], ground[1], ground[2]);
    if (walkers_.empty()) {
        std::printf("\n");
        return;
    }
    Walker& walker = walkers_[selected_];
    walker.target = NiPoint3(ground[0], ground[1], ground[2]);
    ++walker.walks;
    // Both must hold, the order accepted and the actor under way, before the walker is marked as
    // walking and the walk animation starts.
    if (walker.actor->WalkToScreenPoint(x, y) && walker.actor->IsWalking()) {
        walker.walking = true;
        walker.actUntil = -1.0f;
        walker.actor->PlayAnimationByID(sampledata::kWalkSequence);
        std::printf("; %s walks there\n", walker.name.c_str());
    } else {
        std::printf("; %s finds no way there\n", walker.name.c_str());
    }
}

}  // namespace petview
