// A world's frame on the client's thread: the update with its actor ticks and message line, the
// scene's update, the frame counter and the on-screen log.

#include <cmath>
#include <cstring>

#include "files/IOThreadManager.h"
#include "world/World.h"

namespace {

constexpr float kMessageSeconds = 5.0f;
constexpr int32_t kMessageX = 300;
constexpr int32_t kMessageY = 200;
constexpr uint32_t kMessageColour = 0xFFFF0000;
constexpr size_t kLogTextLimit = 2047;

}  // namespace

void World::Update(float step) {
    // A step that is not a number, or infinite, would spoil the time and the message timer for good.
    if (!(step > 0.0f) || !std::isfinite(step))
        return;
    // A tick may have the client destroy this world.
    const WorldPtr keepAlive = this;

    IOThreadManager::GetInstance()->ProcessCompleted(step);
    worldNode_->UpdateSelected(time_);

    const auto tick = [](PetActorInternal& actor, float seconds) { actor.TickByWorld(seconds); };
    WalkLayer(mainLayer_, tick, step);
    WalkLayer(toggleLayer_, tick, step);
    WalkLayer(overlayLayer_, tick, step);

    ++frameCount_;
    messageTimer_ -= step;
    time_ += step;
    if (messageTimer_ >= 0.0f)
        screenTexts_.Append(kMessageX, kMessageY, message_.c_str(), kMessageColour);
}

void World::UpdateScene() {
    sceneRoot_->Update(time_, true);
    sceneRoot_->UpdateProperties();
    sceneRoot_->UpdateEffects();
    sceneRoot_->UpdateWorldBoundPass();
    GetLongPathGrid();
}

uint32_t World::ResetFrameCount() {
    frameCount_ = 0;
    return 0;
}

void World::ShowMessage(const char* text) {
    message_.assign(text ? text : "");
    messageTimer_ = kMessageSeconds;
}

void World::AddLogLine(const char* text) {
    // The top line is recycled as the bottom one; the list's nodes move, none is made.
    logLines_.splice(logLines_.end(), logLines_, logLines_.begin());
    if (NiString2D* line = logLines_.back()) {
        const char* literal = text ? text : "";
        if (std::strlen(literal) > kLogTextLimit) {
            logText_.assign(literal, kLogTextLimit);
            literal = logText_.c_str();
        }
        line->SetText(literal);
    }

    short y = kLogLineTop;
    for (const NiString2DPtr& line : logLines_) {
        if (line) {
            short x = 0, lineY = 0;
            line->GetPosition(x, lineY);
            if (x != kLogLineX || lineY != y)
                line->SetPosition(kLogLineX, y);
        }
        y = static_cast<short>(y + kLogLineStep);
    }
}

void World::ClearLogLines() {
    for (const NiString2DPtr& line : logLines_) {
        if (line)
            line->SetText("");
    }
}
