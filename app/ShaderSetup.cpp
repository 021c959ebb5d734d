/*
 * Hands the data path's shader folder to the engine in three steps: the program directory, the NSF
 * parse, then the NSB library load. Load runs them in that order, and its result is that of the
 * last step. The factory reaches the parser and the loader through the two callbacks below, so
 * each is registered just before the factory call that relies on it.
 */
#include "app/ShaderSetup.h"

#include <string>

#include "app/core/IApp.h"
#include "platform/engine/shaders/NSBShaderLibrary.h"
#include "platform/engine/shaders/NSFShaderParser.h"
#include "platform/engine/shaders/NiD3DShaderProgramFactory.h"
#include "platform/engine/shaders/NiShaderFactory.h"

namespace {

// The folder the shader program directory names too: the data path followed by "Shader". Empty
// while there is no application to ask.
std::string ShaderFolder() {
    IApp* app = GetSys();
    const char* dataPath = app ? app->GetDataPath() : nullptr;
    // No separator is inserted: "D:\data\" gives "D:\data\Shader", while "D:\data" would give
    // "D:\dataShader". An empty data path still gives "Shader".
    return dataPath ? std::string(dataPath) + "Shader" : std::string();
}

unsigned int RunNSFParser(const char*, NiDX9Renderer*, const char* directory, bool recurse) {
    return NSFShaderParser::ParseDirectory(directory, recurse);
}

bool CreateNSBLibrary(const char*, NiDX9Renderer*, int directoryCount, char* directories[], bool recurse,
                      NiShaderLibrary** library) {
    if (!library)
        return false;
    *library = nullptr;
    // Create fills a pointer of the derived type, so a local receives it before the conversion to
    // the base pointer.
    NSBShaderLibrary* loaded = nullptr;
    const bool created = NSBShaderLibrary::Create(directoryCount, directories, recurse, loaded);
    *library = loaded;
    return created;
}

}  // namespace

bool ShaderSetup::Load(const char* directory) {
    NiD3DShaderProgramFactory::AddProgramDirectory(directory);
    if (!RunShaderParsers())
        return false;
    return LoadShaderLibraries();
}

bool ShaderSetup::RunShaderParsers() {
    NiShaderFactory::RegisterRunParserCallback(&RunNSFParser);
    const std::string folder = ShaderFolder();
    if (!folder.empty())
        NiShaderFactory::RunParser(nullptr, folder.c_str(), true);
    return true;
}

bool ShaderSetup::LoadShaderLibraries() {
    NiShaderFactory::RegisterClassCreationCallback(&CreateNSBLibrary);
    std::string folder = ShaderFolder();
    if (folder.empty())
        return false;
    // The array points into folder's own buffer, so folder must outlive the call.
    char* directories[] = {folder.data()};
    return NiShaderFactory::LoadAndRegisterShaderLibrary(nullptr, 1, directories, true);
}
