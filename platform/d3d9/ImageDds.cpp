// The DDS reader: uncompressed and DXT formats, mip chains, cube maps and volumes. Every size is
// computed in 64 bits from dimensions already bounded, and the whole payload must be present.

#include "platform/d3d9/ImageCodecReaders.h"

namespace {

constexpr uint32_t kMagic = 0x20534444;  // "DDS "
constexpr size_t kHeaderBytes = 4 + 124;

constexpr uint32_t kFlagMipCount = 0x20000;
constexpr uint32_t kFlagDepth = 0x800000;

constexpr uint32_t kPfAlphaPixels = 0x1;
constexpr uint32_t kPfAlpha = 0x2;
constexpr uint32_t kPfFourCC = 0x4;
constexpr uint32_t kPfRgb = 0x40;
constexpr uint32_t kPfLuminance = 0x20000;
constexpr uint32_t kPfBumpLuminance = 0x40000;
constexpr uint32_t kPfBumpDuDv = 0x80000;

constexpr uint32_t kCaps2Cube = 0x200;
constexpr uint32_t kCaps2AllFaces = 0xFC00;
constexpr uint32_t kCaps2Volume = 0x200000;

uint32_t Word(const uint8_t* p, size_t index) {
    const uint8_t* w = p + 4 * index;
    return uint32_t(w[0]) | uint32_t(w[1]) << 8 | uint32_t(w[2]) << 16 | uint32_t(w[3]) << 24;
}

struct PixelMasks {
    uint32_t flags, fourCC, bits, r, g, b, a;
};

struct MaskEntry {
    uint32_t flags;  // the kind bits that must be present (RGB, luminance, alpha, bump)
    uint32_t bits, r, g, b, a;
    ImageFormat format;
};

// Formats described by bit masks. An entry with a zero alpha mask also matches files that set no
// alpha mask; alpha entries need the alpha-pixels flag.
constexpr MaskEntry kMaskFormats[] = {
    {kPfRgb, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, ImageFormat::A8R8G8B8},
    {kPfRgb, 32, 0xFF0000, 0xFF00, 0xFF, 0, ImageFormat::X8R8G8B8},
    {kPfRgb, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000, ImageFormat::A8B8G8R8},
    {kPfRgb, 32, 0xFF, 0xFF00, 0xFF0000, 0, ImageFormat::X8B8G8R8},
    {kPfRgb, 32, 0x3FF, 0xFFC00, 0x3FF00000, 0xC0000000, ImageFormat::A2B10G10R10},
    {kPfRgb, 32, 0x3FF00000, 0xFFC00, 0x3FF, 0xC0000000, ImageFormat::A2R10G10B10},
    {kPfRgb, 32, 0xFFFF, 0xFFFF0000, 0, 0, ImageFormat::G16R16},
    {kPfRgb, 24, 0xFF0000, 0xFF00, 0xFF, 0, ImageFormat::R8G8B8},
    {kPfRgb, 16, 0xF800, 0x7E0, 0x1F, 0, ImageFormat::R5G6B5},
    {kPfRgb, 16, 0x7C00, 0x3E0, 0x1F, 0x8000, ImageFormat::A1R5G5B5},
    {kPfRgb, 16, 0x7C00, 0x3E0, 0x1F, 0, ImageFormat::X1R5G5B5},
    {kPfRgb, 16, 0xF00, 0xF0, 0xF, 0xF000, ImageFormat::A4R4G4B4},
    {kPfRgb, 16, 0xF00, 0xF0, 0xF, 0, ImageFormat::X4R4G4B4},
    {kPfLuminance, 8, 0xFF, 0, 0, 0, ImageFormat::L8},
    {kPfLuminance, 16, 0xFF, 0, 0, 0xFF00, ImageFormat::A8L8},
    {kPfLuminance, 16, 0xFFFF, 0, 0, 0, ImageFormat::L16},
    {kPfAlpha, 8, 0, 0, 0, 0xFF, ImageFormat::A8},
    {kPfBumpDuDv, 16, 0xFF, 0xFF00, 0, 0, ImageFormat::V8U8},
    {kPfBumpDuDv, 32, 0xFFFF, 0xFFFF0000, 0, 0, ImageFormat::V16U16},
    {kPfBumpDuDv, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000, ImageFormat::Q8W8V8U8},
    {kPfBumpDuDv, 32, 0x3FF, 0xFFC00, 0x3FF00000, 0xC0000000, ImageFormat::A2W10V10U10},
    {kPfBumpLuminance, 16, 0x1F, 0x3E0, 0xFC00, 0, ImageFormat::L6V5U5},
    {kPfBumpLuminance, 32, 0xFF, 0xFF00, 0xFF0000, 0, ImageFormat::X8L8V8U8},
};

// Formats that have no masks are written with their format number in the four-character code.
constexpr ImageFormat kNumberedFormats[] = {
    ImageFormat::A16B16G16R16,  ImageFormat::Q16W16V16U16, ImageFormat::R16F,        ImageFormat::G16R16F,
    ImageFormat::A16B16G16R16F, ImageFormat::R32F,         ImageFormat::G32R32F,     ImageFormat::A32B32G32R32F,
    ImageFormat::CxV8U8,        ImageFormat::V8U8,         ImageFormat::L6V5U5,      ImageFormat::X8L8V8U8,
    ImageFormat::Q8W8V8U8,      ImageFormat::V16U16,       ImageFormat::A2W10V10U10,
};

ImageFormat FormatOf(const PixelMasks& pf) {
    if (pf.flags & kPfFourCC) {
        for (ImageFormat f : {ImageFormat::DXT1, ImageFormat::DXT3, ImageFormat::DXT5})
            if (pf.fourCC == uint32_t(f))
                return f;
        for (ImageFormat f : kNumberedFormats)
            if (pf.fourCC == uint32_t(f))
                return f;
        return ImageFormat::Unknown;
    }
    const uint32_t kinds = kPfRgb | kPfLuminance | kPfAlpha | kPfBumpDuDv | kPfBumpLuminance;
    // Signed formats keep their fourth channel (Q, or A) in the alpha mask whether or not the
    // file flags it as alpha.
    const bool fourthMask = pf.flags & (kPfAlphaPixels | kPfAlpha | kPfBumpDuDv);
    const uint32_t alpha = fourthMask ? pf.a : 0;
    for (const MaskEntry& e : kMaskFormats) {
        if ((pf.flags & kinds & e.flags) == 0 || pf.bits != e.bits)
            continue;
        if (pf.r == e.r && pf.g == e.g && pf.b == e.b && alpha == e.a)
            return e.format;
    }
    return ImageFormat::Unknown;
}

// The highest number of levels a chain of these dimensions can have.
uint32_t FullChainLevels(uint32_t w, uint32_t h, uint32_t d) {
    uint32_t largest = w > h ? w : h;
    if (d > largest)
        largest = d;
    uint32_t levels = 1;
    while (largest > 1) {
        largest >>= 1;
        ++levels;
    }
    return levels;
}

// Bytes the payload must hold for this header, or 0 when the header is unusable.
uint64_t PayloadBytes(const ImageInfo& info) {
    uint64_t face = 0;
    for (uint32_t level = 0; level < info.levels; ++level) {
        const uint32_t w = info.width >> level ? info.width >> level : 1;
        const uint32_t h = info.height >> level ? info.height >> level : 1;
        const uint32_t d = info.depth >> level ? info.depth >> level : 1;
        face += ImageSurfaceBytes(info.format, w, h) * d;
    }
    return face * info.faces;
}

}  // namespace

bool ReadDdsInfo(const uint8_t* data, size_t size, ImageInfo* info) {
    if (size < kHeaderBytes || Word(data, 0) != kMagic)
        return false;
    const uint8_t* h = data + 4;
    if (Word(h, 0) != 124 || Word(h, 18) != 32)
        return false;
    const uint32_t flags = Word(h, 1);
    const uint32_t caps2 = Word(h, 27);
    const PixelMasks pf{Word(h, 19), Word(h, 20), Word(h, 21), Word(h, 22), Word(h, 23), Word(h, 24), Word(h, 25)};

    ImageInfo out;
    out.fileType = ImageFileType::Dds;
    out.height = Word(h, 2);
    out.width = Word(h, 3);
    out.format = FormatOf(pf);
    if (out.format == ImageFormat::Unknown)
        return false;
    if (out.width == 0 || out.height == 0 || out.width > kImageMaxDimension || out.height > kImageMaxDimension)
        return false;

    if (caps2 & kCaps2Volume) {
        if (!(flags & kFlagDepth))
            return false;
        out.kind = ImageKind::Volume;
        out.depth = Word(h, 5);
        if (out.depth == 0 || out.depth > kImageMaxDepth)
            return false;
    } else if (caps2 & kCaps2Cube) {
        // Cube maps with some faces missing are not supported by the device either.
        if ((caps2 & kCaps2AllFaces) != kCaps2AllFaces || out.width != out.height)
            return false;
        out.kind = ImageKind::Cube;
        out.faces = 6;
    }

    const uint32_t mipCount = Word(h, 6);
    out.levels = (flags & kFlagMipCount) && mipCount > 0 ? mipCount : 1;
    if (out.levels > FullChainLevels(out.width, out.height, out.depth))
        return false;
    if (PayloadBytes(out) > size - kHeaderBytes)
        return false;
    *info = out;
    return true;
}

bool DecodeDds(const uint8_t* data, size_t size, Image* image, DxtHandling dxt) {
    ImageInfo info;
    if (!ReadDdsInfo(data, size, &info))
        return false;
    Image out;
    out.info = info;
    const size_t payload = size_t(PayloadBytes(info));
    const uint8_t* src = data + kHeaderBytes;
    if (dxt == DxtHandling::Keep || !ImageFormatIsCompressed(info.format)) {
        out.bytes.assign(src, src + payload);
        *image = std::move(out);
        return true;
    }

    // Decode block by block into the A8R8G8B8 layout of the same faces, levels and slices.
    Image blocks;
    blocks.info = info;
    out.info.format = ImageFormat::A8R8G8B8;
    out.bytes.resize(out.FaceSize() * info.faces);
    for (uint32_t face = 0; face < info.faces; ++face) {
        for (uint32_t level = 0; level < info.levels; ++level) {
            const uint32_t w = out.LevelWidth(level), hgt = out.LevelHeight(level);
            const size_t inSlice = size_t(ImageSurfaceBytes(info.format, w, hgt));
            const size_t outSlice = size_t(w) * hgt * 4;
            const uint8_t* in = src + blocks.LevelOffset(face, level);
            uint8_t* dst = out.bytes.data() + out.LevelOffset(face, level);
            for (uint32_t slice = 0; slice < out.LevelDepth(level); ++slice)
                DecodeDxtSurface(info.format, in + slice * inSlice, w, hgt, dst + slice * outSlice, size_t(w) * 4);
        }
    }
    *image = std::move(out);
    return true;
}
