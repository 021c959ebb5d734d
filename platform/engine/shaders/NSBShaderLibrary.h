#pragma once
// The binary shader library: the shaders of every ".nsb" file (docs/formats.md, "NSB") in a set of
// folders, with the NSF shaders parsed from those folders, found by name.

#include "platform/engine/shaders/NiShaderLibrary.h"

#include <cstdint>
#include <string>
#include <vector>

class NSBShaderLibrary : public NiShaderLibrary {
public:
    static constexpr uint32_t CURRENT_VERSION = 1;

    // A library of the folders' shaders: their NSB files and the NSF shaders parsed from them,
    // with recurse those of their subfolders too (each file read through the engine's file
    // factory; a malformed file adds nothing). Null library and false when no shader was found.
    static bool Create(int directoryCount, const char* const* directories, bool recurse, NSBShaderLibrary*& library);

    // The shaders of one NSB file's bytes; false (and none) when the bytes are malformed.
    static bool Read(const uint8_t* data, size_t size, std::vector<NiD3DShaderPtr>& shaders);
    // The NSB bytes of the shaders.
    static void Write(const std::vector<NiD3DShaderPtr>& shaders, std::vector<uint8_t>& bytes);
    // Through the engine's file factory.
    static bool WriteFile(const char* path, const std::vector<NiD3DShaderPtr>& shaders);

    // The shaders of one file added to the library; false when it cannot be read or is malformed.
    bool LoadNSBFile(const std::string& path);
};

NiSmartPointer(NSBShaderLibrary);
