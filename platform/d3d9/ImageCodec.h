#pragma once
// Image files in memory: BMP, TGA, PNG and DDS decoded into one neutral record, and JPEG, PNG and
// BMP written from 32-bit pixels. Needs no device and keeps no state, so the loading thread and the
// engine's texture readers may call it at any time. Every reader treats its input as untrusted: a
// header field is checked against the bytes that are there before anything is read, and a short or
// corrupt file fails with false.

#include <cstddef>
#include <cstdint>
#include <vector>

// Pixel layouts, numbered as the device numbers its surface formats, so a decoded image goes to a
// texture without translation. Multi-byte layouts are little-endian words: A8R8G8B8 is stored as
// the bytes B, G, R, A.
enum class ImageFormat : uint32_t {
    Unknown = 0,
    R8G8B8 = 20,
    A8R8G8B8 = 21,
    X8R8G8B8 = 22,
    R5G6B5 = 23,
    X1R5G5B5 = 24,
    A1R5G5B5 = 25,
    A4R4G4B4 = 26,
    A8 = 28,
    X4R4G4B4 = 30,
    A2B10G10R10 = 31,
    A8B8G8R8 = 32,
    X8B8G8R8 = 33,
    G16R16 = 34,
    A2R10G10B10 = 35,
    A16B16G16R16 = 36,
    L8 = 50,
    A8L8 = 51,
    V8U8 = 60,
    L6V5U5 = 61,
    X8L8V8U8 = 62,
    Q8W8V8U8 = 63,
    V16U16 = 64,
    A2W10V10U10 = 67,
    L16 = 81,
    Q16W16V16U16 = 110,
    R16F = 111,
    G16R16F = 112,
    A16B16G16R16F = 113,
    R32F = 114,
    G32R32F = 115,
    A32B32G32R32F = 116,
    CxV8U8 = 117,
    DXT1 = 0x31545844,  // the four characters "DXT1"
    DXT3 = 0x33545844,
    DXT5 = 0x35545844,
};

// Container types, numbered as the image-information record reports them.
enum class ImageFileType : uint32_t { Bmp = 0, Jpeg = 1, Tga = 2, Png = 3, Dds = 4 };

enum class ImageKind : uint32_t { Texture2D, Cube, Volume };

// Header facts, read without decoding the pixels.
struct ImageInfo {
    ImageFileType fileType = ImageFileType::Bmp;
    ImageKind kind = ImageKind::Texture2D;
    ImageFormat format = ImageFormat::Unknown;  // as stored in the file (decoded 2D files: see Image)
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 1;   // slices of a volume, 1 otherwise
    uint32_t faces = 1;   // 6 for a cube map
    uint32_t levels = 1;  // mip levels the file holds
};

// A decoded image. bytes holds face after face; each face holds its levels from the largest down,
// each level its depth slices, each slice its rows top first, packed (no row padding; compressed
// formats in rows of 4 x 4 blocks).
struct Image {
    ImageInfo info;
    std::vector<uint8_t> bytes;

    uint32_t LevelWidth(uint32_t level) const;
    uint32_t LevelHeight(uint32_t level) const;
    uint32_t LevelDepth(uint32_t level) const;
    size_t LevelPitch(uint32_t level) const;  // bytes of one row (of blocks, when compressed)
    size_t LevelSize(uint32_t level) const;   // bytes of the whole level, all slices
    size_t FaceSize() const;
    // Start of (face, level) in bytes; face < faces, level < levels.
    size_t LevelOffset(uint32_t face, uint32_t level) const;
};

// What DecodeImage does with DXT blocks.
enum class DxtHandling { Keep, Decode };

// The largest width or height a reader accepts, and the deepest volume.
constexpr uint32_t kImageMaxDimension = 16384;
constexpr uint32_t kImageMaxDepth = 2048;

// Reads the header of a BMP, TGA, PNG or DDS file. BMP, TGA and PNG report A8R8G8B8 when the file
// carries alpha and X8R8G8B8 otherwise.
bool ReadImageInfo(const void* data, size_t size, ImageInfo* info);

// Decodes a whole file. BMP, TGA and PNG become one A8R8G8B8 (or X8R8G8B8, alpha 0xFF) level. A DDS
// keeps its format, faces, slices and levels; DXT blocks stay compressed or become A8R8G8B8.
bool DecodeImage(const void* data, size_t size, Image* image, DxtHandling dxt = DxtHandling::Keep);

// Format facts. Bytes per pixel are 0 for the block formats.
uint32_t ImageFormatBytesPerPixel(ImageFormat format);
bool ImageFormatIsCompressed(ImageFormat format);
uint32_t ImageFormatBlockBytes(ImageFormat format);  // 8 for DXT1, 16 for DXT3/5, 0 otherwise
bool ImageFormatHasAlpha(ImageFormat format);
// Bytes of one w x h slice, in 64 bits so that no dimension product can wrap.
uint64_t ImageSurfaceBytes(ImageFormat format, uint32_t width, uint32_t height);

// One 4 x 4 DXT block (8 bytes for DXT1, 16 for DXT3/5) to sixteen 0xAARRGGBB texels, row by row.
void DecodeDxtBlock(ImageFormat format, const uint8_t* block, uint32_t texels[16]);
// A whole w x h DXT surface (ImageSurfaceBytes of it at src) to A8R8G8B8 rows of dstPitch bytes.
void DecodeDxtSurface(ImageFormat format, const uint8_t* src, uint32_t width, uint32_t height, uint8_t* dst,
                      size_t dstPitch);

// Encoders of 32-bit pixels in the A8R8G8B8 byte order (B, G, R, A), rows of `pitch` bytes top
// first. JPEG and BMP drop alpha; PNG keeps it when withAlpha is set. quality is 1..100.
bool EncodeJpeg(const uint8_t* pixels, uint32_t width, uint32_t height, size_t pitch, int quality,
                std::vector<uint8_t>* out);
bool EncodePng(const uint8_t* pixels, uint32_t width, uint32_t height, size_t pitch, bool withAlpha,
               std::vector<uint8_t>* out);
bool EncodeBmp(const uint8_t* pixels, uint32_t width, uint32_t height, size_t pitch, std::vector<uint8_t>* out);
