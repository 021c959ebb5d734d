/*
 * Reads go through a function pointer, plain or byte-swapping, and both end in ReadFromFile, which
 * opens the file on demand. Writes deliver nothing.
 */
#include "files/WhFile.h"

#include <cstring>

#include "files/NiVFile.h"
#include "files/PackFileSystem.h"

WhFile::WhFile(const char* name) {
    m_pfnRead = &PlainRead;
    m_pfnWrite = &NoWrite;
    const size_t length = name ? std::strlen(name) : 0;
    nameFits_ = name && length <= kMaxNameLength;
    // At the limit, 259 characters and the terminator fill the 260-byte array exactly.
    if (nameFits_)
        std::memcpy(name_, name, length + 1);
    open_ = GetVFileSystem() != nullptr;
}

WhFile::~WhFile() {
    // The file object belongs to the file system's pool, so it is closed and not deleted.
    if (file_)
        file_->Close();
}

void WhFile::Seek(int count) {
    if (!file_)
        return;
    file_->Seek(count, kVFileSeekCurrent);
    // The unsigned sum wraps, so a negative count moves back: at position 10, a count of -4 gives
    // 6.
    m_uiAbsoluteCurrentPos += static_cast<unsigned int>(count);
}

void WhFile::SetEndianSwap(bool doSwap) {
    m_pfnRead = doSwap ? &SwapRead : &PlainRead;
    m_pfnWrite = &NoWrite;
}

void WhFile::CopyFrom(const WhFile& other) {
    // Copying from itself would close the file and lose the position.
    if (&other == this)
        return;
    if (file_) {
        file_->Close();
        file_ = nullptr;
    }
    m_uiAbsoluteCurrentPos = 0;
    m_pfnRead = other.m_pfnRead;
    m_pfnWrite = other.m_pfnWrite;
    open_ = other.open_;
    nameFits_ = other.nameFits_;
    std::memcpy(name_, other.name_, sizeof(name_));
}

unsigned int WhFile::ReadFromFile(void* buffer, unsigned int bytes) {
    PackFileSystem* fileSystem = GetVFileSystem();
    if (!fileSystem || !open_ || !nameFits_)
        return 0;
    // A failed open leaves the pointer null, which is what makes the next read try again.
    if (!file_)
        file_ = fileSystem->OpenVFile(name_, kVFileRead);
    if (!file_)
        return 0;
    return ReadCountingPosition(*file_, buffer, bytes);
}

unsigned int WhFile::PlainRead(NiBinaryStream* stream, void* buffer, unsigned int bytes, const unsigned int*,
                               unsigned int) {
    return static_cast<WhFile*>(stream)->ReadFromFile(buffer, bytes);
}

unsigned int WhFile::SwapRead(NiBinaryStream* stream, void* buffer, unsigned int bytes,
                              const unsigned int* componentSizes, unsigned int numComponents) {
    const unsigned int delivered = static_cast<WhFile*>(stream)->ReadFromFile(buffer, bytes);
    // Only the bytes delivered are swapped, since a short read leaves the rest of the buffer
    // unfilled.
    DoByteSwap(buffer, delivered, componentSizes, numComponents);
    return delivered;
}

unsigned int WhFile::NoWrite(NiBinaryStream*, const void*, unsigned int, const unsigned int*, unsigned int) {
    return 0;
}
