/*
 * Opens the engine library at run time and drives it through entry points found by name. The first
 * call of EngineLibrary::Get opens it, and all fixtures share that one handle. SetUp prepares the
 * window and folder, Start runs the entry points in the client's order, and TearDown undoes both.
 */
#include "tests/client/ClientLibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "platform/win/HostWindow.h"
#include "platform/win/WinTestHooks.h"

namespace clienttest {

const char* EngineLibraryPath() { return PET_ENGINE_LIBRARY; }

const EngineLibrary& EngineLibrary::Get() {
    // A static local is initialised once. If the lambda throws, it stays uninitialised and the
    // next call tries again.
    static const EngineLibrary library = [] {
        EngineLibrary opened;
        opened.handle = dlopen(EngineLibraryPath(), RTLD_NOW | RTLD_LOCAL);
        if (!opened.handle)
            throw std::runtime_error(std::string("dlopen: ") + dlerror());
        // dlsym gives null for a missing name; SetUp checks all three pointers before a test uses
        // them.
        opened.initSys = reinterpret_cast<InitSysProc>(dlsym(opened.handle, "InitSys"));
        opened.getSys = reinterpret_cast<GetSysProc>(dlsym(opened.handle, "GetSys"));
        opened.shutdownSys = reinterpret_cast<ShutdownSysProc>(dlsym(opened.handle, "ShutdownSys"));
        return opened;
    }();
    return library;
}

std::vector<std::string> DefinedDynamicSymbols(const char* libraryPath) {
    const std::string command = std::string("nm -D --defined-only '") + libraryPath + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return {};
    std::vector<std::string> names;
    char line[1024];
    while (std::fgets(line, sizeof line, pipe)) {
        // "<address> <type> <name>"
        std::istringstream fields(line);
        std::string address, type, name;
        if (fields >> address >> type >> name)
            names.push_back(name);
    }
    pclose(pipe);
    return names;
}

void ClientProgram::SetUp() {
    ASSERT_NE(lib_.initSys, nullptr);
    ASSERT_NE(lib_.getSys, nullptr);
    ASSERT_NE(lib_.shutdownSys, nullptr);
    window_ = CreateHostWindow("client test", 1024, 768, false);
    ASSERT_NE(window_, nullptr);
    folder_.MakeFolder("data");
    ASSERT_TRUE(WinTest::SetCurrentDirectory(folder_.WindowsPath().c_str()));
}

void ClientProgram::TearDown() {
    // getSys is null if Start never ran or the test has already shut the library down. The window
    // goes last, because the renderer was started on it.
    if (lib_.getSys()) {
        lib_.getSys()->Release();
        lib_.shutdownSys();
    }
    DestroyHostWindow(window_);
    WinTest::ResetCurrentDirectory();
}

IRaster* ClientProgram::Start(bool withFont) {
    // Init loads the font, so the file must be there first.
    if (withFont)
        CopyHelpFont();
    lib_.initSys();
    app_ = lib_.getSys();
    if (!app_)
        return nullptr;
    app_->SetDataPath("data\\");
    return app_->Init(window_, 0, 0);
}

// copy_file throws if the target exists, so a test can do this only once.
void ClientProgram::CopyHelpFont() { std::filesystem::copy_file(PET_HELP_FONT, folder_.HostPath("data/help.nff")); }

}  // namespace clienttest
