// Image readers and writers on files built here byte by byte, then cut short and corrupted.

#include "platform/d3d9/ImageCodec.h"

#include "tests/platform/d3d9/ImageFileWriters.h"

#include <gtest/gtest.h>

#include <jpeglib.h>
#include <sys/resource.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

using namespace imagefiles;

// Decodes a JPEG with libjpeg into B, G, R, X rows.
bool DecodeJpeg(const Bytes& jpeg, uint32_t* w, uint32_t* h, Bytes* out) {
    jpeg_decompress_struct info;
    jpeg_error_mgr err;
    // The error handler must be in place before the decompressor is created, since creation
    // already reports through it.
    info.err = jpeg_std_error(&err);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, jpeg.data(), jpeg.size());
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Reading the header sets a default output colour space, so the override has to come after it
    // and before decompression starts.
    info.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    *w = info.output_width;
    *h = info.output_height;
    // The output size is settled by jpeg_start_decompress, so the buffer can be sized only from
    // here on.
    out->resize(size_t(*w) * *h * 4);
    while (info.output_scanline < info.output_height) {
        // output_scanline advances with each read, so the row address is worked out afresh for
        // every call.
        JSAMPROW row = out->data() + size_t(info.output_scanline) * *w * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    // libjpeg expects all scanlines to be read before the finish call; the loop above ensures
    // that.
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// Decoding through an exact-size heap copy, so that a read past the end trips the sanitizer.
bool DecodeCopy(const Bytes& file, size_t length, Image* image, DxtHandling dxt = DxtHandling::Keep) {
    Bytes copy(file.begin(), file.begin() + length);
    // A length of 0 still gets a one-byte buffer, while the decoder is told 0 and must not touch
    // it.
    std::unique_ptr<uint8_t[]> exact(new uint8_t[length ? length : 1]);
    if (length)
        std::memcpy(exact.get(), copy.data(), length);
    // With the default Keep, compressed blocks come back as stored; Decode turns them into
    // A8R8G8B8 texels.
    return DecodeImage(exact.get(), length, image, dxt);
}

TEST(ImageDecode, TwoDimensionalFilesKeepEveryPixel) {
    // Width and height differ, so swapped axes cannot go unnoticed.
    const uint32_t w = 5, h = 3;
    const Bytes alpha = Pattern(w, h, true), opaque = Pattern(w, h, false);
    struct Case {
        const char* name;
        Bytes file;
        ImageFileType type;
        ImageFormat format;
        // A reference to alpha or opaque above, both of which outlive the table.
        const Bytes& expected;
    } cases[] = {
        {"png with alpha", Png(w, h, alpha, true), ImageFileType::Png, ImageFormat::A8R8G8B8, alpha},
        {"png opaque", Png(w, h, opaque, false), ImageFileType::Png, ImageFormat::X8R8G8B8, opaque},
        {"bmp", Bmp(w, h, opaque), ImageFileType::Bmp, ImageFormat::X8R8G8B8, opaque},
        {"tga 32-bit", Tga32(w, h, alpha), ImageFileType::Tga, ImageFormat::A8R8G8B8, alpha},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageInfo info;
        // The header-only path has to agree with the full decode below on the same file.
        ASSERT_TRUE(ReadImageInfo(c.file.data(), c.file.size(), &info));
        EXPECT_EQ(info.fileType, c.type);
        EXPECT_EQ(info.format, c.format);
        EXPECT_EQ(info.width, w);
        EXPECT_EQ(info.height, h);
        EXPECT_EQ(info.levels, 1u);
        Image image;
        ASSERT_TRUE(DecodeCopy(c.file, c.file.size(), &image));
        EXPECT_EQ(image.info.kind, ImageKind::Texture2D);
        // The comparison covers the whole buffer, fourth byte included, so decoded rows must be
        // top-first, tightly packed and 4 bytes per pixel.
        EXPECT_EQ(image.bytes, c.expected);
    }
}

TEST(ImageDecode, RunLengthTgaIsReadBottomUp) {
    const uint32_t w = 4, h = 3;
    const Bytes source = Pattern(w, h, false);
    const Bytes file = TgaRle24(w, h, source);
    Image image;
    ASSERT_TRUE(DecodeCopy(file, file.size(), &image));
    ASSERT_EQ(image.info.format, ImageFormat::X8R8G8B8);
    // Both sides use the same y, so the decoder must deliver the top row first whatever order the
    // file stores. Only three channels are compared, because a 24-bit file carries no fourth.
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(image.bytes[(y * w + x) * 4 + c], source[y * w * 4 + c]) << x << "," << y;
}

TEST(ImageDecode, DdsLayouts) {
    DdsLayout mips;  // 8 x 4 A8R8G8B8, three levels: 128 + 32 + 8 bytes
    mips.width = 8;
    mips.levels = 3;
    DdsLayout cube = Dxt(ImageFormat::DXT1, 8, 8);
    // The cube bit together with the bits of all six faces; CorruptHeadersAreRefused covers a cube
    // that sets only one face bit.
    cube.caps2 = 0x200 | 0xFC00;
    cube.levels = 2;   // 4 blocks + 1 block per face
    DdsLayout volume;  // 4 x 4 x 4, X8R8G8B8, levels 4x4x4 + 2x2x2 + 1x1x1
    volume.depth = 4;
    volume.levels = 3;
    // Without an alpha mask the same 32-bit layout must be recognised as X8R8G8B8 instead of
    // A8R8G8B8.
    volume.masks[3] = 0;
    volume.pfFlags = 0x40;
    volume.caps2 = 0x200000;
    DdsLayout v8u8;
    v8u8.pfFlags = 0x80000;
    v8u8.bits = 16;
    SetMasks(v8u8, 0xFF, 0xFF00, 0, 0);
    DdsLayout luminanceBump;
    luminanceBump.pfFlags = 0x40000;
    luminanceBump.bits = 16;
    SetMasks(luminanceBump, 0x1F, 0x3E0, 0xFC00, 0);
    DdsLayout q8w8v8u8;  // the fourth channel in the alpha mask, not flagged as alpha
    q8w8v8u8.pfFlags = 0x80000;
    SetMasks(q8w8v8u8, 0xFF, 0xFF00, 0xFF0000, 0xFF000000);
    DdsLayout a2w10v10u10;
    // Here the fourth channel is flagged as alpha, unlike in q8w8v8u8 above, and both spellings
    // must be recognised.
    a2w10v10u10.pfFlags = 0x80000 | 0x1;
    SetMasks(a2w10v10u10, 0x3FF, 0xFFC00, 0x3FF00000, 0xC0000000);
    DdsLayout numbered = Dxt(ImageFormat::CxV8U8, 4, 4);
    DdsLayout r5g6b5;
    r5g6b5.pfFlags = 0x40;
    r5g6b5.bits = 16;
    SetMasks(r5g6b5, 0xF800, 0x7E0, 0x1F, 0);

    struct Case {
        const char* name;
        DdsLayout layout;
        // Bytes of pixel data after the header. The plain one-level cases are 4 x 4, so 16-bit
        // formats need 32 bytes and 32-bit formats 64.
        size_t payload;
        ImageKind kind;
        ImageFormat format;
        uint32_t faces, depth;
        // DDS stores each face with its whole mip chain before the next face. For the cube a face
        // takes 32 + 8 = 40 bytes, so level 1 of face 5 starts at 5 * 40 + 32 = 232.
        size_t lastLevelOffset;  // of the last face's last level
    } cases[] = {
        {"mip chain", mips, 168, ImageKind::Texture2D, ImageFormat::A8R8G8B8, 1, 1, 160},
        {"dxt1 cube", cube, 6 * 40, ImageKind::Cube, ImageFormat::DXT1, 6, 1, 5 * 40 + 32},
        {"volume", volume, 256 + 32 + 4, ImageKind::Volume, ImageFormat::X8R8G8B8, 1, 4, 288},
        {"signed V8U8", v8u8, 32, ImageKind::Texture2D, ImageFormat::V8U8, 1, 1, 0},
        {"signed L6V5U5", luminanceBump, 32, ImageKind::Texture2D, ImageFormat::L6V5U5, 1, 1, 0},
        {"signed Q8W8V8U8", q8w8v8u8, 64, ImageKind::Texture2D, ImageFormat::Q8W8V8U8, 1, 1, 0},
        {"signed A2W10V10U10", a2w10v10u10, 64, ImageKind::Texture2D, ImageFormat::A2W10V10U10, 1, 1, 0},
        {"numbered CxV8U8", numbered, 32, ImageKind::Texture2D, ImageFormat::CxV8U8, 1, 1, 0},
        {"R5G6B5", r5g6b5, 32, ImageKind::Texture2D, ImageFormat::R5G6B5, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes file = Dds(c.layout, c.payload, 7);
        ImageInfo info;
        ASSERT_TRUE(ReadImageInfo(file.data(), file.size(), &info));
        EXPECT_EQ(info.fileType, ImageFileType::Dds);
        EXPECT_EQ(info.kind, c.kind);
        EXPECT_EQ(info.format, c.format);
        EXPECT_EQ(info.levels, c.layout.levels);
        EXPECT_EQ(info.faces, c.faces);
        EXPECT_EQ(info.depth, c.depth);
        Image image;
        ASSERT_TRUE(DecodeCopy(file, file.size(), &image));
        // An ASSERT, because the comparison below walks both ranges by the length of image.bytes
        // alone.
        ASSERT_EQ(image.bytes.size(), c.payload);
        // The pixel data is the tail of the file and must come through unchanged, without
        // reordering or conversion.
        EXPECT_TRUE(std::equal(image.bytes.begin(), image.bytes.end(), file.end() - c.payload));
        EXPECT_EQ(image.LevelOffset(c.faces - 1, c.layout.levels - 1), c.lastLevelOffset);
    }
}

TEST(ImageDecode, DxtSurfaceDecodedToArgb) {
    // A 6 x 2 DXT1 surface is two blocks wide and one high; the texels outside it are dropped.
    Bytes payload = RedBlueDxt1(0);           // all red
    Bytes second = RedBlueDxt1(0x55555555u);  // all blue
    payload.insert(payload.end(), second.begin(), second.end());
    // A payload of 0 yields the header alone; the two hand-made blocks are appended after it.
    const Bytes file = Dds(Dxt(ImageFormat::DXT1, 6, 2), 0);
    Bytes whole = file;
    whole.insert(whole.end(), payload.begin(), payload.end());
    Image image;
    ASSERT_TRUE(DecodeCopy(whole, whole.size(), &image, DxtHandling::Decode));
    EXPECT_EQ(image.info.format, ImageFormat::A8R8G8B8);
    // Rows 2 and 3 of both blocks and the last two columns of the second are gone, which leaves 6
    // x 2 texels of 4 bytes.
    ASSERT_EQ(image.bytes.size(), 6u * 2 * 4);
    uint32_t texel;
    // Texel (3, 1) is in the last column of the first block, and (5, 1) below is in the second
    // block, so the pair checks the step from block to block.
    std::memcpy(&texel, &image.bytes[(1 * 6 + 3) * 4], 4);
    EXPECT_EQ(texel, 0xFFFF0000u);
    std::memcpy(&texel, &image.bytes[(1 * 6 + 5) * 4], 4);
    EXPECT_EQ(texel, 0xFF0000FFu);
}

TEST(DxtBlock, PalettesAndAlpha) {
    uint32_t t[16];
    // Indices are read from the low bits up: 0xE4 is 11 10 01 00, so texels 0 to 3 get 0, 1, 2 and
    // 3. The remaining bits are zero, which is why texel 4 is red again.
    DecodeDxtBlock(ImageFormat::DXT1, RedBlueDxt1(0xE4u).data(), t);  // texels 0..3 use 0, 1, 2, 3
    EXPECT_EQ(t[0], 0xFFFF0000u);
    EXPECT_EQ(t[1], 0xFF0000FFu);
    EXPECT_EQ(t[2], 0xFFAA0055u);  // two thirds red
    // One third red and two thirds blue: 255 / 3 = 85 = 0x55 and 2 * 85 = 170 = 0xAA.
    EXPECT_EQ(t[3], 0xFF5500AAu);
    EXPECT_EQ(t[4], 0xFFFF0000u);

    // First end point not larger: three colours and transparent black.
    Bytes three;
    // Blue (0x001F) comes first and is smaller than red (0xF800); this order alone switches DXT1
    // to its three-colour form.
    Put16(three, 0x001F);
    Put16(three, 0xF800);
    Put32(three, 0xE4u);
    DecodeDxtBlock(ImageFormat::DXT1, three.data(), t);
    // Halfway between the end points: 255 / 2 is rounded down to 127, or 0x7F.
    EXPECT_EQ(t[2], 0xFF7F007Fu);
    EXPECT_EQ(t[3], 0x00000000u);

    // DXT3: explicit four-bit alpha, texel 0 = 0x0, texel 1 = 0xF, texel 2 = 0x8.
    Bytes dxt3 = {0xF0, 0x08, 0, 0, 0, 0, 0, 0};
    Bytes colour = RedBlueDxt1(0);
    dxt3.insert(dxt3.end(), colour.begin(), colour.end());
    DecodeDxtBlock(ImageFormat::DXT3, dxt3.data(), t);
    EXPECT_EQ(t[0], 0x00FF0000u);
    EXPECT_EQ(t[1], 0xFFFF0000u);
    EXPECT_EQ(t[2], 0x88FF0000u);

    // DXT5: eight-step ramp from 255 to 0; texel 0 index 0, texel 1 index 1, texel 2 index 2,
    // texel 3 index 7. And the six-step form with its 0 and 255 entries.
    Bytes dxt5 = {255, 0, 0x88, 0x0E, 0, 0, 0, 0};
    dxt5.insert(dxt5.end(), colour.begin(), colour.end());
    DecodeDxtBlock(ImageFormat::DXT5, dxt5.data(), t);
    EXPECT_EQ(t[0] >> 24, 255u);
    EXPECT_EQ(t[1] >> 24, 0u);
    EXPECT_EQ(t[2] >> 24, 218u);
    EXPECT_EQ(t[3] >> 24, 36u);
    // The first end point is not larger than the second, so indices 6 and 7 stand for fixed 0 and
    // 255. The index bits 0x03F0 split into 0, 6, 7 and 1, and index 1 is the second end point,
    // 200.
    Bytes six = {0, 200, 0xF0, 0x03, 0, 0, 0, 0};  // texel 1 index 6, texel 2 index 7, 3 index 1
    six.insert(six.end(), colour.begin(), colour.end());
    DecodeDxtBlock(ImageFormat::DXT5, six.data(), t);
    EXPECT_EQ(t[1] >> 24, 0u);
    EXPECT_EQ(t[2] >> 24, 255u);
    EXPECT_EQ(t[3] >> 24, 200u);
}

// Every prefix of every valid file is refused, and never read past.
TEST(ImageDecode, EveryTruncationFails) {
    const uint32_t w = 6, h = 5;
    const Bytes alpha = Pattern(w, h, true);
    DdsLayout mips;
    mips.width = mips.height = 8;
    mips.levels = 4;
    DdsLayout cube = Dxt(ImageFormat::DXT5, 4, 4);
    // Six faces of one 16-byte DXT5 block each; the volume below likewise has two slices of one
    // DXT3 block.
    cube.caps2 = 0x200 | 0xFC00;
    DdsLayout volume = Dxt(ImageFormat::DXT3, 4, 4);
    volume.depth = 2;
    volume.caps2 = 0x200000;
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"png", Png(w, h, alpha, true)},
        {"bmp", Bmp(w, h, alpha)},
        {"tga", Tga32(w, h, alpha)},
        {"tga rle", TgaRle24(w, h, alpha)},
        {"dds mips", Dds(mips, 256 + 64 + 16 + 4)},
        {"dds cube", Dds(cube, 6 * 16)},
        {"dds volume", Dds(volume, 2 * 16)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Image image;
        // The whole file must decode first; otherwise the refusals below could come from a bad
        // test file and not from the cut.
        ASSERT_TRUE(DecodeCopy(c.file, c.file.size(), &image));
        // Starts at 0, so the empty file is tried too. The 12 bytes exempted for PNG are the
        // closing chunk's length, type and check sum, 4 bytes each.
        for (size_t length = 0; length < c.file.size(); ++length) {
            // A PNG's closing chunk carries no pixels; only cuts inside the pixel data must fail.
            if (std::string(c.name) == "png" && length >= c.file.size() - 12)
                continue;
            EXPECT_FALSE(DecodeCopy(c.file, length, &image)) << "length " << length;
        }
    }
}

TEST(ImageDecode, CorruptHeadersAreRefused) {
    const Bytes pattern = Pattern(4, 4, true);
    // Takes the file by value, so bmp, tga and png stay intact for the next row. It overwrites
    // bytes in place and never grows the file, so at plus the patch must fit inside it.
    const auto patched = [](Bytes b, size_t at, std::initializer_list<uint8_t> with) {
        std::copy(with.begin(), with.end(), b.begin() + at);
        return b;
    };
    DdsLayout claimsMore;  // 4 x 4 A8R8G8B8 announced with a 64 x 64 size
    claimsMore.width = claimsMore.height = 64;
    DdsLayout tooManyLevels;
    // The payload in the table is large enough for a fourth level, so the level count itself must
    // cause the refusal and not a short file.
    tooManyLevels.levels = 4;  // a 4 x 4 chain has three
    DdsLayout zeroWidth;
    zeroWidth.width = 0;
    DdsLayout huge;
    // One row of 0x40000000 texels takes 2^32 bytes, which wraps to 0 in 32 bits. Size arithmetic
    // that narrow would find that the file holds enough.
    huge.width = huge.height = 0x40000000;
    DdsLayout unknownFourCC = Dxt(ImageFormat::DXT1, 4, 4);
    unknownFourCC.fourCC = 0x30315844;  // "DX10"
    DdsLayout partialCube;
    // Only one face bit is set although the payload has room for six faces, so the flags have to
    // be checked and not just the size.
    partialCube.caps2 = 0x200 | 0x400;
    DdsLayout volumeNoDepth;
    volumeNoDepth.caps2 = 0x200000;
    DdsLayout oddMasks;
    oddMasks.masks[0] = 0xF0F0F0;
    const Bytes bmp = Bmp(4, 4, pattern), tga = Tga32(4, 4, pattern);
    const Bytes png = Png(4, 4, pattern, true);

    // The patches hit single header fields. BMP keeps its pixel offset at 10, width at 18, height
    // at 22, bit depth at 28 and compression at 30, all little-endian, so FC FF FF FF at 18 is a
    // width of -4. PNG byte 16 is the top byte of the big-endian width.
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"dds claims more than it holds", Dds(claimsMore, 64)},
        {"dds more levels than the size allows", Dds(tooManyLevels, 64 + 16 + 4 + 4)},
        {"dds zero width", Dds(zeroWidth, 64)},
        {"dds huge size", Dds(huge, 64)},
        {"dds unknown four-character code", Dds(unknownFourCC, 64)},
        {"dds cube missing faces", Dds(partialCube, 6 * 64)},
        {"dds volume without depth", Dds(volumeNoDepth, 64)},
        {"dds unknown masks", Dds(oddMasks, 64)},
        {"dds bad header size", patched(Dds(DdsLayout{}, 64), 4, {100})},
        {"bmp pixel offset past the end", patched(bmp, 10, {0xFF, 0xFF, 0, 0})},
        {"bmp negative width", patched(bmp, 18, {0xFC, 0xFF, 0xFF, 0xFF})},
        {"bmp huge height", patched(bmp, 22, {0, 0, 0, 0x10})},
        {"bmp run-length", patched(bmp, 30, {1})},
        {"bmp bit depth 7", patched(bmp, 28, {7})},
        {"tga unknown type", patched(tga, 2, {5})},
        {"tga zero width", patched(tga, 12, {0, 0})},
        {"tga colour map past the end", patched(tga, 1, {1, 1, 0, 0, 0xFF, 0xFF, 32})},
        {"png damaged header", patched(png, 16, {0xFF})},
        {"png damaged pixels", patched(png, png.size() - 20, {0x13, 0x37, 0x13, 0x37})},
        {"not an image", Bytes(64, 0x5A)},
        {"empty", Bytes{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Image image;
        EXPECT_FALSE(DecodeCopy(c.file, c.file.size(), &image));
    }
}

// The check sum of a PNG chunk over its type and data.
uint32_t PngCrc(const uint8_t* bytes, size_t size) {
    // The register starts as all ones and is inverted at the end, as PNG prescribes. The caller
    // passes type and data but not the chunk's length field.
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= bytes[i];
        // Subtracting the low bit from 0 gives all ones when it is set and 0 otherwise, so the
        // polynomial is mixed in without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

long PeakResidentKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports this in kilobytes. It is a high-water mark that never falls, so a difference
    // of two readings shows only growth beyond the earlier peak.
    return usage.ru_maxrss;
}

// A header may announce 16384 x 16384 in a file of a few dozen bytes: deflate cannot pack that
// image so small, so the decoder refuses the file without allocating the image's gigabyte; a
// large image that packs tightly, as one colour does, still decodes.
TEST(ImageDecode, PngTooSmallForItsSizeCostsNoMemory) {
    Bytes huge = Png(1, 1, Pattern(1, 1, true), true);
    // The 8-byte signature and the 4-byte chunk length come first. Width therefore starts at 16
    // and height at 20.
    const size_t ihdr = 12;  // chunk type, then width and height big-endian
    for (size_t at : {ihdr + 4, ihdr + 8}) {
        huge[at] = 0;
        huge[at + 1] = 0;
        // The bytes 00 00 40 00 read big-endian as 0x4000, which is 16384.
        huge[at + 2] = 0x40;
        huge[at + 3] = 0;
    }
    // Covers the 4 type bytes and 13 data bytes, and is stored big-endian right after them at
    // offset 29. With the old check sum the file would be refused as damaged, and the size check
    // would never be reached.
    const uint32_t crc = PngCrc(&huge[ihdr], 4 + 13);
    for (int i = 0; i < 4; ++i)
        huge[ihdr + 17 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    ImageInfo info;
    // The header alone is valid and must still be readable; only decoding the pixels is refused.
    ASSERT_TRUE(ReadImageInfo(huge.data(), huge.size(), &info));
    ASSERT_EQ(info.width, 16384u);

    const long before = PeakResidentKb();
    Image image;
    EXPECT_FALSE(DecodeImage(huge.data(), huge.size(), &image));
    // The limit is 64 MB, far below the 16384 * 16384 * 4 bytes, or 1 GB, that the full image
    // would take.
    EXPECT_LT(PeakResidentKb() - before, 64 * 1024) << "kilobytes taken by the refused file";

    const uint32_t side = 1024;
    const Bytes plain(size_t(side) * side * 4, 0x80);
    const Bytes packed = Png(side, side, plain, true);
    // Makes sure the file really is over a hundred times smaller than its 4 MB image, so the
    // decode below shows that the size check does not turn away tightly packed files.
    ASSERT_LT(packed.size() * 100, plain.size());
    ASSERT_TRUE(DecodeImage(packed.data(), packed.size(), &image));
    EXPECT_EQ(image.bytes, plain);
}

TEST(ImageEncode, JpegIsCloseToTheSource) {
    const uint32_t w = 64, h = 48;
    Bytes smooth(size_t(w) * h * 4);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            uint8_t* p = &smooth[(y * w + x) * 4];
            // The ramps peak at 252, 235 and 200 and never wrap, so the picture has no hard edges
            // that JPEG would blur.
            p[0] = uint8_t(x * 4);
            p[1] = uint8_t(y * 5);
            p[2] = uint8_t(200 - x * 2);
            p[3] = 0;  // alpha is dropped
        }
    Bytes jpeg;
    ASSERT_TRUE(EncodeJpeg(smooth.data(), w, h, size_t(w) * 4, 95, &jpeg));
    uint32_t dw = 0, dh = 0;
    Bytes back;
    ASSERT_TRUE(DecodeJpeg(jpeg, &dw, &dh, &back));
    ASSERT_EQ(dw, w);
    ASSERT_EQ(dh, h);
    int worst = 0;
    // Skips every fourth byte, which is filler in the decoded rows, and keeps the largest error of
    // any colour channel.
    for (size_t i = 0; i < back.size(); ++i)
        if (i % 4 != 3)
            worst = std::max(worst, std::abs(int(back[i]) - int(smooth[i])));
    EXPECT_LE(worst, 8);
}

TEST(ImageEncode, BadArgumentsAreRefused) {
    const Bytes p = Pattern(4, 4, false);
    Bytes out;
    // Each call spoils one argument and leaves the others usable: no pixels, zero width, a pitch
    // of 8 where a row needs 16, and zero height.
    EXPECT_FALSE(EncodeJpeg(nullptr, 4, 4, 16, 90, &out));
    EXPECT_FALSE(EncodeJpeg(p.data(), 0, 4, 16, 90, &out));
    EXPECT_FALSE(EncodePng(p.data(), 4, 4, 8, true, &out));  // pitch shorter than a row
    EXPECT_FALSE(EncodeBmp(p.data(), 4, 0, 16, &out));
}

}  // namespace
