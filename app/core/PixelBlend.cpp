/*
 * Mixes the source into the destination in place, row by row, reading both pixels before the
 * result overwrites the destination one; bytes between the end of a row's pixels and its pitch
 * stay untouched, and a null image makes the call do nothing.
 */
#include "app/core/PixelBlend.h"

#include <cstring>

void BlendPixelRows(void* destination, uint32_t destinationPitch, const void* source, uint32_t sourcePitch,
                    uint32_t width, uint32_t height) {
    if (destination == nullptr || source == nullptr)
        return;
    auto* dstRow = static_cast<uint8_t*>(destination);
    auto* srcRow = static_cast<const uint8_t*>(source);
    for (uint32_t y = 0; y < height; ++y, dstRow += destinationPitch, srcRow += sourcePitch) {
        for (uint32_t x = 0; x < width; ++x) {
            // Rows of a pitch that is not a multiple of 4 leave the words unaligned.
            uint32_t s;
            uint32_t d;
            std::memcpy(&s, srcRow + 4 * x, 4);
            std::memcpy(&d, dstRow + 4 * x, 4);
            const uint32_t a = s >> 24;
            uint32_t out = 0xFF000000u;
            for (uint32_t shift = 0; shift < 24; shift += 8) {
                const uint32_t sc = (s >> shift) & 0xFF;
                const uint32_t dc = (d >> shift) & 0xFF;
                // The shift divides by 256, so 200 over 100 at alpha 128 gives 38300 >> 8 = 149.
                out |= (((sc * a + dc * (255 - a)) >> 8) & 0xFF) << shift;
            }
            std::memcpy(dstRow + 4 * x, &out, 4);
        }
    }
}
