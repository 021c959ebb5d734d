/*
 * Keeps the current image converter behind a lock and converts pixel data between formats.
 * ConvertPixelData copies when the formats match; otherwise DecodeLevel expands each level to R,
 * G, B, A bytes and EncodeLevel packs those into the target format. The base class reads no image
 * files; derived converters override that part.
 */
#include "platform/engine/images/NiImageConverter.h"

#include "platform/engine/images/DxtTexelDecoder.h"

#include <algorithm>
#include <cstring>
#include <mutex>

NiImplementRTTI(NiImageConverter, NiObject);

namespace {

std::mutex g_currentLock;

// A function-local static is built at first use, so other static initialisers may call this in any
// order.
NiPointer<NiImageConverter>& Current() {
    static NiPointer<NiImageConverter> current;
    return current;
}

// Where one colour component lies inside a texel; a mask of 0 means the format lacks it.
struct Channel {
    uint32_t mask;
    unsigned int shift;
    unsigned int bits;
};

Channel ChannelOf(const NiPixelFormat& format, NiPixelFormat::Component component) {
    const uint32_t mask = format.GetMask(component);
    return {mask, format.GetShift(component), static_cast<unsigned int>(__builtin_popcount(mask))};
}

// Narrow channels are scaled with rounding so that their maximum reaches 255: a 4-bit 9 gives (9 *
// 255 + 7) / 15 = 153. Wider ones keep their top 8 bits. A missing channel yields the absent
// value.
uint8_t ToByte(uint32_t texel, const Channel& c, uint8_t absent) {
    if (c.mask == 0)
        return absent;
    const uint32_t value = (texel & c.mask) >> c.shift;
    const uint32_t top = (1u << c.bits) - 1;
    return static_cast<uint8_t>(c.bits >= 8 ? value >> (c.bits - 8) : (value * 255 + top / 2) / top);
}

// Keeps the top bits of the byte, so 153 goes back to 9 in a 4-bit channel. A missing channel adds
// no bits to the texel.
uint32_t FromByte(uint8_t value, const Channel& c) {
    if (c.mask == 0)
        return 0;
    const uint32_t scaled = c.bits >= 8 ? uint32_t(value) << (c.bits - 8) : value >> (8 - c.bits);
    return (scaled << c.shift) & c.mask;
}

// Every texel of one level as bytes R, G, B, A.
bool DecodeLevel(const NiPixelData& source, unsigned int level, unsigned int face, uint8_t* rgba) {
    const NiPixelFormat& format = source.GetPixelFormat();
    const uint8_t* src = source.GetPixels(level, face);
    const unsigned int width = source.GetWidth(level), height = source.GetHeight(level);
    if (!src)
        return false;

    if (format.IsCompressed()) {
        const DxtTexelDecoder decoder;
        const unsigned int blockBytes = format.GetBlockBytes();
        // Rounded up, since a partly used block is still stored whole: a width of 10 takes 3
        // blocks.
        const unsigned int blocksWide = (width + 3) / 4, blocksHigh = (height + 3) / 4;
        for (unsigned int by = 0; by < blocksHigh; ++by) {
            for (unsigned int bx = 0; bx < blocksWide; ++bx) {
                uint8_t texels[16][4];
                decoder.DecodeBlock(format.GetFormat(), src + (size_t(by) * blocksWide + bx) * blockBytes, texels);
                // Blocks may hang over the right and bottom edges. At width 10 the third block
                // supplies only columns 8 and 9; copying more would spill into the next row or
                // past the buffer.
                for (unsigned int y = 0; y < 4 && by * 4 + y < height; ++y)
                    for (unsigned int x = 0; x < 4 && bx * 4 + x < width; ++x)
                        std::memcpy(rgba + ((size_t(by) * 4 + y) * width + bx * 4 + x) * 4, texels[y * 4 + x], 4);
            }
        }
        return true;
    }

    const size_t texels = size_t(width) * height;
    const unsigned int stride = format.GetBytesPerPixel();
    if (format.GetFormat() == NiPixelFormat::FORMAT_PAL) {
        const NiPalette* palette = source.GetPalette();
        if (!palette)
            return false;
        for (size_t i = 0; i < texels; ++i) {
            const unsigned int index = src[i];
            NiPalette::Entry e;
            // An index beyond the palette keeps the default entry instead of reading past the
            // table.
            if (index < palette->GetNumEntries())
                e = palette->GetEntries()[index];
            // The entries' alpha counts only if the palette says it has alpha; otherwise the texel
            // is opaque.
            const uint8_t out[4] = {e.m_ucRed, e.m_ucGreen, e.m_ucBlue,
                                    palette->GetHasAlpha() ? e.m_ucAlpha : uint8_t(255)};
            std::memcpy(rgba + i * 4, out, 4);
        }
        return true;
    }

    const Channel r = ChannelOf(format, NiPixelFormat::COMP_RED), g = ChannelOf(format, NiPixelFormat::COMP_GREEN),
                  b = ChannelOf(format, NiPixelFormat::COMP_BLUE), a = ChannelOf(format, NiPixelFormat::COMP_ALPHA);
    for (size_t i = 0; i < texels; ++i) {
        uint32_t texel = 0;
        // Texels are assembled lowest byte first, whatever the host's byte order: bytes 0x34, 0x12
        // make 0x1234. EncodeLevel writes them back in the same order.
        for (unsigned int k = 0; k < stride; ++k)
            texel |= uint32_t(src[i * stride + k]) << (8 * k);
        // Missing colours become 0, but missing alpha becomes 255, so a format without alpha
        // decodes as opaque.
        const uint8_t out[4] = {ToByte(texel, r, 0), ToByte(texel, g, 0), ToByte(texel, b, 0), ToByte(texel, a, 255)};
        std::memcpy(rgba + i * 4, out, 4);
    }
    return true;
}

// Handles only formats described by channel masks, with no palette or block compression;
// ConvertPixelData ensures this through IsTarget.
void EncodeLevel(const uint8_t* rgba, NiPixelData& dest, unsigned int level, unsigned int face) {
    const NiPixelFormat& format = dest.GetPixelFormat();
    uint8_t* dst = dest.GetPixels(level, face);
    const size_t texels = size_t(dest.GetWidth(level)) * dest.GetHeight(level);
    const unsigned int stride = format.GetBytesPerPixel();
    const Channel r = ChannelOf(format, NiPixelFormat::COMP_RED), g = ChannelOf(format, NiPixelFormat::COMP_GREEN),
                  b = ChannelOf(format, NiPixelFormat::COMP_BLUE), a = ChannelOf(format, NiPixelFormat::COMP_ALPHA);
    for (size_t i = 0; i < texels; ++i) {
        const uint8_t* c = rgba + i * 4;
        const uint32_t texel = FromByte(c[0], r) | FromByte(c[1], g) | FromByte(c[2], b) | FromByte(c[3], a);
        for (unsigned int k = 0; k < stride; ++k)
            dst[i * stride + k] = static_cast<uint8_t>(texel >> (8 * k));
    }
}

bool IsTarget(const NiPixelFormat& format) {
    return format == NiPixelFormat::RGBA32 || format == NiPixelFormat::RGB24 || format == NiPixelFormat::RGBA16;
}

}  // namespace

NiImageConverter::NiImageConverter() = default;
NiImageConverter::~NiImageConverter() = default;

NiPointer<NiImageConverter> NiImageConverter::GetImageConverter() {
    std::lock_guard<std::mutex> lock(g_currentLock);
    // The counted pointer is copied under the lock, so the caller's converter stays alive even if
    // another thread replaces it.
    return Current();
}

void NiImageConverter::SetImageConverter(NiImageConverter* converter) {
    // Declared outside the locked scope so that it is released after unlocking. A converter whose
    // destructor asked for the current one would otherwise lock g_currentLock twice.
    NiPointer<NiImageConverter> previous;
    {
        std::lock_guard<std::mutex> lock(g_currentLock);
        previous = Current();
        Current() = converter;
    }
    // The old converter may go here, outside the lock.
}

bool NiImageConverter::CanReadImageFile(const char*) const { return false; }

NiPixelData* NiImageConverter::ReadImageFile(const char*) const { return nullptr; }

NiPixelData* NiImageConverter::ConvertPixelData(const NiPixelData& source, const NiPixelFormat& destFormat,
                                                bool mipmap) {
    if (!source.GetPixels())
        return nullptr;
    // Without mipmap only level 0 of each face is converted.
    const unsigned int levels = mipmap ? source.GetNumMipmapLevels() : 1;
    const unsigned int faces = source.GetNumFaces();
    // Tested before IsTarget, so compressed and palettised data can be copied in their own format
    // although neither can be converted to.
    if (destFormat == source.GetPixelFormat()) {
        NiPixelData* copy = NiPixelData::Create(source.GetWidth(), source.GetHeight(), destFormat, levels, faces);
        if (!copy)
            return nullptr;
        for (unsigned int face = 0; face < faces; ++face)
            for (unsigned int level = 0; level < levels; ++level)
                std::memcpy(copy->GetPixels(level, face), source.GetPixels(level, face), source.GetSizeInBytes(level));
        // The copy gets a palette of its own, so later changes to one don't show in the other.
        if (source.GetPalette())
            copy->SetPalette(new NiPalette(*source.GetPalette()));
        return copy;
    }
    if (!IsTarget(destFormat))
        return nullptr;
    NiPixelData* dest = NiPixelData::Create(source.GetWidth(), source.GetHeight(), destFormat, levels, faces);
    if (!dest)
        return nullptr;
    // Sized for level 0, the largest, and reused for every smaller level and each face: 256 x 256
    // texels need 262144 bytes.
    std::vector<uint8_t> rgba(size_t(source.GetWidth()) * source.GetHeight() * 4);
    for (unsigned int face = 0; face < faces; ++face) {
        for (unsigned int level = 0; level < levels; ++level) {
            if (!DecodeLevel(source, level, face, rgba.data())) {
                // One level that can't be decoded, such as palettised data without a palette,
                // fails the whole conversion; no half-filled result is returned.
                delete dest;
                return nullptr;
            }
            EncodeLevel(rgba.data(), *dest, level, face);
        }
    }
    return dest;
}
