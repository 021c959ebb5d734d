#pragma once
// Targa (".tga") images, decoded by the device's image codecs.

#include "platform/d3d9/ImageCodec.h"
#include "platform/engine/images/NiImageReader.h"

class NiTGAReader : public NiCodecImageReader {
public:
    NiTGAReader() : NiCodecImageReader(".tga", static_cast<unsigned int>(ImageFileType::Tga)) {}
};
