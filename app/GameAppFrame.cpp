// The frame bracket, window resizes and the device's loss and recovery.

#include <vector>

#include "app/GameApp.h"
#include "render/Canvas.h"

bool GameApp::BeginFrame() {
    if (IsDeviceLost())
        return false;
    if (!renderer_)
        return false;
    if (renderer_->GetFrameState() != NiDX9Renderer::FRAMESTATE_OUTSIDE_FRAME)
        return false;
    if (!renderer_->BeginFrame())
        return false;

    renderer_->SetFrameState(NiDX9Renderer::FRAMESTATE_INSIDE_FRAME);
    if (canvas_)
        canvas_->UpdateFace();
    return true;
}

bool GameApp::EndFrame() {
    if (!renderer_)
        return true;

    // A failing step leaves the state where it stopped; a later successful reset clears it.
    if (renderer_->GetFrameState() == NiDX9Renderer::FRAMESTATE_INSIDE_FRAME && renderer_->EndFrame())
        renderer_->SetFrameState(NiDX9Renderer::FRAMESTATE_WAITING_FOR_DISPLAY);
    if (renderer_->GetFrameState() == NiDX9Renderer::FRAMESTATE_WAITING_FOR_DISPLAY && renderer_->DisplayFrame()) {
        renderer_->IncrementFrameID();
        renderer_->SetFrameState(NiDX9Renderer::FRAMESTATE_OUTSIDE_FRAME);
    }
    return true;
}

void GameApp::Resize(uint32_t width, uint32_t height) {
    if (width == 0 || height == 0 || !renderer_)
        return;
    if (width == width_ && height == height_)
        return;

    width_ = width;
    height_ = height;
    SetWindowSize(GetWidth(), GetHeight());
    // The reset notifications carry the application through lost and back within this call.
    renderer_->Recreate(width, height);
}

bool GameApp::TryRestoreDevice() {
    Sleep(1000);
    // Before Init, after Release or after a failed renderer creation there is nothing to reset.
    if (!renderer_)
        return IsDeviceLost();

    const bool restored = renderer_->Recreate();
    AppFacts::SetDeviceLost(!restored);
    return !restored;
}

bool GameApp::OnDeviceLost() {
    if (IsDeviceLost())
        return true;
    if (sprite_)
        sprite_->OnLostDevice();
    AppFacts::SetDeviceLost(true);
    return true;
}

bool GameApp::OnDeviceReset(bool beforeReset) {
    if (beforeReset)
        return OnDeviceLost();
    return OnDeviceRestored();
}

bool GameApp::OnDeviceRestored() {
    if (!IsDeviceLost())
        return true;
    // Held while they are told, in map order, in case one of them changes the map.
    std::vector<WorldPtr> worlds;
    worlds.reserve(worlds_.size());
    for (const auto& entry : worlds_)
        worlds.push_back(entry.second);
    for (const WorldPtr& world : worlds)
        world->OnDeviceReset();
    if (sprite_)
        sprite_->OnResetDevice();
    AppFacts::SetDeviceLost(false);
    return true;
}
