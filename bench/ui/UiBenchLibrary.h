#pragma once
// The library started as a client starts it, for the UI benchmarks: a hidden 1024 x 768 window, a
// temporary data folder with an engine font, IApp::Init, and the UI renderer the canvas hands out.
// Frames end with glFinish, so that each figure is a whole frame of the rasteriser.

#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/GameApp.h"
#include "platform/d3d9/GlHeaders.h"
#include "platform/engine/renderer/NiFontDescription.h"
#include "platform/win/HostWindow.h"
#include "platform/win/WinTestHooks.h"
#include "ui/gbUIRenderer.h"

namespace uibench {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

class UiBenchLibrary {
public:
    explicit UiBenchLibrary(const char* name) {
        root_ = std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / "data");
        NiFontDescription font;
        font.name = "help";
        font.pixelHeight = font.ascent = 12;
        font.lineHeight = 14;
        font.atlasWidth = font.atlasHeight = 8;
        font.atlas.assign(64, 0xFF);
        font.WriteFile((root_ / "data" / "help.nff").c_str());
        WinTest::SetCurrentDirectory(("C:" + root_.string()).c_str());
        window_ = CreateHostWindow(name, kWidth, kHeight, false);
        InitSys();
        app_ = static_cast<GameApp*>(GetSys());
        app_->SetDataPath("data\\");
        if (app_->Init(window_, 0, 0) && app_->GetCanvas())
            ui_ = static_cast<gbUIRenderer*>(app_->GetCanvas()->GetUIRenderer());
        if (!ui_)
            std::fprintf(stderr, "the library did not start\n");
    }
    ~UiBenchLibrary() {
        app_->Release();
        ShutdownSys();
        DestroyHostWindow(window_);
        WinTest::ResetCurrentDirectory();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    UiBenchLibrary(const UiBenchLibrary&) = delete;
    UiBenchLibrary& operator=(const UiBenchLibrary&) = delete;

    // Null when the library did not start.
    gbUIRenderer* Ui() const { return ui_; }
    IDirect3DDevice9* Device() const { return app_->GetRenderer()->GetD3DDevice(); }
    static void FinishFrame() { glFinish(); }

private:
    std::filesystem::path root_;
    HWND window_ = nullptr;
    GameApp* app_ = nullptr;
    gbUIRenderer* ui_ = nullptr;
};

}  // namespace uibench
