#pragma once
// An engine binary stream over a CVFile that opens its file on the first read (and tries again on
// every read until it opens). It only reads.

#include <cstdint>

#include "platform/engine/files/NiBinaryStream.h"

class CVFile;

class WhFile : public NiBinaryStream {
public:
    static constexpr int kMaxNameLength = 259;

    // name: a Windows path of at most 259 characters; a longer one is never cut short, so every
    // read of it delivers nothing.
    explicit WhFile(const char* name);
    ~WhFile() override;

    // Whether the file system existed when the stream was made (not whether the file exists).
    bool IsOpen() const { return open_; }
    explicit operator bool() const override { return IsOpen(); }
    // Moves the file and the running position by count bytes; nothing before the first read has
    // opened the file.
    void Seek(int count) override;
    void SetEndianSwap(bool doSwap) override;
    // Takes the other stream's read and write functions (its byte order), open flag and name. The
    // other's file object is not shared (each stream closes its own), so the copy opens the file
    // afresh on its first read and counts its position from there.
    void CopyFrom(const WhFile& other);

private:
    unsigned int ReadFromFile(void* buffer, unsigned int bytes);

    static unsigned int PlainRead(NiBinaryStream* stream, void* buffer, unsigned int bytes,
                                  const unsigned int* componentSizes, unsigned int numComponents);
    static unsigned int SwapRead(NiBinaryStream* stream, void* buffer, unsigned int bytes,
                                 const unsigned int* componentSizes, unsigned int numComponents);
    static unsigned int NoWrite(NiBinaryStream* stream, const void* buffer, unsigned int bytes,
                                const unsigned int* componentSizes, unsigned int numComponents);

    CVFile* file_ = nullptr;
    bool open_ = false;
    char name_[kMaxNameLength + 1] = {};
    bool nameFits_ = false;
};
