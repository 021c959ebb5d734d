#pragma once
// Reads one kind of image file from an engine file into pixel data. The readers keep no state, so
// one reader serves several threads at once.

#include "platform/engine/images/NiPixelData.h"

class NiFile;

class NiImageReader {
public:
    virtual ~NiImageReader() = default;
    // Whether the reader takes files with this extension (".png", in any letter case).
    virtual bool CanReadFile(const char* extension) const = 0;
    // The image from the file's position to its end, in the format nearest to the file's own (see
    // NiImageConverter), or null when the file is short, corrupt or of another kind.
    virtual NiPixelData* ReadFile(NiFile& file) const = 0;
};

// The readers of the image kinds the device's codecs decode. Every header field is checked against
// the bytes that are there.
class NiCodecImageReader : public NiImageReader {
public:
    // Largest image file read into memory.
    static constexpr unsigned int MAX_FILE_BYTES = 256u << 20;

    bool CanReadFile(const char* extension) const override;
    NiPixelData* ReadFile(NiFile& file) const override;
    // The same on a file already in memory.
    NiPixelData* ReadMemory(const void* bytes, size_t size) const;

protected:
    // extension with its dot; fileType is the codec's container number.
    NiCodecImageReader(const char* extension, unsigned int fileType)
        : m_pcExtension(extension), m_uiFileType(fileType) {}

private:
    const char* m_pcExtension;
    unsigned int m_uiFileType;
};
