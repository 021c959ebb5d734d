#pragma once
// A running library for the application tests: the entry points called as a client calls them, a
// host window of 1024 x 768 and a data folder that holds an engine font as "help.nff" (or not).

#include <gtest/gtest.h>

#include <string>

#include "app/GameApp.h"
#include "platform/engine/renderer/NiFontDescription.h"
#include "platform/win/HostWindow.h"
#include "platform/win/WinTestHooks.h"
#include "tests/support/TempDataFolder.h"

namespace gameapptest {

// A one-glyph engine font, written with the engine's own writer.
inline void WriteHelpFont(const pettest::TempDataFolder& folder, const std::string& relative) {
    NiFontDescription font;
    font.name = "help";
    font.pixelHeight = 12;
    font.ascent = 10;
    font.descent = 2;
    font.lineHeight = 14;
    font.atlasWidth = 8;
    font.atlasHeight = 8;
    font.atlas.assign(64, 0xFF);
    NiFontGlyph glyph;
    glyph.code = 'A';
    glyph.width = 6;
    glyph.height = 8;
    glyph.advance = 7;
    font.glyphs.push_back(glyph);
    ASSERT_TRUE(font.WriteFile(folder.WindowsPath(relative).c_str()));
}

class RunningLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = CreateHostWindow("gameapp test", 1024, 768, false);
        ASSERT_NE(window_, nullptr);
        folder_.MakeFolder("data");
        // Client paths are relative to the current directory, as the game's are.
        ASSERT_TRUE(WinTest::SetCurrentDirectory(folder_.WindowsPath().c_str()));
    }

    void TearDown() override {
        if (GetSys()) {
            GetSys()->Release();
            ShutdownSys();
        }
        DestroyHostWindow(window_);
        WinTest::ResetCurrentDirectory();
    }

    // InitSys, the data folder as the data path and Init on the window.
    IRaster* Start(bool withFont = true) {
        if (withFont)
            WriteHelpFont(folder_, "data\\help.nff");
        InitSys();
        app_ = static_cast<GameApp*>(GetSys());
        if (!app_)
            return nullptr;
        app_->SetDataPath(DataPathText().c_str());
        return app_->Init(window_, 0, 0);
    }

    // The data folder as a client passes it: relative, ending in a separator.
    static std::string DataPathText() { return "data\\"; }

    IDirect3DDevice9* Device() const {
        return app_ && app_->GetRenderer() ? app_->GetRenderer()->GetD3DDevice() : nullptr;
    }

    pettest::TempDataFolder folder_;
    HWND window_ = nullptr;
    GameApp* app_ = nullptr;
};

}  // namespace gameapptest
