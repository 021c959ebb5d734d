// Glyphs rendered with FreeType, shelf-packed into a 512-pixel-wide atlas, tallest first.

#include "tools/makefont/FontMaker.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <iconv.h>

#include <algorithm>
#include <cstddef>
#include <map>

namespace {

// Every glyph must fit one row of this width with padding on both sides, so 510 texels is the
// widest that can be placed.
constexpr unsigned int kAtlasWidth = 512;
// One empty texel around each glyph keeps filtered sampling at its edge from picking up a
// neighbour's coverage.
constexpr unsigned int kPadding = 1;

struct Rendered {
    NiFontGlyph glyph;
    std::vector<uint8_t> coverage;  // width x height
};

// One conversion descriptor, closed on every way out.
class Converter {
public:
    // iconv_open reports failure as -1 cast to iconv_t, not as null, so Ok() compares with that
    // value and the destructor closes only a descriptor that was opened.
    Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
    ~Converter() {
        if (Ok())
            iconv_close(handle_);
    }
    // A copy would close the same descriptor a second time.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool Ok() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

    // The whole input converted; false when any of it does not convert.
    bool Convert(std::string_view in, std::string& out) {
        // Returns the descriptor to its initial state, since an earlier failed conversion may have
        // left it part-way through a sequence.
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        // Four output bytes per input byte covers the worst case used here, an ASCII byte becoming
        // one UTF-32 unit. For "A" the buffer is 12 bytes, 4 are written, dstLeft ends at 8 and
        // the resize below leaves 4.
        out.assign(in.size() * 4 + 8, '\0');
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        char* dst = out.data();
        size_t dstLeft = out.size();
        if (iconv(handle_, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1) || srcLeft != 0)
            return false;
        out.resize(out.size() - dstLeft);
        return true;
    }

private:
    iconv_t handle_;
};

}  // namespace

std::vector<FontCharacter> AsciiCharacters(uint32_t first, uint32_t last) {
    std::vector<FontCharacter> characters;
    // The test against 128 also ends the loop when last is the largest uint32_t, which code could
    // never exceed. A first above last gives an empty list.
    for (uint32_t code = first; code <= last && code < 128; ++code)
        characters.push_back({code, code});
    return characters;
}

bool AppendGbkCharacters(std::string_view utf8, std::vector<FontCharacter>& characters) {
    // Naming the byte order keeps iconv from writing a byte order mark, so every four bytes of
    // points are one character of the text.
    Converter toCodePoints("UTF-32LE", "UTF-8");
    Converter toGbk("GBK", "UTF-32LE");
    std::string points;
    if (!toCodePoints.Ok() || !toGbk.Ok() || !toCodePoints.Convert(utf8, points))
        return false;
    // Collected apart from the caller's list, so a character that fails half-way through the text
    // leaves that list untouched.
    std::vector<FontCharacter> added;
    for (size_t at = 0; at + 4 <= points.size(); at += 4) {
        // The step through uint8_t matters where char is signed: a byte of 0x80 or more would
        // otherwise widen with its high bits set and spoil the OR below.
        const auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(points[at + i])); };
        const uint32_t unicode = byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
        std::string gbk;
        if (!toGbk.Convert(std::string_view(points).substr(at, 4), gbk) || gbk.empty() || gbk.size() > 2)
            return false;
        // The lead byte goes in the high half: U+4E2D is D6 D0 in GBK, which gives 0xD6D0. A
        // single byte is its own code.
        const uint32_t code =
            gbk.size() == 1 ? static_cast<uint8_t>(gbk[0])
                            : static_cast<uint32_t>(static_cast<uint8_t>(gbk[0])) << 8 | static_cast<uint8_t>(gbk[1]);
        added.push_back({code, unicode});
    }
    characters.insert(characters.end(), added.begin(), added.end());
    return true;
}

bool MakeFont(const char* facePath, int faceIndex, unsigned int pixelHeight,
              const std::vector<FontCharacter>& characters, NiFontDescription& font, std::string& error) {
    if (pixelHeight < 1 || pixelHeight > NiFontDescription::MAX_PIXEL_HEIGHT) {
        error = "the pixel height must be 1 to 1024";
        return false;
    }
    // Increasing codes, each once.
    std::map<uint32_t, uint32_t> byCode;
    // emplace keeps the entry already there, so the first of two characters with the same code
    // wins.
    for (const FontCharacter& character : characters)
        byCode.emplace(character.code, character.unicode);

    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        error = "FreeType did not start";
        return false;
    }
    // A width of 0 means the same as the height. If only the size call fails, the face is already
    // open and has to be released before the library.
    if (FT_New_Face(library, facePath, faceIndex, &face) != 0 || FT_Set_Pixel_Sizes(face, 0, pixelHeight) != 0) {
        error = std::string("cannot read ") + facePath;
        if (face)
            FT_Done_Face(face);
        FT_Done_FreeType(library);
        return false;
    }

    // Render every character the face has; a missing one is left out of the font.
    std::vector<Rendered> rendered;
    for (const auto& [code, unicode] : byCode) {
        // Glyph index 0 is the face's "missing character" shape, which would otherwise be packed
        // as if it were the character.
        if (FT_Get_Char_Index(face, unicode) == 0 || FT_Load_Char(face, unicode, FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        // Coverage rows running downwards are what the atlas holds.
        const bool drawn = bitmap.width > 0 && bitmap.rows > 0;
        // A space has no bitmap and skips this test; it stays in the font for its advance.
        if (drawn && (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.pitch < 0))
            continue;
        if (bitmap.width + 2 * kPadding > kAtlasWidth)
            continue;
        Rendered r;
        r.glyph.code = code;
        r.glyph.width = static_cast<uint16_t>(bitmap.width);
        r.glyph.height = static_cast<uint16_t>(bitmap.rows);
        r.glyph.left = static_cast<int16_t>(slot->bitmap_left);
        r.glyph.top = static_cast<int16_t>(slot->bitmap_top);
        // FreeType gives advances and size metrics in 1/64 pixel, so 640 becomes 10.
        r.glyph.advance = static_cast<int16_t>(slot->advance.x >> 6);
        r.coverage.resize(static_cast<size_t>(bitmap.width) * bitmap.rows);
        // Source rows are pitch bytes apart, which may be more than the width, while coverage is
        // stored without gaps.
        for (unsigned int y = 0; y < bitmap.rows; ++y)
            for (unsigned int x = 0; x < bitmap.width; ++x)
                r.coverage[y * bitmap.width + x] = bitmap.buffer[static_cast<ptrdiff_t>(y) * bitmap.pitch + x];
        rendered.push_back(std::move(r));
    }
    const int ascent = static_cast<int>(face->size->metrics.ascender >> 6);
    // The descender is negative below the baseline. The shift rounds down before the sign is
    // turned: -300 becomes -5, then 5.
    const int descent = static_cast<int>(-(face->size->metrics.descender >> 6));
    const unsigned int lineHeight = static_cast<unsigned int>(std::max<long>(1, face->size->metrics.height >> 6));
    // The name and the metrics above are copied out here because FT_Done_Face frees the memory
    // they live in.
    const std::string name = face->family_name ? face->family_name : "";
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    // Shelf packing, tallest glyphs first, into rows of the atlas width.
    std::vector<size_t> order(rendered.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Being stable, the sort leaves glyphs of equal height in code order, and the same input
    // always packs the same way.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return rendered[a].glyph.height > rendered[b].glyph.height; });
    unsigned int x = kPadding, y = kPadding, shelf = 0;
    for (size_t i : order) {
        NiFontGlyph& g = rendered[i].glyph;
        // Opens a new shelf when the glyph and its right padding would pass the edge. Two glyphs
        // 300 wide and 20 high: the first sits at (1, 1) and moves x to 302; 302 + 300 + 1 exceeds
        // 512, so the second goes to (1, 22).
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
    // With no glyphs at all this is 2, so the atlas still has rows.
    const unsigned int atlasHeight = y + shelf + kPadding;
    if (atlasHeight > NiFontDescription::MAX_ATLAS_SIZE) {
        error = "the glyphs do not fit an atlas of " + std::to_string(NiFontDescription::MAX_ATLAS_SIZE) + " rows";
        return false;
    }
    std::vector<uint8_t> atlas(static_cast<size_t>(kAtlasWidth) * atlasHeight, 0);
    std::vector<NiFontGlyph> glyphs;
    for (const Rendered& r : rendered) {
        for (unsigned int row = 0; row < r.glyph.height; ++row)
            std::copy_n(r.coverage.begin() + static_cast<long>(row) * r.glyph.width, r.glyph.width,
                        atlas.begin() + static_cast<long>(r.glyph.y + row) * kAtlasWidth + r.glyph.x);
        glyphs.push_back(r.glyph);
    }

    // The caller's font is first touched here; every earlier failure leaves it as it was.
    font = NiFontDescription();
    font.name = name;
    font.pixelHeight = pixelHeight;
    font.ascent = ascent;
    font.descent = descent;
    font.lineHeight = lineHeight;
    font.atlasWidth = kAtlasWidth;
    font.atlasHeight = atlasHeight;
    font.atlas = std::move(atlas);
    font.glyphs = std::move(glyphs);
    if (!font.IsValid()) {
        error = "the face's metrics do not make a valid font";
        return false;
    }
    return true;
}
