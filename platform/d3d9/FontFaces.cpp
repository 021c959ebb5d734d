// Face lookup through fontconfig and glyph rendering through FreeType.

#include "platform/d3d9/FontFaces.h"

#include <fontconfig/fontconfig.h>

#include FT_SYNTHESIS_H

#include <strings.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>

namespace {

constexpr const char* kLatinFamily = "DejaVu Sans";
constexpr const char* kChineseFamily = "WenQuanYi Micro Hei";

// The first call decides for the whole process: later calls return the stored result, and a failed
// start is not tried again.
bool InitFontConfig() {
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] {
        ready = FcInit() == FcTrue;
        // The configuration lives for the process; give it back at exit so that leak checkers see a
        // clean heap.
        if (ready)
            std::atexit(FcFini);
    });
    return ready;
}

}  // namespace

// Faces go before the library, since FT_Done_FreeType destroys the faces still open and their
// handles would then be stale.
FontFaces::~FontFaces() {
    for (Face& f : faces_)
        FT_Done_Face(f.face);
    if (library_)
        FT_Done_FreeType(library_);
}

// Describes the wanted face as a pattern, lets fontconfig choose the nearest file and opens it
// only if its family is the one asked for. Success sets every field of *out, which lets Open reuse
// one Face for all its calls.
bool FontFaces::Load(const char* family, const char* language, bool bold, bool italic, Face* out,
                     std::string* foundFamily) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return false;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    if (language)
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(language));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // FcFontMatch expects both substitutions to have been applied: the configuration's rules
    // first, then defaults for whatever is still unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return false;

    // file and name point into match, so match may be destroyed only after the face is opened and
    // the family name copied.
    FcChar8* file = nullptr;
    FcChar8* name = nullptr;
    int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    bool loaded = false;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(match, FC_SLANT, 0, &slant);
        // The configuration always answers with some face; only the family asked for will do.
        if (strcasecmp(reinterpret_cast<const char*>(name), family) == 0 &&
            FT_New_Face(library_, reinterpret_cast<const char*>(file), index, &out->face) == 0) {
            // The nearest file may lack the style. Bold asked for and a regular file found means
            // thickening in Render, while a demibold file counts as bold enough; likewise an
            // oblique file counts as italic.
            out->emboldened = bold && weight < FC_WEIGHT_DEMIBOLD;
            out->slanted = italic && slant == FC_SLANT_ROMAN;
            if (foundFamily)
                *foundFamily = reinterpret_cast<const char*>(name);
            loaded = true;
        }
    }
    FcPatternDestroy(match);
    return loaded;
}

// Loads the faces in order of preference, then derives the line's height and baseline from the
// first. A failure part way leaves the library and any faces to the destructor. Render relies on a
// successful Open, as it takes the front of faces_ without a check.
bool FontFaces::Open(const std::string& faceName, int lineHeight, bool bold, bool italic) {
    if (lineHeight == 0 || !InitFontConfig() || FT_Init_FreeType(&library_) != 0)
        return false;
    Face face;
    if (!faceName.empty() && Load(faceName.c_str(), nullptr, bold, italic, &face, &family_))
        faces_.push_back(face);
    // family_ is filled only while faces_ is empty, so it names the face at the front of the list,
    // even when that is one of the defaults.
    if (Load(kLatinFamily, nullptr, bold, italic, &face, faces_.empty() ? &family_ : nullptr))
        faces_.push_back(face);
    if (Load(kChineseFamily, "zh-cn", bold, italic, &face, faces_.empty() ? &family_ : nullptr))
        faces_.push_back(face);
    if (faces_.empty())
        return false;

    // Every face gets the same line: ascent plus descent equal to the height (or the em size, for a
    // negative height). The main face's proportions place the baseline.
    for (const Face& f : faces_) {
        // Sizes are in 1/64 pixel, so a height of 16 is requested as 1024. The width stays 0,
        // which makes FreeType scale it by the same factor as the height.
        FT_Size_RequestRec request = {};
        request.type = lineHeight > 0 ? FT_SIZE_REQUEST_TYPE_REAL_DIM : FT_SIZE_REQUEST_TYPE_NOMINAL;
        request.height = FT_Long(std::abs(lineHeight)) << 6;
        if (FT_Request_Size(f.face, &request) != 0)
            return false;
    }
    const FT_Face main = faces_.front().face;
    // The descender is normally negative, so the difference is the full extent in font units. A
    // face without usable values falls back to its em size, which also keeps the divisions below
    // away from zero.
    const double ascender = main->ascender, descender = main->descender;
    const double span = ascender - descender > 0 ? ascender - descender : main->units_per_EM;
    if (lineHeight > 0) {
        lineHeight_ = lineHeight;
    } else {
        // With an em of 2048, ascender 1900 and descender -500 the span is 2400. A lineHeight of
        // -16 then gives 16 * 2400 / 2048 = 18.75, so 19 pixels, and the baseline falls at 19 *
        // 1900 / 2400, rounded to 15.
        lineHeight_ = std::max(1, int(std::lround(-lineHeight * span / main->units_per_EM)));
    }
    baseline_ = int(std::lround(lineHeight_ * ascender / span));
    return true;
}

bool FontFaces::Render(uint32_t codepoint, RenderedGlyph* glyph) {
    const Face* chosen = &faces_.front();
    // Index 0 is FreeType's missing glyph. If no face has the character, the loop ends with index
    // 0 and chosen still at the main face, which yields that face's box.
    FT_UInt index = 0;
    for (const Face& f : faces_) {
        index = FT_Get_Char_Index(f.face, codepoint);
        if (index != 0) {
            chosen = &f;
            break;
        }
    }
    FT_Face face = chosen->face;
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL) != 0)
        return false;
    // Both effects work on the outline, so they must come before FT_Render_Glyph turns it into a
    // bitmap. Thickening also widens the advance, which is therefore read afterwards.
    if (chosen->emboldened)
        FT_GlyphSlot_Embolden(face->glyph);
    if (chosen->slanted)
        FT_GlyphSlot_Oblique(face->glyph);
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
        return false;

    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // The advance is in 1/64 pixel and is rounded to the nearest whole one: 544 (8.5 pixels)
    // becomes (544 + 32) >> 6 = 9.
    glyph->advance = int((slot->advance.x + 32) >> 6);
    glyph->left = slot->bitmap_left;
    // Rows above the line's top or below its bottom are cut, so that the ink never leaves the cell
    // that measuring reports.
    const int top = baseline_ - slot->bitmap_top;
    const int first = std::max(0, -top);
    const int last = std::min<int>(int(bitmap.rows), lineHeight_ - top);
    glyph->top = top + first;
    glyph->width = int(bitmap.width);
    glyph->height = std::max(0, last - first);
    glyph->coverage.assign(size_t(glyph->width) * size_t(glyph->height), 0);
    for (int y = 0; y < glyph->height; ++y) {
        // The bitmap's rows lie pitch bytes apart, which need not equal the width, while coverage
        // is packed.
        const uint8_t* row = bitmap.buffer + ptrdiff_t(first + y) * bitmap.pitch;
        std::copy(row, row + glyph->width, &glyph->coverage[size_t(y) * size_t(glyph->width)]);
    }
    // A glyph with no rows left inside the line reports an empty size but keeps its advance, so
    // the pen still moves.
    if (glyph->height == 0)
        glyph->width = 0;
    return true;
}
