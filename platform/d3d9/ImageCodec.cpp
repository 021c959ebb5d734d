// Picks the reader by the file's signature. TGA has none, so it is whatever else is left.

#include "platform/d3d9/ImageCodecReaders.h"

#include <cstring>

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Each length test comes before its comparison, so a very short file is not read past its end.
// There is no "unknown" result: unrecognised data is called TGA, and rejecting it falls to that
// reader.
ImageFileType Classify(const uint8_t* data, size_t size) {
    if (size >= 4 && std::memcmp(data, "DDS ", 4) == 0)
        return ImageFileType::Dds;
    if (size >= 8 && std::memcmp(data, kPngSignature, 8) == 0)
        return ImageFileType::Png;
    if (size >= 2 && data[0] == 'B' && data[1] == 'M')
        return ImageFileType::Bmp;
    return ImageFileType::Tga;
}

}  // namespace

// Shares Classify with DecodeImage, so both take the same bytes for the same file type.
bool ReadImageInfo(const void* data, size_t size, ImageInfo* info) {
    if (!data || !info || size == 0)
        return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    switch (const ImageFileType type = Classify(bytes, size)) {
        case ImageFileType::Dds:
            return ReadDdsInfo(bytes, size, info);
        case ImageFileType::Png:
            return ReadPngInfo(bytes, size, info);
        default:
            // BMP and TGA share this reader, which is told the type that Classify settled on.
            return ReadStbInfo(bytes, size, type, info);
    }
}

// dxt reaches only the DDS reader; the other types are decoded without regard to it.
bool DecodeImage(const void* data, size_t size, Image* image, DxtHandling dxt) {
    if (!data || !image || size == 0)
        return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    switch (const ImageFileType type = Classify(bytes, size)) {
        case ImageFileType::Dds:
            return DecodeDds(bytes, size, image, dxt);
        case ImageFileType::Png:
            return DecodePng(bytes, size, image);
        default:
            return DecodeStb(bytes, size, type, image);
    }
}
