// The BMP writer: 24-bit, bottom-up rows padded to four bytes, no compression.

#include "platform/d3d9/ImageCodec.h"

namespace {

// Writes the low byte first on any host. Bits above the 16th are dropped, which lets Put32 pass
// its whole value for the lower half.
void Put16(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

void Put32(uint8_t* p, uint32_t v) {
    Put16(p, v);
    Put16(p + 2, v >> 16);
}

}  // namespace

bool EncodeBmp(const uint8_t* pixels, uint32_t width, uint32_t height, size_t pitch, std::vector<uint8_t>* out) {
    // The size limits also keep the 32-bit sums below from wrapping: 16384 x 16384 pixels take
    // 805306368 bytes.
    if (!pixels || width == 0 || height == 0 || width > kImageMaxDimension || height > kImageMaxDimension ||
        pitch < size_t(width) * 4)
        return false;
    constexpr uint32_t kHeaders = 14 + 40;
    // Rounds up to a multiple of four: a width of 5 needs 15 bytes and gets 16.
    const uint32_t rowBytes = (width * 3 + 3) & ~3u;
    const uint32_t imageBytes = rowBytes * height;
    // The zero fill supplies the row padding and the header fields not written below.
    out->assign(kHeaders + size_t(imageBytes), 0);
    uint8_t* p = out->data();
    p[0] = 'B';
    p[1] = 'M';
    Put32(p + 2, kHeaders + imageBytes);
    Put32(p + 10, kHeaders);
    Put32(p + 14, 40);
    Put32(p + 18, width);
    Put32(p + 22, height);  // positive: bottom row first
    Put16(p + 26, 1);
    Put16(p + 28, 24);
    Put32(p + 34, imageBytes);
    Put32(p + 38, 2835);  // 72 dots per inch
    Put32(p + 42, 2835);
    for (uint32_t y = 0; y < height; ++y) {
        // The file's first row is the source's last.
        const uint8_t* src = pixels + size_t(height - 1 - y) * pitch;
        uint8_t* dst = p + kHeaders + size_t(y) * rowBytes;
        for (uint32_t x = 0; x < width; ++x) {
            dst[x * 3 + 0] = src[x * 4 + 0];
            dst[x * 3 + 1] = src[x * 4 + 1];
            dst[x * 3 + 2] = src[x * 4 + 2];
        }
    }
    return true;
}
