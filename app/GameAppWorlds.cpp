// The named worlds, the plug-in libraries and the frame-rate slots.

#include "app/GameApp.h"

IWorld* GameApp::CreateWorld(const char* name) {
    if (!name || GetWorld(name))
        return nullptr;
    const WorldPtr world = new World(name);
    worlds_[name] = world;
    return world;
}

IWorld* GameApp::GetWorld(const char* name) {
    if (!name)
        return nullptr;
    auto it = worlds_.find(name);
    return it == worlds_.end() ? nullptr : it->second.Get();
}

// A filed world is filed under its own name. The client's pointer is only compared, never
// followed, as for cameras.
void GameApp::DestroyWorld(IWorld* world) {
    for (auto entry = worlds_.begin(); entry != worlds_.end(); ++entry) {
        if (static_cast<IWorld*>(entry->second.Get()) == world) {
            worlds_.erase(entry);
            return;
        }
    }
}

bool GameApp::LoadDll(const char* name) {
    if (!name)
        return false;
    // Filed even when the load failed; a holder already filed under the name goes after the new
    // load, so a library loaded twice stays loaded.
    const Win32DllPtr library = new Win32Dll(name);
    plugins_[name] = library;
    return library->GetModule() != nullptr;
}

bool GameApp::FreeDll(const char* name) {
    if (name)
        plugins_.erase(name);
    return true;
}

uint32_t GameApp::GetTriangleCount() { return 0; }

int32_t GameApp::GetFPS() { return fps_; }

void GameApp::SetFPS(int32_t fps) { fps_ = fps; }
