// Modules over the host loader, the main program's test export table and the executable's path.

#include "platform/win/HostPath.h"
#include "platform/win/WinKernel.h"
#include "platform/win/WinTestHooks.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <set>

namespace {

struct ModuleState {
    std::mutex mutex;
    std::map<void*, int> loads;              // LoadLibraryA loads not yet freed, per loader handle
    std::set<void*> lookedUp;                // handles GetModuleHandleA gave out
    std::map<std::string, FARPROC> exports;  // the main program's test export table
    std::map<std::string, int> lookups;
    // Empty means that the real executable is reported.
    std::optional<std::string> executablePath;
};

ModuleState& State() {
    static ModuleState* state = new ModuleState;
    return *state;
}

std::atomic<int> g_loadCalls{0};
std::atomic<int> g_freeCalls{0};

void* MainProgram() {
    static void* main = dlopen(nullptr, RTLD_NOW);
    return main;
}

bool HasFolder(const char* name) { return std::strpbrk(name, "\\/") != nullptr || (name[0] && name[1] == ':'); }

bool ExecutableWindowsPath(std::string& path) {
    {
        ModuleState& state = State();
        std::lock_guard lock(state.mutex);
        if (state.executablePath) {
            path = *state.executablePath;
            return true;
        }
    }
    char buffer[4096];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return false;
    buffer[n] = '\0';
    return WindowsPathFromHost(buffer, path);
}

// The host file a LoadLibraryA name stands for, or the bare name for the host loader's search.
std::string LocateLibrary(const char* name) {
    std::string host;
    if (HasFolder(name))
        return HostPath(name, false, host) ? host : std::string();
    std::string executable;
    if (ExecutableWindowsPath(executable)) {
        std::string beside = executable.substr(0, executable.find_last_of('\\') + 1) + name;
        if (HostPath(beside.c_str(), false, host))
            return host;
    }
    if (HostPath(name, false, host))
        return host;
    return name;
}

bool IsKnownModule(void* handle) {
    if (handle == MainProgram())
        return true;
    ModuleState& state = State();
    std::lock_guard lock(state.mutex);
    return state.loads.count(handle) != 0 || state.lookedUp.count(handle) != 0;
}

DWORD CopyTruncated(const std::string& text, LPSTR buffer, DWORD size) {
    if (!buffer || size == 0)
        return 0;
    size_t n = std::min<size_t>(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return text.size() < size ? static_cast<DWORD>(text.size()) : size;
}

}  // namespace

HMODULE LoadLibraryA(LPCSTR fileName) {
    ++g_loadCalls;
    if (!fileName || !*fileName)
        return nullptr;
    std::string file = LocateLibrary(fileName);
    if (file.empty())
        return nullptr;
    void* handle = dlopen(file.c_str(), RTLD_NOW);
    if (!handle)
        return nullptr;
    ModuleState& state = State();
    std::lock_guard lock(state.mutex);
    ++state.loads[handle];
    return reinterpret_cast<HMODULE>(handle);
}

BOOL FreeLibrary(HMODULE module) {
    if (!module)
        return FALSE;
    ++g_freeCalls;
    void* handle = module;
    if (handle == MainProgram())
        return TRUE;
    {
        ModuleState& state = State();
        std::lock_guard lock(state.mutex);
        auto it = state.loads.find(handle);
        if (it == state.loads.end())
            return FALSE;
        if (--it->second == 0)
            state.loads.erase(it);
    }
    return dlclose(handle) == 0 ? TRUE : FALSE;
}

HMODULE GetModuleHandleA(LPCSTR moduleName) {
    if (!moduleName)
        return reinterpret_cast<HMODULE>(MainProgram());
    std::string file = LocateLibrary(moduleName);
    if (file.empty())
        return nullptr;
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return nullptr;
    // RTLD_NOLOAD still counts a load; this call must not.
    dlclose(handle);
    ModuleState& state = State();
    std::lock_guard lock(state.mutex);
    state.lookedUp.insert(handle);
    return reinterpret_cast<HMODULE>(handle);
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
    // Names below 0x10000 would be export ordinals, which the host loader does not have.
    if (!module || reinterpret_cast<uintptr_t>(procName) < 0x10000)
        return nullptr;
    void* handle = module;
    if (handle == MainProgram()) {
        ModuleState& state = State();
        std::lock_guard lock(state.mutex);
        ++state.lookups[procName];
        auto it = state.exports.find(procName);
        if (it != state.exports.end())
            return it->second;
    } else if (!IsKnownModule(handle)) {
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(dlsym(handle, procName));
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size) {
    void* handle = module;
    std::string path;
    if (!handle || handle == MainProgram()) {
        if (!ExecutableWindowsPath(path))
            return 0;
    } else {
        link_map* map = nullptr;
        if (!IsKnownModule(handle) || dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map)
            return 0;
        char* real = realpath(map->l_name, nullptr);
        bool converted = real && WindowsPathFromHost(real, path);
        free(real);
        if (!converted)
            return 0;
    }
    return CopyTruncated(path, buffer, size);
}

namespace WinTest {

void SetExecutablePath(const char* windowsPath) {
    ModuleState& state = State();
    std::lock_guard lock(state.mutex);
    if (windowsPath)
        state.executablePath = windowsPath;
    else
        state.executablePath.reset();
}

void SetMainProgramExport(const char* name, FARPROC address) {
    if (!name)
        return;
    ModuleState& state = State();
    std::lock_guard lock(state.mutex);
    if (address)
        state.exports[name] = address;
    else
        state.exports.erase(name);
}

void ClearMainProgramExports() {
    ModuleState& state = State();
    std::lock_guard lock(state.mutex);
    state.exports.clear();
}

int MainProgramLookupCount(const char* name) {
    ModuleState& state = State();
    std::lock_guard lock(state.mutex);
    auto it = state.lookups.find(name ? name : "");
    return it == state.lookups.end() ? 0 : it->second;
}

void ResetMainProgramLookupCounts() {
    ModuleState& state = State();
    std::lock_guard lock(state.mutex);
    state.lookups.clear();
}

int LoadLibraryCalls() { return g_loadCalls.load(); }

int FreeLibraryCalls() { return g_freeCalls.load(); }

void ResetModuleCounters() {
    g_loadCalls.store(0);
    g_freeCalls.store(0);
}

}  // namespace WinTest
