// Facts about the pixel layouts, and the level arithmetic of the decoded image record.

#include "platform/d3d9/ImageCodec.h"

#include <algorithm>

// Answers how many bytes a format takes per pixel or per block, and builds from that the size and
// position of each mip level in an image's single byte array. Exactly one of the two unit sizes is
// nonzero for a known format, and ImageSurfaceBytes uses that to choose between block and pixel
// arithmetic. The Image methods rest on it: faces follow one another, each holding its levels from
// largest to smallest, and each level its depth slices. Readers and decoders must share this
// order, since offsets are computed from info and not stored.
uint32_t ImageFormatBytesPerPixel(ImageFormat format) {
    switch (format) {
        case ImageFormat::A8:
        case ImageFormat::L8:
            return 1;
        case ImageFormat::R5G6B5:
        case ImageFormat::X1R5G5B5:
        case ImageFormat::A1R5G5B5:
        case ImageFormat::A4R4G4B4:
        case ImageFormat::X4R4G4B4:
        case ImageFormat::A8L8:
        case ImageFormat::V8U8:
        case ImageFormat::L6V5U5:
        case ImageFormat::L16:
        case ImageFormat::R16F:
        case ImageFormat::CxV8U8:
            return 2;
        case ImageFormat::R8G8B8:
            return 3;
        case ImageFormat::A8R8G8B8:
        case ImageFormat::X8R8G8B8:
        case ImageFormat::A2B10G10R10:
        case ImageFormat::A8B8G8R8:
        case ImageFormat::X8B8G8R8:
        case ImageFormat::G16R16:
        case ImageFormat::A2R10G10B10:
        case ImageFormat::X8L8V8U8:
        case ImageFormat::Q8W8V8U8:
        case ImageFormat::V16U16:
        case ImageFormat::A2W10V10U10:
        case ImageFormat::G16R16F:
        case ImageFormat::R32F:
            return 4;
        case ImageFormat::A16B16G16R16:
        case ImageFormat::Q16W16V16U16:
        case ImageFormat::A16B16G16R16F:
        case ImageFormat::G32R32F:
            return 8;
        case ImageFormat::A32B32G32R32F:
            return 16;
        // Block formats have no whole number of bytes per pixel to report, so callers must test
        // for blocks before using this result.
        case ImageFormat::Unknown:
        case ImageFormat::DXT1:
        case ImageFormat::DXT3:
        case ImageFormat::DXT5:
            return 0;
    }
    // Reached only by a value that is none of the enumerators listed above.
    return 0;
}

uint32_t ImageFormatBlockBytes(ImageFormat format) {
    switch (format) {
        case ImageFormat::DXT1:
            return 8;
        case ImageFormat::DXT3:
        case ImageFormat::DXT5:
            return 16;
        default:
            return 0;
    }
}

bool ImageFormatIsCompressed(ImageFormat format) { return ImageFormatBlockBytes(format) != 0; }

// DXT1 counts because its blocks may use the transparent palette entry, whether or not a given
// image does. Signed formats with a fourth channel, such as Q8W8V8U8, answer false.
bool ImageFormatHasAlpha(ImageFormat format) {
    switch (format) {
        case ImageFormat::A8R8G8B8:
        case ImageFormat::A1R5G5B5:
        case ImageFormat::A4R4G4B4:
        case ImageFormat::A8:
        case ImageFormat::A2B10G10R10:
        case ImageFormat::A8B8G8R8:
        case ImageFormat::A2R10G10B10:
        case ImageFormat::A16B16G16R16:
        case ImageFormat::A8L8:
        case ImageFormat::A16B16G16R16F:
        case ImageFormat::A32B32G32R32F:
        case ImageFormat::DXT1:
        case ImageFormat::DXT3:
        case ImageFormat::DXT5:
            return true;
        default:
            return false;
    }
}

// Partial blocks are stored whole: a 5x5 DXT1 surface takes 2 * 2 blocks of 8 bytes, 32 in all.
// Widening before the arithmetic keeps large dimensions from wrapping in 32 bits. Unknown gives 0.
uint64_t ImageSurfaceBytes(ImageFormat format, uint32_t width, uint32_t height) {
    if (const uint32_t block = ImageFormatBlockBytes(format)) {
        const uint64_t bw = std::max<uint64_t>(1, (uint64_t(width) + 3) / 4);
        const uint64_t bh = std::max<uint64_t>(1, (uint64_t(height) + 3) / 4);
        return bw * bh * block;
    }
    return uint64_t(width) * height * ImageFormatBytesPerPixel(format);
}

// Halves with rounding down and stops at 1: width 10 gives 10, 5, 2, 1, 1. The level must be below
// 32 for the shift to be defined.
uint32_t Image::LevelWidth(uint32_t level) const { return std::max<uint32_t>(1, info.width >> level); }

uint32_t Image::LevelHeight(uint32_t level) const { return std::max<uint32_t>(1, info.height >> level); }

uint32_t Image::LevelDepth(uint32_t level) const { return std::max<uint32_t>(1, info.depth >> level); }

// For block formats this is the distance between rows of blocks, not rows of texels: width 10 in
// DXT5 gives 3 * 16 = 48.
size_t Image::LevelPitch(uint32_t level) const {
    if (const uint32_t block = ImageFormatBlockBytes(info.format))
        return std::max<size_t>(1, (LevelWidth(level) + 3) / 4) * block;
    return size_t(LevelWidth(level)) * ImageFormatBytesPerPixel(info.format);
}

size_t Image::LevelSize(uint32_t level) const {
    return size_t(ImageSurfaceBytes(info.format, LevelWidth(level), LevelHeight(level))) * LevelDepth(level);
}

// One face with its whole mip chain. A 4x4 A8R8G8B8 image with three levels takes 64 + 16 + 4 = 84
// bytes.
size_t Image::FaceSize() const {
    size_t total = 0;
    for (uint32_t level = 0; level < info.levels; ++level)
        total += LevelSize(level);
    return total;
}

// In that 4x4 example, face 1 at level 2 starts at 84 + 64 + 16 = 164. Neither argument is checked
// against info.
size_t Image::LevelOffset(uint32_t face, uint32_t level) const {
    size_t offset = FaceSize() * face;
    for (uint32_t l = 0; l < level; ++l)
        offset += LevelSize(l);
    return offset;
}
