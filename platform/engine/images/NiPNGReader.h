#pragma once
// PNG images through libpng; a PNG with alpha gives RGBA32 pixel data.

#include "platform/d3d9/ImageCodec.h"
#include "platform/engine/images/NiImageReader.h"

class NiPNGReader : public NiCodecImageReader {
public:
    NiPNGReader() : NiCodecImageReader(".png", static_cast<unsigned int>(ImageFileType::Png)) {}
};
