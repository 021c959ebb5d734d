#pragma once
// The library as the game loads it: libpetengine.so opened at run time, its three entry points
// looked up by name, a host window and a data folder set up the way the client does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/PetEngine.h"
#include "tests/support/TempDataFolder.h"

namespace clienttest {

// The opened library; opened once per process and kept, as the game keeps it.
struct EngineLibrary {
    void* handle = nullptr;
    InitSysProc initSys = nullptr;
    GetSysProc getSys = nullptr;
    ShutdownSysProc shutdownSys = nullptr;

    static const EngineLibrary& Get();
};

const char* EngineLibraryPath();

// The names the library's dynamic symbol table defines, as nm lists them.
std::vector<std::string> DefinedDynamicSymbols(const char* libraryPath);

// A client with a 1024 x 768 window, its current directory at a temporary folder that holds
// "data\\", and the library's entry points.
class ClientProgram : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // InitSys, SetDataPath("data\\"), Init on the window; the font is copied in first when asked.
    IRaster* Start(bool withFont = true);
    // The engine font as "data\\help.nff".
    void CopyHelpFont();

    const EngineLibrary& lib_ = EngineLibrary::Get();
    pettest::TempDataFolder folder_;
    HWND window_ = nullptr;
    IApp* app_ = nullptr;
};

}  // namespace clienttest
