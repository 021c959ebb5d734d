/*
 * Converts a font description to and from the little-endian bytes of a font file, and finds glyphs
 * by code. ReadFile loads the bytes for Read, which parses into a temporary and replaces this
 * object only once IsValid accepts the result. WriteFile opens the file for Write, which refuses a
 * description that IsValid rejects. The format has no field tags, so Read and Write must handle
 * the same fields in the same order. IsValid also enforces the code order that the binary search
 * in FindGlyph depends on.
 */
#include "platform/engine/renderer/NiFontDescription.h"

#include "platform/engine/files/NiFile.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

constexpr uint8_t kMagic[4] = {'N', 'F', 'F', 0x1A};
// A 4-byte code, four unsigned and three signed 16-bit fields, and 2 bytes of padding: 4 + 8 + 6 +
// 2 = 20. It must change together with the record loops in Read and Write.
constexpr size_t kGlyphRecordBytes = 20;
// A font file larger than this cannot hold a valid font: atlas, records and header at their limits.
constexpr size_t kMaxFileBytes = size_t(4096) * 4096 + size_t(65536) * kGlyphRecordBytes + 1024;

// Reads little-endian fields from a byte range, remembering the first short read.
class ByteReader {
public:
    ByteReader(const uint8_t* bytes, size_t size) : m_pucAt(bytes), m_uiLeft(size) {}
    // A short read consumes nothing and makes every later read fail too, so a caller can take
    // several fields in a row and test Ok() once at the end.
    bool Take(void* out, size_t n) {
        if (!m_bOk || n > m_uiLeft)
            return m_bOk = false;
        std::memcpy(out, m_pucAt, n);
        m_pucAt += n;
        m_uiLeft -= n;
        return true;
    }
    // The bytes start as zero, so a failed read yields 0. Assembling by shifts gives the same
    // value on any host: bytes 01 02 00 00 become 513.
    uint32_t U32() {
        uint8_t b[4] = {};
        Take(b, 4);
        return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    }
    uint16_t U16() {
        uint8_t b[2] = {};
        Take(b, 2);
        return static_cast<uint16_t>(b[0] | b[1] << 8);
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    int16_t I16() { return static_cast<int16_t>(U16()); }
    size_t Left() const { return m_uiLeft; }
    bool Ok() const { return m_bOk; }

private:
    const uint8_t* m_pucAt;
    size_t m_uiLeft;
    bool m_bOk = true;
};

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

}  // namespace

bool NiFontDescription::IsValid() const {
    if (name.size() > MAX_NAME_LENGTH)
        return false;
    if (pixelHeight < 1 || pixelHeight > MAX_PIXEL_HEIGHT)
        return false;
    if (ascent < 0 || ascent > MAX_METRIC || descent < 0 || descent > MAX_METRIC)
        return false;
    if (lineHeight < 1 || lineHeight > MAX_LINE_HEIGHT)
        return false;
    if (atlasWidth < 1 || atlasWidth > MAX_ATLAS_SIZE || atlasHeight < 1 || atlasHeight > MAX_ATLAS_SIZE)
        return false;
    if (atlas.size() != size_t(atlasWidth) * atlasHeight)
        return false;
    if (glyphs.size() > MAX_GLYPHS)
        return false;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const NiFontGlyph& g = glyphs[i];
        // Equal codes fail as well as falling ones, so a code names at most one glyph.
        if (i > 0 && g.code <= glyphs[i - 1].code)
            return false;
        // The sums are taken in 32 bits, so x 65535 with width 2 gives 65537 and fails instead of
        // wrapping to 1. A rectangle may end exactly on the edge: x 250 with width 6 fits an atlas
        // 256 wide.
        if (uint32_t(g.x) + g.width > atlasWidth || uint32_t(g.y) + g.height > atlasHeight)
            return false;
    }
    return true;
}

const NiFontGlyph* NiFontDescription::FindGlyph(uint32_t code) const {
    // Finds the first glyph whose code is not below the one sought. With codes 32, 65 and 97, a
    // search for 66 stops at 97, and the equality test then turns that into null. The pointer
    // returned goes into the vector, so it lasts only until the glyphs change.
    auto it = std::lower_bound(glyphs.begin(), glyphs.end(), code,
                               [](const NiFontGlyph& g, uint32_t c) { return g.code < c; });
    return it != glyphs.end() && it->code == code ? &*it : nullptr;
}

bool NiFontDescription::Read(const void* bytes, size_t size) {
    if (!bytes)
        return false;
    ByteReader in(static_cast<const uint8_t*>(bytes), size);
    uint8_t magic[4] = {};
    if (!in.Take(magic, 4) || std::memcmp(magic, kMagic, 4) != 0)
        return false;
    if (in.U32() != VERSION || !in.Ok())
        return false;

    NiFontDescription read;
    const uint16_t nameLength = in.U16();
    // The length is compared with the bytes left before the name is resized to it.
    if (!in.Ok() || nameLength > MAX_NAME_LENGTH || nameLength > in.Left())
        return false;
    read.name.resize(nameLength);
    in.Take(read.name.data(), nameLength);
    read.pixelHeight = in.U32();
    read.ascent = in.I32();
    read.descent = in.I32();
    read.lineHeight = in.U32();
    read.atlasWidth = in.U32();
    read.atlasHeight = in.U32();
    const uint32_t glyphCount = in.U32();
    // One test covers the name and the seven fields after it, because the reader remembers a
    // failure.
    if (!in.Ok() || glyphCount > MAX_GLYPHS)
        return false;
    // IsValid repeats these bounds at the end, but they are needed here already, since the two
    // sizes determine how much is allocated below.
    if (read.atlasWidth < 1 || read.atlasWidth > MAX_ATLAS_SIZE || read.atlasHeight < 1 ||
        read.atlasHeight > MAX_ATLAS_SIZE)
        return false;

    // The rest must be exactly the records and the atlas; every factor is bounded above, so the
    // products stay far below the range of size_t.
    const size_t recordBytes = size_t(glyphCount) * kGlyphRecordBytes;
    const size_t atlasBytes = size_t(read.atlasWidth) * read.atlasHeight;
    // With 2 glyphs and a 16 x 8 atlas, exactly 2 x 20 + 128 = 168 bytes must be left. A byte more
    // or less fails, before any glyph or atlas memory is allocated.
    if (in.Left() != recordBytes + atlasBytes)
        return false;

    read.glyphs.resize(glyphCount);
    for (NiFontGlyph& g : read.glyphs) {
        g.code = in.U32();
        g.x = in.U16();
        g.y = in.U16();
        g.width = in.U16();
        g.height = in.U16();
        g.left = in.I16();
        g.top = in.I16();
        g.advance = in.I16();
        // Steps over the record's padding so that the next record starts at its code; the value is
        // not checked.
        in.U16();
    }
    read.atlas.resize(atlasBytes);
    // IsValid adds what the parse has not tested: the pixel height, the metrics, the code order
    // and the glyph rectangles.
    if (!in.Take(read.atlas.data(), atlasBytes) || !read.IsValid())
        return false;
    *this = std::move(read);
    return true;
}

bool NiFontDescription::Write(NiBinaryStream& stream) const {
    if (!IsValid())
        return false;
    std::vector<uint8_t> out(kMagic, kMagic + 4);
    PutU32(out, VERSION);
    // IsValid caps the name at 255 bytes, so the cast loses nothing.
    PutU16(out, static_cast<uint16_t>(name.size()));
    out.insert(out.end(), name.begin(), name.end());
    PutU32(out, pixelHeight);
    PutU32(out, static_cast<uint32_t>(ascent));
    PutU32(out, static_cast<uint32_t>(descent));
    PutU32(out, lineHeight);
    PutU32(out, atlasWidth);
    PutU32(out, atlasHeight);
    PutU32(out, static_cast<uint32_t>(glyphs.size()));
    for (const NiFontGlyph& g : glyphs) {
        PutU32(out, g.code);
        PutU16(out, g.x);
        PutU16(out, g.y);
        PutU16(out, g.width);
        PutU16(out, g.height);
        // A negative offset travels as its two's complement bits: -2 is stored as 0xFFFE, and I16
        // turns it back into -2.
        PutU16(out, static_cast<uint16_t>(g.left));
        PutU16(out, static_cast<uint16_t>(g.top));
        PutU16(out, static_cast<uint16_t>(g.advance));
        PutU16(out, 0);
    }
    out.insert(out.end(), atlas.begin(), atlas.end());
    // The whole file is built in memory and sent in one call, so a single count shows whether all
    // of it was taken.
    return stream.Write(out.data(), static_cast<unsigned int>(out.size())) == out.size();
}

bool NiFontDescription::WriteFile(const char* path) const {
    if (!path)
        return false;
    NiFile file(path, NiFile::WRITE_ONLY);
    if (!file || !Write(file))
        return false;
    // Taking the size writes out the buffer, so a failed write-back shows now.
    file.GetFileSize();
    return static_cast<bool>(file);
}

bool NiFontDescription::ReadFile(const char* path) {
    std::unique_ptr<NiFile> file(NiFile::GetFile(path, NiFile::READ_ONLY));
    if (!file || !*file)
        return false;
    const unsigned int size = file->GetFileSize();
    // The size is bounded before the buffer is allocated; the limit comes to 16777216 + 1310720 +
    // 1024 = 18088960 bytes.
    if (size == 0 || size > kMaxFileBytes)
        return false;
    std::vector<uint8_t> bytes(size);
    if (file->Read(bytes.data(), size) != size)
        return false;
    return Read(bytes.data(), bytes.size());
}
