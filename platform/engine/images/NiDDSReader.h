#pragma once
// DirectDraw surfaces: uncompressed and DXT1/3/5, with mip levels and cube faces (DXT data stays compressed).

#include "platform/d3d9/ImageCodec.h"
#include "platform/engine/images/NiImageReader.h"

class NiDDSReader : public NiCodecImageReader {
public:
    NiDDSReader() : NiCodecImageReader(".dds", static_cast<unsigned int>(ImageFileType::Dds)) {}
};
