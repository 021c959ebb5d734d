/*
 * Keeps texels as raw bytes and finds each one from the record's pitch and its format's texel
 * size.
 */
#include "tests/support/GuiImage.h"

#include <algorithm>
#include <cstring>

namespace pettest {

GuiImage::GuiImage(int32_t width, int32_t height, int32_t format, int32_t pitch) {
    // The pitch is in bytes: ten texels of format 1 pack into 20. A negative size allocates
    // nothing, while the record keeps it as given.
    const int32_t rowBytes = pitch > 0 ? pitch : std::max(width, 0) * TexelBytes(format);
    bytes_.assign(size_t(rowBytes) * size_t(std::max(height, 0)), 0);
    // The record points into bytes_, which is not resized after this.
    record_ = {width, height, rowBytes, format, bytes_.data()};
}

// x and y must lie inside the image; FillRect clips before it calls this.
void GuiImage::Set(int32_t x, int32_t y, uint32_t texel) {
    const int32_t size = TexelBytes(record_.format);
    std::memcpy(&bytes_[size_t(y) * size_t(record_.pitch) + size_t(x) * size_t(size)], &texel, size_t(size));
}

uint32_t GuiImage::At(int32_t x, int32_t y) const {
    const int32_t size = TexelBytes(record_.format);
    // Starts at zero so that a two-byte texel leaves the upper half clear.
    uint32_t texel = 0;
    std::memcpy(&texel, &bytes_[size_t(y) * size_t(record_.pitch) + size_t(x) * size_t(size)], size_t(size));
    return texel;
}

void GuiImage::Fill(uint32_t texel) { FillRect({0, 0, record_.width - 1, record_.height - 1}, texel); }

// Clipped to the image, edges included: {0, 0, 3, 3} sets 16 texels.
void GuiImage::FillRect(const RECT& area, uint32_t texel) {
    for (int32_t y = std::max(area.top, 0); y <= std::min(area.bottom, record_.height - 1); ++y) {
        for (int32_t x = std::max(area.left, 0); x <= std::min(area.right, record_.width - 1); ++x)
            Set(x, y, texel);
    }
}

}  // namespace pettest
