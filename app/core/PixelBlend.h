#pragma once
// The alpha blend of one 32-bit image over another.

#include <cstdint>

// Blends width × height pixels of source over destination. Pixels are 32-bit words with alpha in the
// top byte; each image's rows start pitch bytes apart. Each colour channel becomes
// (source × alpha + destination × (255 − alpha)) >> 8, and the destination alpha 255.
void BlendPixelRows(void* destination, uint32_t destinationPitch, const void* source, uint32_t sourcePitch,
                    uint32_t width, uint32_t height);
