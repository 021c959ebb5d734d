#include "app/GameApp.h"

#include "actors/ShadowManager.h"
#include "app/EngineLibraries.h"
#include "app/ShaderSetup.h"
#include "app/core/Timer.h"
#include "files/IOThreadManager.h"
#include "files/ModelMgr.h"
#include "files/PackFileSystem.h"
#include "platform/engine/core/NiFixedString.h"
#include "platform/engine/images/NiDevImageConverter.h"
#include "platform/engine/images/NiPNGReader.h"
#include "platform/engine/math/NiPoint3.h"
#include "platform/win/Windows.h"
#include "render/KivAlphaAccumulator.h"
#include "render/LoadTextureDirect.h"

NiImplementRTTI(GameApp, NiObject);

GameApp::GameApp() { AppFacts::Reset(); }

GameApp::~GameApp() {
    // Without this, a client that skips IApp::Release would leave the cache, the shadow manager,
    // the shader set-up, the sprite and the file system behind, and the loading thread running;
    // the thread also runs, with no renderer, once a resource asks for a load after a release.
    if (renderer_ || IOThreadManager::GetInstance()->IsThreadRunning())
        Release();
    AppFacts::Reset();
}

void GameApp::Sleep(uint32_t milliseconds) { ::Sleep(milliseconds); }

IRaster* GameApp::Init(HWND window, uint32_t, uint32_t) {
    // Once per library: a second call would build a second renderer, canvas and cache over these.
    if (renderer_)
        return nullptr;

    AppFacts::SetDeviceLost(false);

    NiDevImageConverter* converter = new NiDevImageConverter;
    if (converter) {
        converter->AddReader(new NiPNGReader);
        NiImageConverter::SetImageConverter(converter);
    }

    window_ = window;
    RECT client{};
    GetClientRect(window, &client);

    renderer_ = NiDX9Renderer::Create(window);
    if (!renderer_)
        return nullptr;

    renderer_->AddResetNotificationFunc(&GameApp::DeviceResetCallback, this);
    renderer_->AddLostDeviceNotificationFunc(&GameApp::DeviceLostCallback, this);
    renderer_->SetBackgroundColor(NiColor(0.5f, 0.5f, 0.5f));
    renderer_->SetSorter(new KivAlphaAccumulator);
    InstallLoadTextureDirect();

    width_ = static_cast<uint32_t>(client.right - client.left);
    height_ = static_cast<uint32_t>(client.bottom - client.top);
    SetWindowSize(GetWidth(), GetHeight());

    if (Timer* timer = Timer::GetSingleton())
        timer->Start();

    windowRaster_ = new RasterWindow;
    AppFacts::Paths().TakeWorkPath();
    InitEntityLibraries();
    SetVFileRootPath(GetWorkPath());
    canvas_ = new Canvas;

    std::string fontPath;
    JoinDataPath(fontPath, "help.nff");
    font_ = NiFont::Create(renderer_, fontPath.c_str());
    if (!font_)
        return nullptr;

    shadowManager_ = new ShadowManager;
    const NiFixedString shadowTexture((std::string(GetDataPath()) + "shadow.bmp").c_str());
    const NiPoint3 shadowOffset(0.0f, 0.0f, -100.0f);
    const NiPoint3 shadowNormal(0.0f, 0.0f, 1.0f);
    const float shadowSize = 200.0f;
    shadowManager_->Init(&shadowTexture, &shadowOffset, &shadowNormal, &shadowSize);

    shaderSetup_ = new ShaderSetup;
    shaderSetup_->Load((std::string(GetDataPath()) + "Shader").c_str());

    modelMgr_ = new ModelMgr;

    if (FAILED(D3DXCreateSprite(renderer_->GetD3DDevice(), &sprite_)))
        sprite_ = nullptr;

    return windowRaster_;
}

void GameApp::Release() {
    // The loading thread goes first: it may be loading a resource that the steps below destroy.
    IOThreadManager::GetInstance()->Shutdown();

    if (sprite_) {
        sprite_->Release();
        sprite_ = nullptr;
    }
    delete shaderSetup_;
    shaderSetup_ = nullptr;

    canvas_ = nullptr;
    font_ = nullptr;
    // A camera the client no longer holds goes with its entry.
    cameras_.clear();
    worlds_.clear();

    delete shadowManager_;
    shadowManager_ = nullptr;
    delete modelMgr_;
    modelMgr_ = nullptr;

    windowRaster_ = nullptr;
    renderer_ = nullptr;

    ShutdownEntityLibraries();
}

float GameApp::GetTime() {
    const Timer* timer = Timer::GetSingleton();
    return timer ? timer->GetSeconds() : 0.0f;
}

void GameApp::NormalizePath(const char* source, char* destination, uint32_t size) {
    NormalizeClientPath(source, destination, size);
}

// The engine takes a plain function, so app carries the object registered in Init. beforeReset
// true leads to OnDeviceLost, false to OnDeviceRestored.
bool GameApp::DeviceResetCallback(bool beforeReset, void* app) {
    return static_cast<GameApp*>(app)->OnDeviceReset(beforeReset);
}

bool GameApp::DeviceLostCallback(void* app) { return static_cast<GameApp*>(app)->OnDeviceLost(); }
