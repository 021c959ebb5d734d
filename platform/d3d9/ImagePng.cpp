// PNG reading and writing through libpng's memory interface.

#include "platform/d3d9/ImageCodecReaders.h"

#include <png.h>

#include <cstring>

namespace {

// Deflate packs at most 1032 bytes into one, and every pixel takes at least one bit before it is
// packed: a file too small to hold the image its header announces is refused before the image's
// memory is allocated, so that a few bytes cannot cost a gigabyte.
constexpr uint64_t kMaxDeflateRatio = 1032;

bool CanHoldImage(size_t fileSize, uint32_t width, uint32_t height) {
    const uint64_t leastPackedBits = uint64_t(width) * height;
    return (leastPackedBits + 7) / 8 <= uint64_t(fileSize) * kMaxDeflateRatio;
}

// Reads the header into `png`; the caller frees it with png_image_free.
bool BeginRead(const uint8_t* data, size_t size, png_image* png, ImageInfo* info) {
    std::memset(png, 0, sizeof *png);
    png->version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(png, data, size))
        return false;
    if (png->width == 0 || png->height == 0 || png->width > kImageMaxDimension || png->height > kImageMaxDimension) {
        png_image_free(png);
        return false;
    }
    info->fileType = ImageFileType::Png;
    info->kind = ImageKind::Texture2D;
    info->width = png->width;
    info->height = png->height;
    info->depth = info->faces = info->levels = 1;
    info->format = (png->format & PNG_FORMAT_FLAG_ALPHA) ? ImageFormat::A8R8G8B8 : ImageFormat::X8R8G8B8;
    return true;
}

}  // namespace

bool ReadPngInfo(const uint8_t* data, size_t size, ImageInfo* info) {
    png_image png;
    ImageInfo out;
    if (!BeginRead(data, size, &png, &out))
        return false;
    png_image_free(&png);
    *info = out;
    return true;
}

bool DecodePng(const uint8_t* data, size_t size, Image* image) {
    png_image png;
    Image out;
    if (!BeginRead(data, size, &png, &out.info))
        return false;
    if (!CanHoldImage(size, png.width, png.height)) {
        png_image_free(&png);
        return false;
    }
    png.format = PNG_FORMAT_BGRA;
    out.bytes.resize(size_t(png.width) * png.height * 4);
    // finish_read frees the decoder on success and failure alike; a truncated stream fails here.
    if (!png_image_finish_read(&png, nullptr, out.bytes.data(), 0, nullptr))
        return false;
    *image = std::move(out);
    return true;
}

bool EncodePng(const uint8_t* pixels, uint32_t width, uint32_t height, size_t pitch, bool withAlpha,
               std::vector<uint8_t>* out) {
    if (!pixels || width == 0 || height == 0 || pitch < size_t(width) * 4 || pitch > 0x7FFFFFFF)
        return false;
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = width;
    png.height = height;
    png.format = withAlpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;
    std::vector<uint8_t> packed;
    const uint8_t* rows = pixels;
    if (!withAlpha) {  // libpng wants the three bytes packed
        packed.resize(size_t(width) * height * 3);
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x)
                std::memcpy(&packed[(size_t(y) * width + x) * 3], pixels + y * pitch + x * 4, 3);
        rows = packed.data();
        pitch = size_t(width) * 3;
    }
    png_alloc_size_t bytes = 0;
    if (!png_image_write_get_memory_size(png, bytes, 0, rows, png_int_32(pitch), nullptr))
        return false;
    out->resize(bytes);
    if (!png_image_write_to_memory(&png, out->data(), &bytes, 0, rows, png_int_32(pitch), nullptr)) {
        out->clear();
        return false;
    }
    out->resize(bytes);
    return true;
}
