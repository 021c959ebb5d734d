// The library's three entry points: the engine, the timer and the application object live from
// InitSys to ShutdownSys.

#include "app/GameApp.h"
#include "app/core/IApp.h"
#include "app/core/Timer.h"
#include "platform/engine/core/NiInit.h"

namespace {
GameApp* g_app = nullptr;
// Whether InitSys started the engine and the timer, so that only that start is undone.
bool g_started = false;
}  // namespace

PETENGINE_API void InitSys() {
    // A second call while the library runs would leak the first application and replace the timer.
    if (!g_started) {
        NiInit();
        new Timer;
        g_started = true;
    }
    if (!g_app)
        g_app = new GameApp;
}

PETENGINE_API IApp* GetSys() { return g_app; }

PETENGINE_API void ShutdownSys() {
    // The destructor runs whatever an omitted IApp::Release left running.
    delete static_cast<IApp*>(g_app);
    g_app = nullptr;
    if (!g_started)
        return;
    delete Timer::GetSingleton();
    NiShutdown();
    g_started = false;
}
