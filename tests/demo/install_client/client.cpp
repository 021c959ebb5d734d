// The smallest client: loads the library, opens the renderer on a hidden window, draws one frame
// and shuts everything down. Run in a work folder whose data path is "data\\community\\".

#include <dlfcn.h>

#include <cstdio>
#include <vector>

#include "app/PetEngine.h"
#include "platform/win/HostWindow.h"

namespace {

// Returns the exit code, so that main can report and leave in one statement.
int Fail(const char* what) {
    std::fprintf(stderr, "client: %s\n", what);
    return 1;
}

}  // namespace

int main() {
    // RTLD_NOW makes unresolved functions fail here and not at their first call. RTLD_LOCAL keeps
    // the library's symbols out of the global scope, so the entry points are fetched by name.
    void* library = dlopen(PETENGINE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return Fail(dlerror());
    auto initSys = reinterpret_cast<InitSysProc>(dlsym(library, "InitSys"));
    auto getSys = reinterpret_cast<GetSysProc>(dlsym(library, "GetSys"));
    auto shutdownSys = reinterpret_cast<ShutdownSysProc>(dlsym(library, "ShutdownSys"));
    if (!initSys || !getSys || !shutdownSys)
        return Fail("an entry point is missing");

    initSys();
    IApp* app = getSys();
    if (!app)
        return Fail("no application");
    HWND window = CreateHostWindow("client", 320, 240, false);
    app->SetDataPath("data\\community\\");
    IRaster* raster = app->Init(window, 0, 0);
    if (!raster)
        return Fail("no renderer");
    ICamera* camera = app->CreateCamera("MainCamera", raster);
    IWorld* world = app->CreateWorld("town");
    // The order matters: || stops at the first failure, so the frame begins only with a camera and
    // a world, and the camera renders only inside a begun frame.
    if (!camera || !world || !app->BeginFrame() || !camera->BeginRender())
        return Fail("no frame");
    world->Update(0.1f);
    world->UpdateScene();
    camera->RenderWorld(world);
    camera->EndRender();
    if (!app->EndFrame())
        return Fail("the frame did not end");
    std::vector<uint32_t> frame;
    int width = 0, height = 0;
    // The frame must have the window's own 320 x 240. It is read while the renderer and the window
    // still exist.
    if (!ReadWindowFrame(window, frame, width, height) || width != 320 || height != 240)
        return Fail("no frame reached the window");
    // Taken down in reverse: the application's content, the library's system, then the window the
    // renderer was opened on.
    app->Release();
    shutdownSys();
    DestroyHostWindow(window);
    std::printf("client: a %d x %d frame\n", width, height);
    return 0;
}
