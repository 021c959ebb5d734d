// libFuzzer target: arbitrary bytes as an engine font (".nff"). The description either refuses
// them, unchanged, or holds a valid font that writes a file of the same size (the reserved fields
// come out as 0) which reads and writes back unchanged; the font object made
// from the same file through the engine's file hook has its atlas pixels and texture.

#include "platform/engine/renderer/NiFont.h"
#include "tests/fuzz/FuzzSupport.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    NiFontDescription description;
    description.name = "untouched";
    if (!description.Read(data, size)) {
        fuzz::Require(description.name == "untouched" && description.glyphs.empty(), "a refused file changes nothing");
    } else {
        fuzz::Require(description.IsValid(), "what reads is valid");
        std::string written;
        fuzz::ByteSink sink(written);
        fuzz::Require(description.Write(sink), "what reads writes");
        fuzz::Require(written.size() == size, "a font writes as many bytes as it was read from");
        NiFontDescription again;
        fuzz::Require(again.Read(written.data(), written.size()), "a written font reads");
        std::string rewritten;
        fuzz::ByteSink resink(rewritten);
        fuzz::Require(again.Write(resink) && rewritten == written, "a written font reads and writes unchanged");
    }

    fuzz::Files().Add("fonts\\fuzz.nff", fuzz::Bytes(data, size));
    NiFontPtr font = NiFont::Create(nullptr, "fonts\\fuzz.nff");
    if (font) {
        fuzz::Require(font->GetAtlasPixelData() != nullptr && font->GetTexture() != nullptr, "a font has its atlas");
        for (uint32_t code : {uint32_t{'A'}, uint32_t{' '}, uint32_t{0xB0A1}})
            font->GetGlyph(code);
    }
    return 0;
}
