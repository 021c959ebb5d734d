// makefont: renders the glyphs of a TrueType font at one pixel size with FreeType, packs them into
// one coverage atlas and writes an engine font.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/makefont/FontMaker.h"

namespace {

// Base 0 lets codes be given as 32, 0x20 or 040. Text left over after the number is refused, and a
// number too large for long comes back clamped, so the range test catches it where the range is
// narrower. *value is written only on success, which keeps the caller's default.
bool ParseNumber(const char* text, long low, long high, long* value) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 0);
    if (!end || *end != '\0' || v < low || v > high)
        return false;
    *value = v;
    return true;
}

// Returns the exit status for bad arguments, 2, so main can return the call directly; failures of
// the work itself exit with 1.
int Usage() {
    std::fprintf(stderr,
                 "usage: makefont <font.ttf> <pixel height 1-1024> <out.nff> [first code] [last code] (codes 0-127)\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argc > 6)
        return Usage();
    long pixelHeight = 0, first = 32, last = 126;
    if (!ParseNumber(argv[2], 1, 1024, &pixelHeight))
        return Usage();
    if (argc > 4 && !ParseNumber(argv[4], 0, 127, &first))
        return Usage();
    // first is already parsed and serves as the lower bound: "48 57" selects the ten digits, "57
    // 48" is refused.
    if (argc > 5 && !ParseNumber(argv[5], first, 127, &last))
        return Usage();

    NiFontDescription font;
    std::string error;
    if (!MakeFont(argv[1], 0, static_cast<unsigned int>(pixelHeight),
                  AsciiCharacters(static_cast<uint32_t>(first), static_cast<uint32_t>(last)), font, error)) {
        std::fprintf(stderr, "makefont: %s\n", error.c_str());
        return 1;
    }
    if (!font.WriteFile(argv[3])) {
        std::fprintf(stderr, "makefont: cannot write %s\n", argv[3]);
        return 1;
    }
    std::printf("makefont: %zu glyphs, atlas %u x %u, written to %s\n", font.glyphs.size(), font.atlasWidth,
                font.atlasHeight, argv[3]);
    return 0;
}
