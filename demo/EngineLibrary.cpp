#include "EngineLibrary.h"

#include <dlfcn.h>

namespace petview {

bool EngineLibrary::Open(const std::string& path, std::string& message) {
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        message = dlerror();
        return false;
    }
    initSys = reinterpret_cast<InitSysProc>(dlsym(handle_, "InitSys"));
    getSys = reinterpret_cast<GetSysProc>(dlsym(handle_, "GetSys"));
    shutdownSys = reinterpret_cast<ShutdownSysProc>(dlsym(handle_, "ShutdownSys"));
    if (!initSys || !getSys || !shutdownSys) {
        message = path + " lacks an entry point";
        return false;
    }
    return true;
}

// The library stays loaded to the end of the process, as the game keeps it: its threads and
// static data are gone by then, but nothing is gained by unloading it.
EngineLibrary::~EngineLibrary() = default;

}  // namespace petview
