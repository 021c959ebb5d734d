#include "app/GameApp.h"

#include "actors/ShadowManager.h"
#include "app/EngineLibraries.h"
#include "app/ShaderSetup.h"
#include "app/core/Timer.h"
#include "files/IOThreadManager.h"
#include "files/ModelMgr.h"
#include "files/PackFileSystem.h"
#include "platform/engine/images/NiDevImageConverter.h"
#include "platform/engine/core/NiFixedString.h"
#include "platform/engine/images/NiPNGReader.h"
#include "platform/engine/math/NiPoint3.h"
#include "platform/win/Windows.h"
#include "render/KivAlphaAccumulator.h"

NiImplementRTTI(GameApp, NiObject);

GameApp::GameApp() { AppFacts::Reset(); }

GameApp::~GameApp() {
    // Without this, a client that skips IApp::Release would leave the cache, the shadow manager,
    // the shader set-up, the sprite and the file system behind, and the loading thread running.
    if (m_spRenderer) Release();
    AppFacts::Reset();
}

void GameApp::Sleep(uint32_t milliseconds) { ::Sleep(milliseconds); }

IRaster* GameApp::Init(HWND window, uint32_t, uint32_t) {
    // Once per library: a second call would build a second renderer, canvas and cache over these.
    if (m_spRenderer) return nullptr;

    AppFacts::SetDeviceLost(false);

    NiDevImageConverter* converter = new NiDevImageConverter;
    if (converter) {
        converter->AddReader(new NiPNGReader);
        NiImageConverter::SetImageConverter(converter);
    }

    m_hWnd = window;
    RECT client{};
    GetClientRect(window, &client);

    m_spRenderer = NiDX9Renderer::Create(window);
    if (!m_spRenderer) return nullptr;

    m_spRenderer->AddResetNotificationFunc(&GameApp::DeviceResetCallback, this);
    m_spRenderer->AddLostDeviceNotificationFunc(&GameApp::DeviceLostCallback, this);
    m_spRenderer->SetBackgroundColor(NiColor(0.5f, 0.5f, 0.5f));
    m_spRenderer->SetSorter(new KivAlphaAccumulator);

    m_uiWidth = static_cast<uint32_t>(client.right - client.left);
    m_uiHeight = static_cast<uint32_t>(client.bottom - client.top);

    if (Timer* timer = Timer::GetSingleton()) timer->Start();

    m_spWindowRaster = new RasterWindow;
    AppFacts::Paths().TakeWorkPath();
    InitEntityLibraries();
    SetVFileRootPath(GetWorkPath());
    m_spCanvas = new Canvas;

    std::string fontPath;
    JoinDataPath(fontPath, "help.nff");
    m_spFont = NiFont::Create(m_spRenderer, fontPath.c_str());
    if (!m_spFont) return nullptr;

    m_pkShadowManager = new ShadowManager;
    const NiFixedString shadowTexture((std::string(GetDataPath()) + "shadow.bmp").c_str());
    const NiPoint3 shadowOffset(0.0f, 0.0f, -100.0f);
    const NiPoint3 shadowNormal(0.0f, 0.0f, 1.0f);
    const float shadowSize = 200.0f;
    m_pkShadowManager->Init(&shadowTexture, &shadowOffset, &shadowNormal, &shadowSize);

    m_pkShaderSetup = new ShaderSetup;
    m_pkShaderSetup->Load((std::string(GetDataPath()) + "Shader").c_str());

    m_pkModelMgr = new ModelMgr;

    if (FAILED(D3DXCreateSprite(m_spRenderer->GetD3DDevice(), &m_pkSprite))) m_pkSprite = nullptr;

    return m_spWindowRaster;
}

void GameApp::Release() {
    // The loading thread goes first: it may be loading a resource that the steps below destroy.
    IOThreadManager::GetInstance()->Shutdown();

    if (m_pkSprite) {
        m_pkSprite->Release();
        m_pkSprite = nullptr;
    }
    delete m_pkShaderSetup;
    m_pkShaderSetup = nullptr;

    m_spCanvas = nullptr;
    m_spFont = nullptr;

    delete m_pkShadowManager;
    m_pkShadowManager = nullptr;
    delete m_pkModelMgr;
    m_pkModelMgr = nullptr;

    m_spWindowRaster = nullptr;
    m_spRenderer = nullptr;

    ShutdownEntityLibraries();
}

float GameApp::GetTime() {
    const Timer* timer = Timer::GetSingleton();
    return timer ? timer->GetSeconds() : 0.0f;
}

void GameApp::NormalizePath(const char* source, char* destination, uint32_t size) {
    NormalizeClientPath(source, destination, size);
}

bool GameApp::DeviceResetCallback(bool beforeReset, void* app) {
    return static_cast<GameApp*>(app)->OnDeviceReset(beforeReset);
}

bool GameApp::DeviceLostCallback(void* app) { return static_cast<GameApp*>(app)->OnDeviceLost(); }
