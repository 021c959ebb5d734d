#pragma once
// The shader factory: the application registers the callbacks that parse shader files and that
// make shader libraries, asks the factory to run them over a folder, and the factory keeps every
// library made that way. Drawing finds a shader by name across the libraries (FindShader). The
// callbacks run synchronously on the calling thread. Shutdown forgets callbacks and libraries; the
// engine's shutdown runs it.
//
// A geometry is drawn with a shader when its material property's name is the shader's name: the
// renderer looks the name up with FindShader and applies the shader's states after the properties'.

#include "platform/engine/shaders/NiShaderLibrary.h"

class NiDX9Renderer;

class NiShaderFactory {
public:
    // (library file, renderer, folder, recurse) → shaders parsed.
    using RunParserCallback = unsigned int (*)(const char* libraryFile, NiDX9Renderer* renderer, const char* directory,
                                               bool recurse);
    // (library file, renderer, folder count, folders, recurse, out library) → success. The callback
    // gives its library (unreferenced or referenced) through the out pointer.
    using ClassCreationCallback = bool (*)(const char* libraryFile, NiDX9Renderer* renderer, int directoryCount,
                                           char* directories[], bool recurse, NiShaderLibrary** library);

    // The previous callback; null clears.
    static RunParserCallback RegisterRunParserCallback(RunParserCallback callback);
    static ClassCreationCallback RegisterClassCreationCallback(ClassCreationCallback callback);

    // Runs the parser callback with the current renderer; 0 without a callback.
    static unsigned int RunParser(const char* libraryFile, const char* directory, bool recurse);
    // Runs the class-creation callback with the current renderer and registers the library it
    // gives; false without a callback or when the callback fails.
    static bool LoadAndRegisterShaderLibrary(const char* libraryFile, int directoryCount, char* directories[],
                                             bool recurse);

    // The first library's shader of the name, in registration order; null when none has it.
    static NiD3DShader* FindShader(const NiFixedString& name);
    static unsigned int GetLibraryCount();

    static void Shutdown();
};
