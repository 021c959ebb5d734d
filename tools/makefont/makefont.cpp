// makefont: renders the glyphs of a TrueType font at one pixel size with FreeType, packs them into
// one coverage atlas and writes an engine font.

#include "platform/engine/renderer/NiFontDescription.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr unsigned int kAtlasWidth = 512;
constexpr unsigned int kPadding = 1;

struct Rendered {
    NiFontGlyph glyph;
    std::vector<uint8_t> coverage;  // width x height
};

bool ParseNumber(const char* text, long low, long high, long* value) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 0);
    if (!end || *end != '\0' || v < low || v > high)
        return false;
    *value = v;
    return true;
}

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
    if (argc > 5 && !ParseNumber(argv[5], first, 127, &last))
        return Usage();

    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        std::fprintf(stderr, "makefont: FreeType did not start\n");
        return 1;
    }
    if (FT_New_Face(library, argv[1], 0, &face) != 0 ||
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelHeight)) != 0) {
        std::fprintf(stderr, "makefont: cannot read %s\n", argv[1]);
        if (face)
            FT_Done_Face(face);
        FT_Done_FreeType(library);
        return 1;
    }

    // Render every code the face has; a missing one is left out of the font.
    std::vector<Rendered> rendered;
    for (long code = first; code <= last; ++code) {
        if (FT_Get_Char_Index(face, static_cast<FT_ULong>(code)) == 0)
            continue;
        if (FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        // Coverage rows running downwards are what the atlas holds.
        const bool drawn = bitmap.width > 0 && bitmap.rows > 0;
        if (drawn && (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.pitch < 0))
            continue;
        if (bitmap.width + 2 * kPadding > kAtlasWidth)
            continue;
        Rendered r;
        r.glyph.code = static_cast<uint32_t>(code);
        r.glyph.width = static_cast<uint16_t>(bitmap.width);
        r.glyph.height = static_cast<uint16_t>(bitmap.rows);
        r.glyph.left = static_cast<int16_t>(slot->bitmap_left);
        r.glyph.top = static_cast<int16_t>(slot->bitmap_top);
        r.glyph.advance = static_cast<int16_t>(slot->advance.x >> 6);
        r.coverage.resize(static_cast<size_t>(bitmap.width) * bitmap.rows);
        for (unsigned int y = 0; y < bitmap.rows; ++y)
            for (unsigned int x = 0; x < bitmap.width; ++x)
                r.coverage[y * bitmap.width + x] = bitmap.buffer[static_cast<ptrdiff_t>(y) * bitmap.pitch + x];
        rendered.push_back(std::move(r));
    }
    const int ascent = static_cast<int>(face->size->metrics.ascender >> 6);
    const int descent = static_cast<int>(-(face->size->metrics.descender >> 6));
    const unsigned int lineHeight = static_cast<unsigned int>(std::max<long>(1, face->size->metrics.height >> 6));
    const std::string name = face->family_name ? face->family_name : "";
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    // Shelf packing, tallest glyphs first, into rows of the atlas width.
    std::vector<size_t> order(rendered.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return rendered[a].glyph.height > rendered[b].glyph.height; });
    unsigned int x = kPadding, y = kPadding, shelf = 0;
    for (size_t i : order) {
        NiFontGlyph& g = rendered[i].glyph;
        if (x + g.width + kPadding > kAtlasWidth) {
            x = kPadding;
            y += shelf + kPadding;
            shelf = 0;
        }
        g.x = static_cast<uint16_t>(x);
        g.y = static_cast<uint16_t>(y);
        x += g.width + kPadding;
        shelf = std::max<unsigned int>(shelf, g.height);
    }
    const unsigned int atlasHeight = y + shelf + kPadding;
    if (atlasHeight > NiFontDescription::MAX_ATLAS_SIZE) {
        std::fprintf(stderr, "makefont: the glyphs do not fit an atlas of %u rows\n",
                     NiFontDescription::MAX_ATLAS_SIZE);
        return 1;
    }
    std::vector<uint8_t> atlas(static_cast<size_t>(kAtlasWidth) * atlasHeight, 0);
    std::vector<NiFontGlyph> glyphs;
    for (const Rendered& r : rendered) {
        for (unsigned int row = 0; row < r.glyph.height; ++row)
            std::copy_n(r.coverage.begin() + static_cast<long>(row) * r.glyph.width, r.glyph.width,
                        atlas.begin() + static_cast<long>(r.glyph.y + row) * kAtlasWidth + r.glyph.x);
        glyphs.push_back(r.glyph);
    }

    NiFontDescription description;
    description.name = name;
    description.pixelHeight = static_cast<unsigned int>(pixelHeight);
    description.ascent = ascent;
    description.descent = descent;
    description.lineHeight = lineHeight;
    description.atlasWidth = kAtlasWidth;
    description.atlasHeight = atlasHeight;
    description.atlas = std::move(atlas);
    description.glyphs = std::move(glyphs);
    if (!description.WriteFile(argv[3])) {
        std::fprintf(stderr, "makefont: cannot write %s\n", argv[3]);
        return 1;
    }
    std::printf("makefont: %zu glyphs, atlas %u x %u, written to %s\n", description.glyphs.size(), kAtlasWidth,
                atlasHeight, argv[3]);
    return 0;
}
