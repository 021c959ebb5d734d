// The frame bracket, window resizes and the device's loss and recovery.

#include "app/GameApp.h"
#include "render/Canvas.h"

bool GameApp::BeginFrame() {
    if (IsDeviceLost()) return false;
    if (!m_spRenderer) return false;
    if (m_spRenderer->GetFrameState() != NiDX9Renderer::FRAMESTATE_OUTSIDE_FRAME) return false;
    if (!m_spRenderer->BeginFrame()) return false;

    m_spRenderer->SetFrameState(NiDX9Renderer::FRAMESTATE_INSIDE_FRAME);
    if (m_spCanvas) m_spCanvas->UpdateFace();
    return true;
}

bool GameApp::EndFrame() {
    if (!m_spRenderer) return true;

    // A failing step leaves the state where it stopped; a later successful reset clears it.
    if (m_spRenderer->GetFrameState() == NiDX9Renderer::FRAMESTATE_INSIDE_FRAME && m_spRenderer->EndFrame())
        m_spRenderer->SetFrameState(NiDX9Renderer::FRAMESTATE_WAITING_FOR_DISPLAY);
    if (m_spRenderer->GetFrameState() == NiDX9Renderer::FRAMESTATE_WAITING_FOR_DISPLAY &&
        m_spRenderer->DisplayFrame()) {
        m_spRenderer->IncrementFrameID();
        m_spRenderer->SetFrameState(NiDX9Renderer::FRAMESTATE_OUTSIDE_FRAME);
    }
    return true;
}

void GameApp::Resize(uint32_t width, uint32_t height) {
    if (width == 0 || height == 0 || !m_spRenderer) return;
    if (width == m_uiWidth && height == m_uiHeight) return;

    m_uiWidth = width;
    m_uiHeight = height;
    // The reset notifications carry the application through lost and back within this call.
    m_spRenderer->Recreate(width, height);
}

bool GameApp::TryRestoreDevice() {
    Sleep(1000);
    // Before Init, after Release or after a failed renderer creation there is nothing to reset.
    if (!m_spRenderer) return IsDeviceLost();

    const bool restored = m_spRenderer->Recreate();
    AppFacts::SetDeviceLost(!restored);
    return !restored;
}

bool GameApp::OnDeviceLost() {
    if (IsDeviceLost()) return true;
    if (m_pkSprite) m_pkSprite->OnLostDevice();
    AppFacts::SetDeviceLost(true);
    return true;
}

bool GameApp::OnDeviceReset(bool beforeReset) {
    if (beforeReset) return OnDeviceLost();
    return OnDeviceRestored();
}

bool GameApp::OnDeviceRestored() {
    if (!IsDeviceLost()) return true;
    if (m_pkSprite) m_pkSprite->OnResetDevice();
    AppFacts::SetDeviceLost(false);
    return true;
}
