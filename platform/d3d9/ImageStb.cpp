// BMP and TGA reading through stb_image. stb_image pads a short file with zeros instead of failing,
// so each file's layout is first checked here against the bytes that are there.

#include "platform/d3d9/ImageCodecReaders.h"

#include <cstdlib>
#include <cstring>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
// Makes stb_image refuse larger dimensions itself. It has to be defined before the include, where
// the implementation is compiled.
#define STBI_MAX_DIMENSIONS 16384
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace {

// Checks that a BMP or TGA file really contains the pixels its header announces, then lets
// stb_image decode it and reorders the result to B, G, R, A. Both public functions go through
// Info, which runs the layout check for the type before any stb_image call and fills in the
// image's description. DecodeStb then loads the pixels and compares their dimensions with that
// description. The layout checks read little-endian fields byte by byte, so alignment does not
// matter, and do their size sums in 64 bits.
uint32_t Le16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }

uint32_t Le32(const uint8_t* p) { return Le16(p) | Le16(p + 2) << 16; }

// An uncompressed BMP whose rows all lie inside the file.
bool BmpLayoutFits(const uint8_t* data, size_t size) {
    // The 14-byte file header plus the smallest info header, 12 bytes, which covers each field
    // read before the header size is known to fit.
    if (size < 14 + 12 || data[0] != 'B' || data[1] != 'M')
        return false;
    const uint64_t pixelsAt = Le32(data + 10);
    const uint32_t headerSize = Le32(data + 14);
    // Widened first, so a header size near the 32-bit limit cannot wrap around and pass.
    if (headerSize < 12 || 14 + uint64_t(headerSize) > size)
        return false;
    uint64_t width, height;
    uint32_t bits, compression = 0;
    if (headerSize == 12) {
        width = Le16(data + 18);
        height = Le16(data + 20);
        bits = Le16(data + 24);
    } else {
        // The fields below reach byte 33, which a 40-byte header after the first 14 bytes is sure
        // to cover.
        if (headerSize < 40)
            return false;
        const int32_t w = int32_t(Le32(data + 18)), h = int32_t(Le32(data + 22));
        // A negative height is accepted as a top-down image: -480 becomes 480 rows.
        if (w <= 0 || h == 0 || h == INT32_MIN)
            return false;
        width = uint64_t(w);
        height = uint64_t(h < 0 ? -int64_t(h) : h);
        bits = Le16(data + 28);
        compression = Le32(data + 30);
    }
    // 0 plain, 3 bit fields; the run-length forms are not read.
    if (compression != 0 && compression != 3)
        return false;
    if (width == 0 || height == 0 || width > kImageMaxDimension || height > kImageMaxDimension)
        return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return false;
    // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, rounded up to 16 bytes.
    const uint64_t rowBytes = (width * bits + 31) / 32 * 4;
    // The pixels may start right after the headers but not inside them, and the last row must end
    // within the file.
    return pixelsAt >= 14 + uint64_t(headerSize) && pixelsAt + rowBytes * height <= size;
}

// A TGA whose colour map and pixels, or run-length packets, all lie inside the file.
bool TgaLayoutFits(const uint8_t* data, size_t size) {
    if (size < 18)
        return false;
    const uint32_t idLength = data[0], mapType = data[1], type = data[2];
    const uint32_t mapLength = Le16(data + 5), mapBits = data[7];
    const uint64_t width = Le16(data + 12), height = Le16(data + 14);
    const uint32_t bits = data[16];
    if (mapType > 1 || width == 0 || height == 0)
        return false;
    // Bit 3 marks run-length packing. Clearing it folds types 9, 10 and 11 onto 1 (colour-mapped),
    // 2 (true colour) and 3 (grey).
    const uint32_t baseType = type & ~8u;
    if (baseType < 1 || baseType > 3)
        return false;
    if (baseType == 1 && (mapType != 1 || mapLength == 0))
        return false;
    if (bits != 8 && bits != 15 && bits != 16 && bits != 24 && bits != 32)
        return false;
    // The id field and the colour map precede the pixels. A map is skipped even when the type does
    // not use it, and its entries take whole bytes, so 15 bits count as 2.
    uint64_t at = 18 + uint64_t(idLength);
    if (mapType == 1)
        at += uint64_t(mapLength) * ((mapBits + 7) / 8);
    if (at > size)
        return false;
    const uint64_t pixelBytes = (bits + 7) / 8;
    const uint64_t pixels = width * height;
    if (!(type & 8))
        return at + pixels * pixelBytes <= size;
    // Walks the packets without unpacking them. Each covers at least one pixel, so the loop ends,
    // and the last may run past the pixel count.
    for (uint64_t done = 0; done < pixels;) {
        if (at >= size)
            return false;
        const uint8_t packet = data[at++];
        // 0x83 stands for 4 pixels and stores one; 0x03 also stands for 4 but stores all of them.
        const uint64_t count = (packet & 0x7F) + 1u;
        at += (packet & 0x80) ? pixelBytes : pixelBytes * count;
        if (at > size)
            return false;
        done += count;
    }
    return true;
}

bool LayoutFits(const uint8_t* data, size_t size, ImageFileType type) {
    return type == ImageFileType::Bmp ? BmpLayoutFits(data, size) : TgaLayoutFits(data, size);
}

// stb_image takes the length as an int, so larger sizes are refused before the casts here and in
// DecodeStb.
bool Info(const uint8_t* data, size_t size, ImageFileType type, ImageInfo* info) {
    if (size > 0x7FFFFFFF || !LayoutFits(data, size, type))
        return false;
    int w = 0, h = 0, comp = 0;
    if (!stbi_info_from_memory(data, int(size), &w, &h, &comp) || w <= 0 || h <= 0)
        return false;
    info->fileType = type;
    info->kind = ImageKind::Texture2D;
    info->width = uint32_t(w);
    info->height = uint32_t(h);
    info->depth = info->faces = info->levels = 1;
    // Two channels are grey with alpha, four are colour with alpha; one or three have no alpha.
    info->format = (comp == 2 || comp == 4) ? ImageFormat::A8R8G8B8 : ImageFormat::X8R8G8B8;
    return true;
}

}  // namespace

bool ReadStbInfo(const uint8_t* data, size_t size, ImageFileType type, ImageInfo* info) {
    ImageInfo out;
    if (!Info(data, size, type, &out))
        return false;
    *info = out;
    return true;
}

bool DecodeStb(const uint8_t* data, size_t size, ImageFileType type, Image* image) {
    Image out;
    if (!Info(data, size, type, &out.info))
        return false;
    int w = 0, h = 0, comp = 0;
    // Asks for four channels whatever the file holds. The buffer belongs to stb_image and must be
    // freed on each path from here on.
    stbi_uc* rgba = stbi_load_from_memory(data, int(size), &w, &h, &comp, 4);
    if (!rgba)
        return false;
    if (uint32_t(w) != out.info.width || uint32_t(h) != out.info.height) {
        stbi_image_free(rgba);
        return false;
    }
    const size_t count = size_t(w) * size_t(h);
    out.bytes.resize(count * 4);
    const bool opaque = out.info.format == ImageFormat::X8R8G8B8;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* s = rgba + i * 4;
        uint8_t* d = &out.bytes[i * 4];
        d[0] = s[2];
        d[1] = s[1];
        d[2] = s[0];
        // Without alpha in the file, the unused byte is set to 0xFF so that the pixel also reads
        // as opaque.
        d[3] = opaque ? 0xFF : s[3];
    }
    stbi_image_free(rgba);
    *image = std::move(out);
    return true;
}
