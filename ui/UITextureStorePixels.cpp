// The store's texel reads and writes: single texels in every format the engine keeps, and client
// images or a fill value into the store's 16-bit 4-4-4-4 textures.

#include <algorithm>
#include <cstring>

#include "platform/engine/images/NiSourceTexture.h"
#include "ui/UITextureStore.h"

namespace {

// GetPixel does not unpack 16-bit texels; it answers one of these two values, which tell only
// whether the texel is zero.
constexpr uint32_t kNonZeroHighColour = 0xFF010100u;
constexpr uint32_t kZeroHighColour = 0xFF000000u;

uint32_t ReadTexel(const uint8_t* texel, unsigned int stride) {
    uint32_t value = 0;
    // A byte copy, because a texel need not lie on an aligned address. stride may be at most 4,
    // the size of value; a narrower texel leaves the upper bytes zero.
    std::memcpy(&value, texel, stride);
    return value;
}

// The image's texel size in bytes for its format, 0 for a format the store does not know.
int32_t ImageTexelBytes(int32_t format) {
    switch (format) {
        case 0:
        case 1:
            return 2;
        case 2:
            return 4;
        default:
            return 0;
    }
}

// An image that can be read whole: rows of pitch bytes each holding width texels of its format.
bool IsReadable(const ClientImage* image) {
    if (!image || !image->pixels || image->width <= 0 || image->height <= 0)
        return false;
    const int32_t texelBytes = ImageTexelBytes(image->format);
    // Integer division leaves row padding out: 3 texels of 2 bytes in a pitch of 8 give 2, which
    // passes. A pitch too short for the width fails, and so does a negative one.
    return texelBytes > 0 && image->pitch / image->width >= texelBytes;
}

// One image texel of the format as a 4-4-4-4 store texel.
template <int Format>
uint16_t ToStoreTexel(const uint8_t* texel) {
    if constexpr (Format == 0) {
        const uint32_t t = ReadTexel(texel, 2);
        // 1-5-5-5: the single alpha bit becomes 0 or 15, and each 5-bit colour loses its lowest
        // bit. 0xFC00, opaque full red, becomes 0xFF00.
        const uint32_t alpha = (t & 0x8000u) ? 0xFu : 0u;
        return uint16_t(alpha << 12 | ((t >> 11) & 0xFu) << 8 | ((t >> 6) & 0xFu) << 4 | ((t >> 1) & 0xFu));
    } else if constexpr (Format == 1) {
        return uint16_t(ReadTexel(texel, 2));
    } else {
        // 8-8-8-8: the upper four bits of each byte are kept, so 0x80FF4020 becomes 0x8F42.
        const uint32_t t = ReadTexel(texel, 4);
        return uint16_t((t >> 28) << 12 | ((t >> 20) & 0xFu) << 8 | ((t >> 12) & 0xFu) << 4 | ((t >> 4) & 0xFu));
    }
}

template <int Format>
void ConvertRow(const uint8_t* in, size_t texelBytes, uint8_t* out, int64_t count) {
    for (int64_t x = 0; x < count; ++x, in += texelBytes, out += 2) {
        const uint16_t value = ToStoreTexel<Format>(in);
        std::memcpy(out, &value, 2);
    }
}

// Image texels [x0, x1] x [y0, y1] into the 16-bit pixels with image texel (x, y) at texel
// (left + x, top + y); texels that fall outside the texture are skipped.
void CopyImageTexels(NiPixelData& pixels, int32_t top, int32_t left, const ClientImage& image, int32_t x0, int32_t y0,
                     int32_t x1, int32_t y1) {
    const int64_t width = pixels.GetWidth(0), height = pixels.GetHeight(0);
    // Clips in image coordinates, in 64 bits so that a far negative or large offset cannot
    // overflow. With left = -5, a whole image 10 texels wide and a wide enough texture, fromX is 5
    // and texels 5 to 9 go to texture columns 0 to 4.
    const int64_t fromX = std::max<int64_t>(x0, -int64_t(left)), toX = std::min<int64_t>(x1, width - 1 - left);
    const int64_t fromY = std::max<int64_t>(y0, -int64_t(top)), toY = std::min<int64_t>(y1, height - 1 - top);
    if (fromX > toX || fromY > toY)
        return;
    // The callers checked the image with IsReadable, so the width is not zero and the step is at
    // least the format's texel size.
    const size_t texelBytes = size_t(image.pitch / image.width);
    // The row converter is chosen once per copy. IsReadable lets through only formats 0, 1 and 2,
    // so the last branch means 2.
    const auto convert = image.format == 0 ? &ConvertRow<0> : image.format == 1 ? &ConvertRow<1> : &ConvertRow<2>;
    const auto* rows = static_cast<const uint8_t*>(image.pixels);
    uint8_t* base = pixels.GetPixels(0, 0);
    const size_t rowStride = pixels.GetRowStride(0);
    for (int64_t y = fromY; y <= toY; ++y) {
        const uint8_t* in = rows + size_t(y) * size_t(image.pitch) + size_t(fromX) * texelBytes;
        uint8_t* out = base + size_t(top + y) * rowStride + size_t(left + fromX) * 2;
        convert(in, texelBytes, out, toX - fromX + 1);
    }
}

}  // namespace

// Adds the format test to SourceWithPixels. pixels is set only on success, so callers test the
// returned source before using it.
NiSourceTexture* UITextureStore::WritableSource(int32_t index, NiPixelData** pixels) const {
    NiPixelData* data = nullptr;
    NiSourceTexture* source = SourceWithPixels(index, &data);
    // 16-bit writes into texels of another size would run past the buffer or scramble the image.
    if (!source || data->GetPixelFormat() != NiPixelFormat::RGBA16)
        return nullptr;
    *pixels = data;
    return source;
}

// index must be one that WritableSource has just accepted: the entry is used without a null test.
void UITextureStore::MarkWritten(int32_t index, NiPixelData* pixels) {
    pixels->MarkAsChanged();
    GetEntry(index)->dirty = 1;
}

void UITextureStore::WritePixels(int32_t index, int32_t top, int32_t left, const ClientImage* image) {
    NiPixelData* pixels = nullptr;
    NiSourceTexture* source = WritableSource(index, &pixels);
    if (!source || !IsReadable(image))
        return;
    source->SetStatic(false);
    CopyImageTexels(*pixels, top, left, *image, 0, 0, image->width - 1, image->height - 1);
    MarkWritten(index, pixels);
}

void UITextureStore::WritePixelsRect(int32_t index, int32_t top, int32_t left, const ClientImage* image,
                                     const RECT* rect) {
    NiPixelData* pixels = nullptr;
    NiSourceTexture* source = WritableSource(index, &pixels);
    if (!source || !rect || !IsReadable(image))
        return;
    // The right and bottom edges are inclusive, so right equal to the width is already outside. A
    // rectangle that leaves the image is refused as a whole, while one that leaves the texture is
    // clipped.
    if (rect->left < 0 || rect->top < 0 || rect->right >= image->width || rect->bottom >= image->height)
        return;
    source->SetStatic(true);
    CopyImageTexels(*pixels, top, left, *image, rect->left, rect->top, rect->right, rect->bottom);
    MarkWritten(index, pixels);
}

void UITextureStore::Fill(int32_t index, uint16_t value) {
    NiPixelData* pixels = nullptr;
    NiSourceTexture* source = WritableSource(index, &pixels);
    if (!source)
        return;
    source->SetStatic(false);
    uint8_t* base = pixels->GetPixels(0, 0);
    const size_t rowStride = pixels->GetRowStride(0);
    // value is stored as it comes, already in 4-4-4-4: 0xF00F fills with opaque blue. Rows are
    // stepped by the row stride, which need not equal twice the width.
    for (unsigned int y = 0; y < pixels->GetHeight(0); ++y) {
        uint8_t* out = base + y * rowStride;
        for (unsigned int x = 0; x < pixels->GetWidth(0); ++x, out += 2)
            std::memcpy(out, &value, 2);
    }
    MarkWritten(index, pixels);
}

const NiPixelData* UITextureStore::ReadablePixels(int32_t index, int32_t x, int32_t y) const {
    NiPixelData* pixels = nullptr;
    const TextureRect* entry = GetEntry(index);
    // Runs before entry is used below: it fails for an empty slot, so entry is not null after it.
    if (!SourceWithPixels(index, &pixels))
        return nullptr;
    // Inside the entry's rectangle size and inside the texture, which SetTextureRect may exceed.
    if (x < 0 || y < 0 || x >= entry->width || y >= entry->height || unsigned(x) >= pixels->GetWidth(0) ||
        unsigned(y) >= pixels->GetHeight(0)) {
        return nullptr;
    }
    return pixels;
}

uint32_t UITextureStore::GetPixel(int32_t index, int32_t x, int32_t y) const {
    const NiPixelData* pixels = ReadablePixels(index, x, y);
    if (!pixels)
        return 0;
    const unsigned int stride = pixels->GetPixelStride();
    if (stride == 0)
        return DecodeDxtTexel(DxtTexelDecoder(), *pixels, x, y, 0, 0);
    if (stride != 1 && stride != 2 && stride != 4)
        return 0;
    const uint32_t texel =
        ReadTexel(pixels->GetPixels(0, 0) + size_t(y) * pixels->GetRowStride(0) + size_t(x) * stride, stride);
    switch (stride) {
        case 1: {
            const NiPalette* palette = pixels->GetPalette();
            if (!palette || texel >= palette->GetNumEntries())
                return 0;
            const NiPalette::Entry& e = palette->GetEntries()[texel];
            return uint32_t(e.m_ucRed) << 24 | uint32_t(e.m_ucGreen) << 16 | uint32_t(e.m_ucBlue) << 8 | e.m_ucAlpha;
        }
        case 2:
            return texel != 0 ? kNonZeroHighColour : kZeroHighColour;
        default:
            // The alpha byte is shifted out: 0x80332211 (red 0x11, alpha 0x80) gives 0x33221100.
            return texel << 8;
    }
}

float UITextureStore::GetPixelValue(int32_t index, int32_t x, int32_t y) const {
    const NiPixelData* pixels = ReadablePixels(index, x, y);
    if (!pixels)
        return 0.0f;
    const NiPixelFormat& format = pixels->GetPixelFormat();
    const unsigned int stride = pixels->GetPixelStride();
    if (stride == 0)
        return float(DecodeDxtTexel(DxtTexelDecoder(), *pixels, x, y, 0, 0) >> 24) / 255.0f;
    const uint32_t mask = format.GetMask(NiPixelFormat::COMP_ALPHA);
    const unsigned int shift = format.GetShift(NiPixelFormat::COMP_ALPHA);
    // A format without alpha has an empty mask; answering here also keeps the division below from
    // dividing by zero.
    if ((mask >> shift) == 0 || (stride != 1 && stride != 2 && stride != 4))
        return 0.0f;
    const uint32_t texel =
        ReadTexel(pixels->GetPixels(0, 0) + size_t(y) * pixels->GetRowStride(0) + size_t(x) * stride, stride);
    // For a 4-4-4-4 texel 0x8F00 this is 8 / 15, about 0.53.
    return float((texel & mask) >> shift) / float(mask >> shift);
}

uint32_t DecodeDxtTexel(const DxtTexelDecoder& decoder, const NiPixelData& pixelData, int32_t x, int32_t y,
                        uint32_t level, uint32_t face) {
    const NiPixelFormat& format = pixelData.GetPixelFormat();
    if (!format.IsCompressed())
        return 0;
    const uint8_t* base = pixelData.GetPixels(level, face);
    const unsigned int width = pixelData.GetWidth(level), height = pixelData.GetHeight(level);
    if (!base || x < 0 || y < 0 || unsigned(x) >= width || unsigned(y) >= height)
        return 0;
    // Blocks cover 4 by 4 texels, and a partial one still takes a whole block: a width of 10 gives
    // 3 per row. Texel (5, 6) is then in block 1 * 3 + 1 = 4, at entry 1 + 2 * 4 = 9 of it.
    const size_t blocksPerRow = width / 4 + (width % 4 ? 1 : 0);
    const uint8_t* block = base + (size_t(y / 4) * blocksPerRow + size_t(x / 4)) * format.GetBlockBytes();
    uint8_t texels[16][4];
    if (!decoder.DecodeBlock(format.GetFormat(), block, texels))
        return 0;
    const uint8_t* t = texels[(x % 4) + (y % 4) * 4];
    return uint32_t(t[3]) << 24 | uint32_t(t[2]) << 16 | uint32_t(t[1]) << 8 | t[0];
}
