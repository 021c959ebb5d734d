// libFuzzer target: arbitrary bytes as an image file of one kind (PET_FUZZ_IMAGE, the container
// number; one target per kind; a PNG's check sums are set right first). The container's own reader
// and the device's entry points either refuse the file or give an image whose bytes are exactly
// what its header describes; the engine's reader of that kind turns the same file into pixel data.

#include "platform/d3d9/ImageCodecReaders.h"
#include "platform/engine/images/NiBMPReader.h"
#include "platform/engine/images/NiDDSReader.h"
#include "platform/engine/images/NiPNGReader.h"
#include "platform/engine/images/NiTGAReader.h"
#include "tests/fuzz/FuzzSupport.h"

#include <zlib.h>

#include <vector>

namespace {

constexpr ImageFileType kType = static_cast<ImageFileType>(PET_FUZZ_IMAGE);

bool ReadInfo(const uint8_t* data, size_t size, ImageInfo* info) {
    switch (kType) {
        case ImageFileType::Dds:
            return ReadDdsInfo(data, size, info);
        case ImageFileType::Png:
            return ReadPngInfo(data, size, info);
        default:
            return ReadStbInfo(data, size, kType, info);
    }
}

bool Decode(const uint8_t* data, size_t size, Image* image, DxtHandling dxt) {
    switch (kType) {
        case ImageFileType::Dds:
            return DecodeDds(data, size, image, dxt);
        case ImageFileType::Png:
            return DecodePng(data, size, image);
        default:
            return DecodeStb(data, size, kType, image);
    }
}

const NiCodecImageReader& EngineReader() {
    static const NiBMPReader bmp;
    static const NiTGAReader tga;
    static const NiPNGReader png;
    static const NiDDSReader dds;
    switch (kType) {
        case ImageFileType::Dds:
            return dds;
        case ImageFileType::Png:
            return png;
        case ImageFileType::Tga:
            return tga;
        default:
            return bmp;
    }
}

// Mutations rarely keep a PNG chunk's check sum, which libpng tests first: the target sets every
// chunk's check sum right, so that the fuzzing reaches the header's fields and the pixel data.
std::vector<uint8_t> WithPngCheckSums(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    for (size_t at = 8; at + 12 <= bytes.size();) {
        const uint32_t length =
            uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
        if (length > bytes.size() - at - 12)
            break;
        const uint32_t crc = static_cast<uint32_t>(crc32(0, &bytes[at + 4], 4 + length));
        for (int i = 0; i < 4; ++i)
            bytes[at + 8 + length + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
        at += 12 + length;
    }
    return bytes;
}

void CheckImage(const Image& image, const ImageInfo& info) {
    fuzz::Require(image.info.width == info.width && image.info.height == info.height, "decoding keeps the size");
    fuzz::Require(image.info.width >= 1 && image.info.height >= 1, "an image has texels");
    fuzz::Require(image.bytes.size() == image.FaceSize() * image.info.faces, "the bytes are what the header says");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
    const std::vector<uint8_t> fixed =
        kType == ImageFileType::Png ? WithPngCheckSums(input, size) : std::vector<uint8_t>(input, input + size);
    const uint8_t* data = fixed.data();
    ImageInfo info;
    const bool known = ReadInfo(data, size, &info);
    for (DxtHandling dxt : {DxtHandling::Keep, DxtHandling::Decode}) {
        Image image;
        if (Decode(data, size, &image, dxt)) {
            fuzz::Require(known, "what decodes has a header");
            CheckImage(image, info);
        }
        if (kType != ImageFileType::Dds)
            break;
    }

    Image image;
    ImageInfo entryInfo;
    if (ReadImageInfo(data, size, &entryInfo) && entryInfo.fileType == kType && DecodeImage(data, size, &image))
        CheckImage(image, entryInfo);
    NiPixelDataPtr pixels = EngineReader().ReadMemory(data, size);
    return 0;
}
