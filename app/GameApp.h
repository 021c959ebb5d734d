#pragma once
// The application object behind IApp: it opens the engine's renderer on the client's window, starts
// every subsystem in a fixed order and takes them down again, brackets the frames, carries the
// device through loss and reset, and keeps the data and work paths. The client calls everything on
// its own thread; the loading thread reads only the device-lost flag and a copy of the data path.

#include <atomic>
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "app/Win32Dll.h"
#include "app/core/AppContext.h"
#include "app/core/AppFacts.h"
#include "app/core/IApp.h"
#include "platform/d3d9/d3dx9core.h"
#include "platform/engine/core/NiObject.h"
#include "platform/engine/renderer/NiDX9Renderer.h"
#include "platform/engine/renderer/NiFont.h"
#include "render/Camera.h"
#include "render/Canvas.h"
#include "render/RasterTexture.h"
#include "render/RasterWindow.h"
#include "world/World.h"

class ModelMgr;
class ShaderSetup;
class ShadowManager;

class GameApp : public IApp, public NiObject, public AppContext {
    NiDeclareRTTI;

public:
    GameApp();
    // Runs IApp::Release while the renderer or the loading thread still exists.
    ~GameApp() override;

    void Sleep(uint32_t milliseconds) override;
    IRaster* Init(HWND window, uint32_t unused1, uint32_t unused2) override;
    void Release() override;
    void Resize(uint32_t width, uint32_t height) override;
    int32_t GetWidth() override { return static_cast<int32_t>(width_); }
    int32_t GetHeight() override { return static_cast<int32_t>(height_); }
    bool TryRestoreDevice() override;
    bool IsDeviceLost() override { return AppFacts::IsDeviceLost(); }

    IRaster* CreateRaster(uint32_t width, uint32_t height) override;
    void DestroyRaster(IRaster* raster) override;
    ICamera* CreateCamera(const char* name, IRaster* target) override;
    ICamera* GetCamera(const char* name) override;
    void DestroyCamera(ICamera* camera) override;
    IWorld* CreateWorld(const char* name) override;
    IWorld* GetWorld(const char* name) override;
    void DestroyWorld(IWorld* world) override;

    void SetDataPath(const char* path) override { AppFacts::Paths().SetDataPath(path); }
    float GetTime() override;
    bool BeginFrame() override;
    bool EndFrame() override;
    void NormalizePath(const char* source, char* destination, uint32_t size) override;
    const char* GetDataPath() override { return AppFacts::Paths().GetDataPath(); }
    const char* GetWorkPath() override { return AppFacts::Paths().GetWorkPath(); }
    ICanvas* GetCanvas() override { return canvas_; }

    bool LoadDll(const char* name) override;
    bool FreeDll(const char* name) override;
    uint32_t GetTriangleCount() override;
    int32_t GetFPS() override;
    void SetFPS(int32_t fps) override;

    // Null when IApp::Init loaded no font.
    ShadowManager* GetShadowManager() const { return shadowManager_; }
    // The data path followed directly by name, lower-cased.
    void JoinDataPath(std::string& out, const char* name) const override { AppFacts::Paths().JoinDataPath(out, name); }

    IApp* GetApp() override { return this; }
    NiDX9Renderer* GetRenderer() const override { return renderer_; }
    NiFont* GetFont() const override { return font_; }
    ID3DXSprite* GetSprite() const override { return sprite_; }
    RasterWindow* GetWindowRaster() const { return windowRaster_; }
    ModelMgr* GetModelMgr() const { return modelMgr_; }
    ShaderSetup* GetShaderSetup() const { return shaderSetup_; }

    // The renderer's notifications; each returns true, since a false one would fail the reset.
    bool OnDeviceLost();
    bool OnDeviceReset(bool beforeReset);
    bool OnDeviceRestored();

private:
    static bool DeviceResetCallback(bool beforeReset, void* app);
    static bool DeviceLostCallback(void* app);

    // Declared so that destruction releases the plug-in libraries, the canvas, the font, the worlds,
    // the cameras, the render targets, the window raster and the renderer, in that order.
    ShaderSetup* shaderSetup_ = nullptr;
    NiDX9RendererPtr renderer_;
    uint32_t width_ = 0;
    uint32_t height_ = 0;
    RasterWindowPtr windowRaster_;
    HWND window_ = nullptr;
    // One reference to each, ordered by address.
    std::set<RasterTexturePtr> renderTargets_;
    // Names compared byte by byte, in both maps.
    std::map<std::string, CameraPtr> cameras_;
    std::map<std::string, WorldPtr> worlds_;
    NiFontPtr font_;
    CanvasPtr canvas_;
    std::map<std::string, Win32DllPtr> plugins_;
    ShadowManager* shadowManager_ = nullptr;
    ModelMgr* modelMgr_ = nullptr;
    ID3DXSprite* sprite_ = nullptr;
    int32_t fps_ = 0;
};
