/*
 * Holds two callbacks and a list of libraries for the whole process, under one lock. Registering a
 * callback comes first: without one, running the parser gives 0 and loading a library gives false.
 * A library made by the creation callback joins the end of the list, which FindShader then
 * searches from the front. Shutdown empties everything, and a later registration starts the cycle
 * again.
 */
#include "platform/engine/shaders/NiShaderFactory.h"

#include "platform/engine/core/NiInit.h"
#include "platform/engine/renderer/NiDX9Renderer.h"
#include "platform/engine/shaders/NiShaderTestHooks.h"

#include <mutex>
#include <string>
#include <vector>

namespace {

// Recursive because the callbacks run with the lock held: one that calls back into the factory on
// the same thread would deadlock on a plain mutex.
std::recursive_mutex g_kLock;
NiShaderFactory::RunParserCallback g_pfnRunParser = nullptr;
NiShaderFactory::ClassCreationCallback g_pfnClassCreation = nullptr;
std::vector<NiShaderLibraryPtr> g_kLibraries;
bool g_bShutdownRegistered = false;

// The engine's shutdown forgets what the factory holds, so that a new start-up begins empty.
void RegisterShutdown() {
    // Calling this from the two registration methods is enough for the libraries too, since none
    // can be made before a callback is registered.
    if (!g_bShutdownRegistered) {
        g_bShutdownRegistered = true;
        NiAddShutdownFunction(&NiShaderFactory::Shutdown);
    }
}

}  // namespace

NiShaderFactory::RunParserCallback NiShaderFactory::RegisterRunParserCallback(RunParserCallback callback) {
    std::lock_guard<std::recursive_mutex> lock(g_kLock);
    RegisterShutdown();
    RunParserCallback previous = g_pfnRunParser;
    g_pfnRunParser = callback;
    return previous;
}

NiShaderFactory::ClassCreationCallback NiShaderFactory::RegisterClassCreationCallback(ClassCreationCallback callback) {
    std::lock_guard<std::recursive_mutex> lock(g_kLock);
    RegisterShutdown();
    ClassCreationCallback previous = g_pfnClassCreation;
    g_pfnClassCreation = callback;
    return previous;
}

unsigned int NiShaderFactory::RunParser(const char* libraryFile, const char* directory, bool recurse) {
    NiShaderRecord(std::string("run parser ") + (libraryFile ? libraryFile : "-") + " " +
                   (directory ? directory : "-") + " recurse " + (recurse ? "1" : "0"));
    std::lock_guard<std::recursive_mutex> lock(g_kLock);
    return g_pfnRunParser ? g_pfnRunParser(libraryFile, NiDX9Renderer::GetRenderer(), directory, recurse) : 0;
}

bool NiShaderFactory::LoadAndRegisterShaderLibrary(const char* libraryFile, int directoryCount, char* directories[],
                                                   bool recurse) {
    std::string folders;
    // Builds the folder part of the record: "a", null and "b" give "a;-;b". A null array gives an
    // empty part.
    for (int i = 0; i < directoryCount && directories; ++i) {
        if (i)
            folders += ';';
        folders += directories[i] ? directories[i] : "-";
    }
    NiShaderRecord(std::string("load library ") + (libraryFile ? libraryFile : "-") + " " + folders + " recurse " +
                   (recurse ? "1" : "0"));
    std::lock_guard<std::recursive_mutex> lock(g_kLock);
    if (!g_pfnClassCreation)
        return false;
    NiShaderLibrary* library = nullptr;
    const bool created =
        g_pfnClassCreation(libraryFile, NiDX9Renderer::GetRenderer(), directoryCount, directories, recurse, &library);
    // The list's smart pointer takes a reference, which keeps an unreferenced library alive. This
    // depends on the out pointer alone, while the result also needs the callback's success.
    if (library)
        g_kLibraries.emplace_back(library);
    return created && library;
}

NiD3DShader* NiShaderFactory::FindShader(const NiFixedString& name) {
    if (!name.Exists())
        return nullptr;
    std::lock_guard<std::recursive_mutex> lock(g_kLock);
    for (const NiShaderLibraryPtr& library : g_kLibraries) {
        // The pointer comes back without a reference of its own: a caller who keeps it past the
        // library's life, for example over Shutdown, must take one.
        if (NiD3DShader* shader = library->GetShader(name))
            return shader;
    }
    return nullptr;
}

unsigned int NiShaderFactory::GetLibraryCount() {
    std::lock_guard<std::recursive_mutex> lock(g_kLock);
    return static_cast<unsigned int>(g_kLibraries.size());
}

void NiShaderFactory::Shutdown() {
    std::lock_guard<std::recursive_mutex> lock(g_kLock);
    g_pfnRunParser = nullptr;
    g_pfnClassCreation = nullptr;
    g_kLibraries.clear();
    // Lets the next registration add Shutdown to the engine's shutdown functions again.
    g_bShutdownRegistered = false;
}
