/*
 * Maps the engine's DXT formats to those of the image codec, which decodes the block, then
 * reorders the codec's packed colours into bytes. Other formats and a null block are refused
 * before texels is written.
 */
#include "platform/engine/images/DxtTexelDecoder.h"

#include "platform/d3d9/ImageCodec.h"

bool DxtTexelDecoder::DecodeBlock(NiPixelFormat::Format format, const uint8_t* block, uint8_t texels[16][4]) const {
    ImageFormat codecFormat;
    switch (format) {
        case NiPixelFormat::FORMAT_DXT1:
            codecFormat = ImageFormat::DXT1;
            break;
        case NiPixelFormat::FORMAT_DXT3:
            codecFormat = ImageFormat::DXT3;
            break;
        case NiPixelFormat::FORMAT_DXT5:
            codecFormat = ImageFormat::DXT5;
            break;
        default:
            return false;
    }
    if (!block)
        return false;
    uint32_t argb[16];
    DecodeDxtBlock(codecFormat, block, argb);
    for (int i = 0; i < 16; ++i) {
        // Alpha sits in the top byte of the packed value: 0x80FF4020 becomes 255, 64, 32, 128.
        texels[i][0] = static_cast<uint8_t>(argb[i] >> 16);
        texels[i][1] = static_cast<uint8_t>(argb[i] >> 8);
        texels[i][2] = static_cast<uint8_t>(argb[i]);
        texels[i][3] = static_cast<uint8_t>(argb[i] >> 24);
    }
    return true;
}
