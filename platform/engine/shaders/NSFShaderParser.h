#pragma once
// The parser of NSF files, our text form of fixed-function shaders (docs/formats.md, "NSF"):
//
//   // comments run to the end of the line
//   NSFShader Glow
//   {
//       RenderState ALPHABLENDENABLE = TRUE
//       RenderState SRCBLEND = 5
//       Stage 0 COLOROP = 4
//   }
//
// Parsed shaders wait in the parser until a shader library takes those of its folders.

#include "platform/engine/shaders/NiD3DShader.h"

#include <string>
#include <vector>

class NSFShaderParser {
public:
    // Every ".nsf" file of the folder (and its subfolders with recurse), each read through the
    // engine's file factory. A file with an error adds none of its shaders. Returns how many shaders
    // were parsed.
    static unsigned int ParseDirectory(const char* directory, bool recurse);
    // The shaders of one NSF text; false (and none) at the first error.
    static bool ParseText(const std::string& text, std::vector<NiD3DShaderPtr>& shaders);

    // Takes the waiting shaders parsed from files of the folder itself, and with recurse of its
    // subfolders too.
    static std::vector<NiD3DShaderPtr> TakeParsedShaders(const std::string& directory, bool recurse);
    // Drops every waiting shader.
    static void ReleaseParsedShaders();
};
