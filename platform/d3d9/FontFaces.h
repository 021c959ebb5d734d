// The FreeType faces behind one D3DX font: the face asked for (found through fontconfig), and the
// default Latin and Chinese faces for the characters it lacks, all scaled to one line height.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

// One rendered glyph: coverage rows cut to the line's cell, placed relative to the pen.
struct RenderedGlyph {
    int advance = 0;  // pixels the pen moves
    int left = 0;     // ink's left edge from the pen
    int top = 0;      // ink's top row from the top of the line
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;  // width x height, 0 = none, 255 = full
};

class FontFaces {
public:
    FontFaces() = default;
    FontFaces(const FontFaces&) = delete;
    FontFaces& operator=(const FontFaces&) = delete;
    ~FontFaces();

    // lineHeight > 0: the line's height (ascent plus descent) in pixels; < 0: the em size. An empty
    // or unknown face name takes the default faces. False when no face at all can be loaded.
    bool Open(const std::string& faceName, int lineHeight, bool bold, bool italic);

    int LineHeight() const { return lineHeight_; }
    // The family of the face asked for, as the font configuration names it.
    const std::string& Family() const { return family_; }

    // Renders a Unicode character with the first face that has it; the main face's missing-glyph
    // box when none has. False only when FreeType fails.
    bool Render(uint32_t codepoint, RenderedGlyph* glyph);

private:
    struct Face {
        FT_Face face = nullptr;
        bool emboldened = false;  // no bold file: thickened at rendering
        bool slanted = false;     // no italic file: slanted at rendering
    };
    bool Load(const char* family, const char* language, bool bold, bool italic, Face* out, std::string* foundFamily);

    FT_Library library_ = nullptr;
    std::vector<Face> faces_;  // the main face first
    int lineHeight_ = 0;
    int baseline_ = 0;  // from the top of the line
    std::string family_;
};
