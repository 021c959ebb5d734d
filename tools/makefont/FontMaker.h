#pragma once
// An engine font made from a TrueType face: the glyphs of chosen characters rendered with FreeType at
// one pixel size and packed into one coverage atlas. makefont and the sample-data maker use it.

#include "platform/engine/renderer/NiFontDescription.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One character of a font: its code in the font (a byte, or GBK lead byte x 256 + trail byte) and
// the Unicode code point the face draws it with.
struct FontCharacter {
    uint32_t code = 0;
    uint32_t unicode = 0;
};

// The single-byte characters first..last (at most 127), each its own code point.
std::vector<FontCharacter> AsciiCharacters(uint32_t first, uint32_t last);

// The characters of a UTF-8 text in GBK, appended to characters: ASCII as single bytes, the rest as
// double-byte codes. False, with characters unchanged, when the text is not UTF-8 or holds a
// character that GBK lacks.
bool AppendGbkCharacters(std::string_view utf8, std::vector<FontCharacter>& characters);

// Renders every character the face has (the others are left out; a code given twice counts once)
// into font, glyphs in increasing code order. False with a message when the face cannot be read or
// the glyphs do not fit an atlas. facePath is a host path; faceIndex picks a face of a collection.
bool MakeFont(const char* facePath, int faceIndex, unsigned int pixelHeight,
              const std::vector<FontCharacter>& characters, NiFontDescription& font, std::string& error);
