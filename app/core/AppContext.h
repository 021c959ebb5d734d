#pragma once
// The application object as the layers below it reach it. They may not include or link the
// application, so it registers itself here for as long as it lives. Client thread only; the
// loading thread reads AppFacts instead.

#include <cstdint>
#include <string>

#include "platform/d3d9/d3dx9core.h"

class IApp;
class NiDX9Renderer;
class NiFont;

class AppContext {
public:
    // The living application, or null before it is made and after it is gone.
    static AppContext* Get() { return current_; }

    // The object the client holds: named cameras and worlds, the window size, the frame rate.
    virtual IApp* GetApp() = 0;
    // Null before IApp::Init made the renderer and after IApp::Release.
    virtual NiDX9Renderer* GetRenderer() const = 0;
    // The engine font loaded from "help.nff"; null when it did not load.
    virtual NiFont* GetFont() const = 0;
    virtual ID3DXSprite* GetSprite() const = 0;
    // The data path followed directly by name, lower-cased.
    virtual void JoinDataPath(std::string& out, const char* name) const = 0;
    // The window's size in pixels, as IApp::GetWidth and IApp::GetHeight give it; read without a
    // call for the texts that every visible actor queues each frame.
    int32_t GetWindowWidth() const { return windowWidth_; }
    int32_t GetWindowHeight() const { return windowHeight_; }

protected:
    AppContext();
    ~AppContext();
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    // The application calls this whenever its window size changes.
    void SetWindowSize(int32_t width, int32_t height) {
        windowWidth_ = width;
        windowHeight_ = height;
    }

private:
    // Read inline: every queued screen text asks for the window's size.
    static inline AppContext* current_ = nullptr;
    int32_t windowWidth_ = 0;
    int32_t windowHeight_ = 0;
};
