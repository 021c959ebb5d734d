/*
 * Serves the engine's buffered reads from files that PackFileSystem opens. InstallVFileHooks
 * stores the file system and registers the create and access functions; the constructor then opens
 * through the stored pointer, and reads arrive at BufferedRead by way of PlainRead or SwapRead.
 * m_uiPos is the next undelivered byte in the buffer and m_uiBufferReadSize the end of the valid
 * ones. The underlying file stands at that end, ahead of the reader, and both BufferedRead and
 * Seek count on this.
 */
#include "files/NiVFile.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>

#include "files/PackFileSystem.h"
#include "files/ShaderRoot.h"

namespace {

std::atomic<PackFileSystem*> g_fileSystem{nullptr};

}  // namespace

void InstallVFileHooks(PackFileSystem* fileSystem) {
    // Stored before the hooks go in, so that the first open through them finds a file system.
    g_fileSystem = fileSystem;
    NiFile::SetFileCreateFunc(&CreateNiVFile);
    NiFile::SetFileAccessFunc(&NiVFileAccess);
}

void ForgetVFileSystem() { g_fileSystem = nullptr; }

PackFileSystem* GetVFileSystem() { return g_fileSystem; }

NiFile* CreateNiVFile(const char* path, NiFile::OpenMode mode, unsigned int bufferSize) {
    return new NiVFile(path, mode, bufferSize);
}

bool NiVFileAccess(const char* path, NiFile::OpenMode mode) {
    std::string relative;
    MakeShaderRootRelative(relative, path ? path : "");
    // A file object in a writing mode opens nothing, but the probe asks whether the file opens at all.
    const NiVFile probe(relative.c_str(), NiFile::READ_ONLY, 0);
    // The probe closes its file as it goes out of scope, so an access test holds a pooled object
    // only for the length of this call.
    return static_cast<bool>(probe);
}

NiVFile::NiVFile(const char* path, OpenMode mode, unsigned int bufferSize) {
    m_pfnRead = &PlainRead;
    m_pfnWrite = &NoWrite;
    m_eMode = mode;
    // Writes would only fill the buffer of a read-only file: a writing mode opens nothing.
    PackFileSystem* fileSystem = GetVFileSystem();
    if (mode == READ_ONLY && path && fileSystem)
        vfile_ = fileSystem->OpenVFile(path, kVFileRead);
    m_bGood = vfile_ != nullptr;
    if (vfile_ && bufferSize > 0)
        AllocateBuffer(bufferSize);
}

NiVFile::~NiVFile() {
    // Also when no longer good: the pooled object must go back to its pool.
    if (vfile_)
        vfile_->Close();
    vfile_ = nullptr;
}

void NiVFile::SetEndianSwap(bool doSwap) {
    m_pfnRead = doSwap ? &SwapRead : &PlainRead;
    m_pfnWrite = &NoWrite;
}

unsigned int NiVFile::BufferedRead(void* buffer, unsigned int bytes) {
    if (!m_bGood || !vfile_)
        return 0;
    auto* out = static_cast<char*>(buffer);
    // Unsigned, so m_uiPos must not pass m_uiBufferReadSize, or the difference would wrap to a
    // huge count.
    const unsigned int available = m_uiBufferReadSize - m_uiPos;
    if (bytes <= available) {
        if (bytes > 0)
            std::memcpy(out, m_pBuffer + m_uiPos, bytes);
        m_uiPos += bytes;
        return bytes;
    }
    if (available > 0)
        std::memcpy(out, m_pBuffer + m_uiPos, available);
    Flush();
    const unsigned int rest = bytes - available;
    // A rest larger than the whole buffer goes straight to the caller's memory. With a 4096-byte
    // buffer and 96 bytes left in it, a request for 5000 copies 96 and reads 4904 directly; a
    // request for 1000 copies 96, refills the buffer and takes 904 from it, which leaves m_uiPos
    // at 904.
    if (rest > m_uiBufferAllocSize)
        return available + ReadCountingPosition(*vfile_, out + available, rest);
    m_uiBufferReadSize = ReadCountingPosition(*vfile_, m_pBuffer, m_uiBufferAllocSize);
    // Near the end of the file the refill may bring less than was asked for, and the caller gets
    // the smaller count.
    const unsigned int taken = std::min(rest, m_uiBufferReadSize);
    if (taken > 0)
        std::memcpy(out + available, m_pBuffer, taken);
    m_uiPos = taken;
    return available + taken;
}

unsigned int NiVFile::PlainRead(NiBinaryStream* stream, void* buffer, unsigned int bytes, const unsigned int*,
                                unsigned int) {
    return static_cast<NiVFile*>(stream)->BufferedRead(buffer, bytes);
}

unsigned int NiVFile::SwapRead(NiBinaryStream* stream, void* buffer, unsigned int bytes,
                               const unsigned int* componentSizes, unsigned int numComponents) {
    if (bytes == 0)
        return 0;
    const unsigned int delivered = static_cast<NiVFile*>(stream)->BufferedRead(buffer, bytes);
    // Swaps just the bytes that arrived; after a short read the remainder of the caller's buffer
    // is left alone.
    DoByteSwap(buffer, delivered, componentSizes, numComponents);
    return delivered;
}

unsigned int NiVFile::NoWrite(NiBinaryStream*, const void*, unsigned int, const unsigned int*, unsigned int) {
    return 0;
}

void NiVFile::Seek(int offset, int origin) {
    // Not only while good: a seek is what makes a file good again after one that left it at a
    // position past 2^31, which the file object reports as negative.
    if (!vfile_)
        return;
    // With 100 bytes buffered and 30 delivered, an offset of 50 only moves m_uiPos to 80. An
    // offset of 200 leaves the buffer; the file is already 70 bytes ahead of the reader, so it
    // moves by 130.
    if (origin == ms_iSeekCur) {
        const int64_t inBuffer = static_cast<int64_t>(m_uiPos) + offset;
        if (inBuffer >= 0 && inBuffer < static_cast<int64_t>(m_uiBufferReadSize)) {
            m_uiPos = static_cast<unsigned int>(inBuffer);
            // A negative offset becomes a large unsigned value, and the wrapping addition still
            // gives the lower position.
            m_uiAbsoluteCurrentPos += static_cast<unsigned int>(offset);
            return;
        }
        // The file stands past the buffered bytes not yet delivered.
        offset += static_cast<int>(m_uiPos) - static_cast<int>(m_uiBufferReadSize);
    }
    Flush();
    const int32_t vfileOrigin = origin == ms_iSeekSet   ? kVFileSeekStart
                                : origin == ms_iSeekCur ? kVFileSeekCurrent
                                                        : kVFileSeekEnd;
    const int32_t position = vfile_->Seek(offset, vfileOrigin);
    m_bGood = position >= 0;
    if (m_bGood)
        m_uiAbsoluteCurrentPos = static_cast<unsigned int>(position);
}

unsigned int NiVFile::GetFileSize() {
    if (!vfile_)
        return 0;
    // A seek by 0 reports where the file stands. That place has to be restored afterwards, because
    // the buffered bytes stay in use and the next refill continues from it.
    const int32_t current = std::max(vfile_->Seek(0, kVFileSeekCurrent), 0);
    const int32_t end = vfile_->Seek(0, kVFileSeekEnd);
    vfile_->Seek(current, kVFileSeekStart);
    return end > 0 ? static_cast<unsigned int>(end) : 0;
}
