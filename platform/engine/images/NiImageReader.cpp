/*
 * Turns an image file into pixel data the engine can hold. ReadFile loads the rest of the file
 * into memory and passes it to ReadMemory, which checks the container kind, has the codec decode
 * it and hands the result to PixelDataFromImage. That function picks the nearest engine format,
 * then copies the bytes whole where the layouts agree or converts texel by texel where they do
 * not. A failure at any stage gives null, and a partly built result is deleted first. The caller
 * owns the returned object.
 */
#include "platform/engine/images/NiImageReader.h"

#include "platform/d3d9/ImageCodec.h"
#include "platform/engine/files/NiFile.h"

#include <strings.h>
#include <cstring>
#include <vector>

namespace {

struct Rgba {
    uint8_t r, g, b, a;
};

// Scales a channel of the given bit count to 0..255, rounding to nearest by adding half the
// divisor. For 5 bits, 31 gives (7905 + 15) / 31 = 255 and 16 gives (4080 + 15) / 31 = 132, so
// full intensity stays full.
uint8_t Expand(uint32_t value, unsigned int bits) {
    return static_cast<uint8_t>(bits >= 8 ? value : (value * 255 + ((1u << bits) - 1) / 2) / ((1u << bits) - 1));
}

// The pixel-data format a decoded layout is kept in: the same bytes where the engine has the
// layout, otherwise the nearest RGB24 or RGBA32.
bool TargetFormat(ImageFormat format, NiPixelFormat* target) {
    switch (format) {
        case ImageFormat::A8R8G8B8:
        case ImageFormat::A8B8G8R8:
        case ImageFormat::A1R5G5B5:
        // Alpha-only texels need RGBA32 because DecodeTexel gives them white as their colour.
        case ImageFormat::A8:
        case ImageFormat::A8L8:
            *target = NiPixelFormat::RGBA32;
            return true;
        case ImageFormat::X8R8G8B8:
        case ImageFormat::X8B8G8R8:
        case ImageFormat::R8G8B8:
        case ImageFormat::R5G6B5:
        case ImageFormat::X1R5G5B5:
        case ImageFormat::L8:
            *target = NiPixelFormat::RGB24;
            return true;
        case ImageFormat::A4R4G4B4:
        case ImageFormat::X4R4G4B4:
            *target = NiPixelFormat::RGBA16;
            return true;
        case ImageFormat::DXT1:
            *target = NiPixelFormat::DXT1;
            return true;
        case ImageFormat::DXT3:
            *target = NiPixelFormat::DXT3;
            return true;
        case ImageFormat::DXT5:
            *target = NiPixelFormat::DXT5;
            return true;
        // A layout without an engine counterpart makes the whole read fail; target is left
        // untouched.
        default:
            return false;
    }
}

// One texel of a decoded layout; bytes holds ImageFormatBytesPerPixel(format) bytes.
Rgba DecodeTexel(ImageFormat format, const uint8_t* p) {
    const uint32_t w16 = uint32_t(p[0]) | uint32_t(p[1]) << 8;
    switch (format) {
        case ImageFormat::A8R8G8B8:
            return {p[2], p[1], p[0], p[3]};
        case ImageFormat::X8R8G8B8:
        case ImageFormat::R8G8B8:
            return {p[2], p[1], p[0], 255};
        case ImageFormat::A8B8G8R8:
            return {p[0], p[1], p[2], p[3]};
        case ImageFormat::X8B8G8R8:
            return {p[0], p[1], p[2], 255};
        case ImageFormat::R5G6B5:
            return {Expand(w16 >> 11, 5), Expand((w16 >> 5) & 63, 6), Expand(w16 & 31, 5), 255};
        case ImageFormat::X1R5G5B5:
        case ImageFormat::A1R5G5B5:
            // The top bit is alpha in A1R5G5B5, giving 0 or 255 and nothing between; in X1R5G5B5
            // it carries no meaning, so the texel is opaque.
            return {Expand((w16 >> 10) & 31, 5), Expand((w16 >> 5) & 31, 5), Expand(w16 & 31, 5),
                    static_cast<uint8_t>(format == ImageFormat::X1R5G5B5 || (w16 & 0x8000) ? 255 : 0)};
        case ImageFormat::L8:
            return {p[0], p[0], p[0], 255};
        case ImageFormat::A8:
            return {255, 255, 255, p[0]};
        case ImageFormat::A8L8:
            return {p[0], p[0], p[0], p[1]};
        default:
            return {0, 0, 0, 255};
    }
}

// Writes 8-bit channels, so it suits RGB24 and RGBA32 targets alone; the 16-bit layouts are
// handled in PixelDataFromImage without coming here. For RGB24 the fourth byte must stay
// unwritten, since it belongs to the next texel.
void EncodeTexel(const NiPixelFormat& format, const Rgba& c, uint8_t* out) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    if (format.GetBytesPerPixel() == 4)
        out[3] = c.a;
}

NiPixelData* PixelDataFromImage(const Image& image) {
    const ImageInfo& info = image.info;
    if (info.kind == ImageKind::Volume || info.depth != 1)
        return nullptr;
    NiPixelFormat target;
    if (!TargetFormat(info.format, &target))
        return nullptr;
    NiPixelData* data = NiPixelData::Create(info.width, info.height, target, info.levels, info.faces);
    if (!data)
        return nullptr;
    // Create clamps the level count to the full chain, so a 4 x 4 image claiming 5 levels would
    // get 3. Such a mismatch, or a byte count that differs from the image's own layout, is refused
    // before any copying.
    if (data->GetNumMipmapLevels() != info.levels || image.bytes.size() != info.faces * image.FaceSize()) {
        delete data;
        return nullptr;
    }

    // These layouts already have the target's byte order: A8B8G8R8 is stored R, G, B, A like
    // RGBA32, and A4R4G4B4 has the masks of RGBA16.
    const bool sameBytes =
        target.IsCompressed() || info.format == ImageFormat::A8B8G8R8 || info.format == ImageFormat::A4R4G4B4;
    if (sameBytes) {
        if (data->GetTotalSizeInBytes() != image.bytes.size()) {
            delete data;
            return nullptr;
        }
        std::memcpy(data->GetPixels(), image.bytes.data(), image.bytes.size());
        return data;
    }

    const unsigned int sourceStride = ImageFormatBytesPerPixel(info.format);
    const unsigned int targetStride = target.GetBytesPerPixel();
    for (unsigned int face = 0; face < info.faces; ++face) {
        for (unsigned int level = 0; level < info.levels; ++level) {
            const uint8_t* src = image.bytes.data() + image.LevelOffset(face, level);
            uint8_t* dst = data->GetPixels(level, face);
            // The loop treats a level as one run of texels, which works because rows carry no
            // padding.
            const size_t texels = size_t(data->GetWidth(level)) * data->GetHeight(level);
            for (size_t i = 0; i < texels; ++i) {
                if (info.format == ImageFormat::X4R4G4B4) {
                    dst[2 * i] = src[2 * i];
                    // The unused nibble is the high half of the second byte, where RGBA16 keeps
                    // alpha; setting it makes the texel opaque, so 0x0A becomes 0xFA.
                    dst[2 * i + 1] = static_cast<uint8_t>(src[2 * i + 1] | 0xF0);
                } else {
                    EncodeTexel(target, DecodeTexel(info.format, src + i * sourceStride), dst + i * targetStride);
                }
            }
        }
    }
    return data;
}

}  // namespace

bool NiCodecImageReader::CanReadFile(const char* extension) const {
    return extension && strcasecmp(extension, m_pcExtension) == 0;
}

NiPixelData* NiCodecImageReader::ReadFile(NiFile& file) const {
    if (!file)
        return nullptr;
    const unsigned int size = file.GetFileSize();
    const unsigned int position = file.GetPosition();
    // Testing size against position first keeps the unsigned subtraction from wrapping. An empty
    // remainder is refused too.
    if (size <= position || size - position > MAX_FILE_BYTES)
        return nullptr;
    std::vector<uint8_t> bytes(size - position);
    if (file.Read(bytes.data(), static_cast<unsigned int>(bytes.size())) != bytes.size())
        return nullptr;
    return ReadMemory(bytes.data(), bytes.size());
}

NiPixelData* NiCodecImageReader::ReadMemory(const void* bytes, size_t size) const {
    ImageInfo info;
    // The container is recognised from its contents, so a file of another kind under this reader's
    // extension is refused before the costlier decode.
    if (!ReadImageInfo(bytes, size, &info) || static_cast<unsigned int>(info.fileType) != m_uiFileType)
        return nullptr;
    Image image;
    // Keep leaves DXT blocks compressed, which the block copy in PixelDataFromImage relies on.
    if (!DecodeImage(bytes, size, &image, DxtHandling::Keep))
        return nullptr;
    return PixelDataFromImage(image);
}
