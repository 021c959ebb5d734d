#pragma once
// libpetengine.so as the game loads it: opened at run time, its three entry points found by name.

#include <string>

#include "app/PetEngine.h"

namespace petview {

class EngineLibrary {
public:
    // False with the loader's message when the library or an entry point is missing.
    bool Open(const std::string& path, std::string& message);
    ~EngineLibrary();

    InitSysProc initSys = nullptr;
    GetSysProc getSys = nullptr;
    ShutdownSysProc shutdownSys = nullptr;

private:
    void* handle_ = nullptr;
};

}  // namespace petview
