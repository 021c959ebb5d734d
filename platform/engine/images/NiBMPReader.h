#pragma once
// Windows bitmap (".bmp") images, decoded by the device's image codecs.

#include "platform/d3d9/ImageCodec.h"
#include "platform/engine/images/NiImageReader.h"

class NiBMPReader : public NiCodecImageReader {
public:
    NiBMPReader() : NiCodecImageReader(".bmp", static_cast<unsigned int>(ImageFileType::Bmp)) {}
};
