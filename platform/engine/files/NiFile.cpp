#include "platform/engine/files/NiFile.h"

#include "platform/engine/files/NiFileTestHooks.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace {

std::atomic<NiFile::FileCreateFunc> g_createFunc{&NiFile::DefaultFileCreateFunc};
std::atomic<NiFile::FileAccessFunc> g_accessFunc{&NiFile::DefaultFileAccessFunc};

struct OpenCounter {
    std::mutex mutex;
    std::map<std::string, unsigned int> byPath;
    unsigned int total = 0;
    std::vector<std::string> diskOpens;
};

OpenCounter& Counter() {
    static OpenCounter counter;
    return counter;
}

void CountOpen(const char* path) {
    OpenCounter& counter = Counter();
    std::lock_guard<std::mutex> lock(counter.mutex);
    ++counter.byPath[path];
    ++counter.total;
}

void RecordDiskOpen(const char* path) {
    OpenCounter& counter = Counter();
    std::lock_guard<std::mutex> lock(counter.mutex);
    counter.diskOpens.push_back(path);
}

const char* HostMode(NiFile::OpenMode mode) {
    switch (mode) {
        case NiFile::READ_ONLY:
            return "rb";
        case NiFile::APPEND_ONLY:
            return "ab";
        default:
            return "wb";
    }
}

}  // namespace

unsigned int NiFileTestGetOpenCount(const std::string& path) {
    OpenCounter& counter = Counter();
    std::lock_guard<std::mutex> lock(counter.mutex);
    auto it = counter.byPath.find(path);
    return it == counter.byPath.end() ? 0 : it->second;
}

unsigned int NiFileTestGetTotalOpenCount() {
    OpenCounter& counter = Counter();
    std::lock_guard<std::mutex> lock(counter.mutex);
    return counter.total;
}

std::vector<std::string> NiFileTestGetDiskOpens() {
    OpenCounter& counter = Counter();
    std::lock_guard<std::mutex> lock(counter.mutex);
    return counter.diskOpens;
}

void NiFileTestResetOpenCounts() {
    OpenCounter& counter = Counter();
    std::lock_guard<std::mutex> lock(counter.mutex);
    counter.byPath.clear();
    counter.total = 0;
    counter.diskOpens.clear();
}

// ---- Factory and hooks ---------------------------------------------------------------------------

NiFile* NiFile::GetFile(const char* path, OpenMode mode, unsigned int bufferSize) {
    if (!path)
        return nullptr;
    CountOpen(path);
    return g_createFunc.load()(path, mode, bufferSize);
}

bool NiFile::Access(const char* path, OpenMode mode) {
    if (!path)
        return false;
    return g_accessFunc.load()(path, mode);
}

void NiFile::SetFileCreateFunc(FileCreateFunc func) { g_createFunc = func ? func : &DefaultFileCreateFunc; }
void NiFile::SetFileAccessFunc(FileAccessFunc func) { g_accessFunc = func ? func : &DefaultFileAccessFunc; }
NiFile::FileCreateFunc NiFile::GetFileCreateFunc() { return g_createFunc.load(); }
NiFile::FileAccessFunc NiFile::GetFileAccessFunc() { return g_accessFunc.load(); }

NiFile* NiFile::DefaultFileCreateFunc(const char* path, OpenMode mode, unsigned int bufferSize) {
    return new NiFile(path, mode, bufferSize);
}

bool NiFile::DefaultFileAccessFunc(const char* path, OpenMode mode) {
    if (mode == READ_ONLY) {
        HostFileInfo info;
        return HostFileStat(path, info) && !info.isDirectory;
    }
    std::string hostPath;
    if (!HostPath(path, true, hostPath))
        return false;
    HostFileInfo info;
    return !(HostFileStat(path, info) && info.isDirectory);
}

// ---- Construction ----------------------------------------------------------------------------------

NiFile::NiFile() {
    m_pfnRead = &FileRead;
    m_pfnWrite = &FileWrite;
}

NiFile::NiFile(const char* path, OpenMode mode, unsigned int bufferSize) : NiFile() {
    m_eMode = mode;
    if (!path)
        return;
    RecordDiskOpen(path);
    m_pFile = HostFileOpen(path, HostMode(mode));
    if (!m_pFile)
        return;
    m_bGood = bufferSize == 0 || AllocateBuffer(bufferSize);
}

NiFile::~NiFile() {
    if (m_pFile) {
        if (m_bGood)
            Flush();
        std::fclose(m_pFile);
        m_pFile = nullptr;
    }
    ReleaseBuffer();
}

bool NiFile::AllocateBuffer(unsigned int size) {
    ReleaseBuffer();
    m_pBuffer = NiAlloc<char>(size);
    if (!m_pBuffer)
        return false;
    m_uiBufferAllocSize = size;
    return true;
}

void NiFile::ReleaseBuffer() {
    NiFree(m_pBuffer);
    m_pBuffer = nullptr;
    m_uiBufferAllocSize = 0;
    m_uiBufferReadSize = 0;
    m_uiPos = 0;
}

NiFile::operator bool() const { return m_bGood; }

void NiFile::SetEndianSwap(bool doSwap) {
    m_pfnRead = doSwap ? &FileReadSwap : &FileRead;
    m_pfnWrite = doSwap ? &FileWriteSwap : &FileWrite;
}

// ---- Buffered transfers --------------------------------------------------------------------------

bool NiFile::Flush() {
    if (m_eMode != READ_ONLY) {
        if (m_uiPos > 0 && m_pFile) {
            const size_t written = std::fwrite(m_pBuffer, 1, m_uiPos, m_pFile);
            if (written != m_uiPos) {
                m_bGood = false;
                return false;
            }
        }
    } else {
        m_uiBufferReadSize = 0;
    }
    m_uiPos = 0;
    return true;
}

unsigned int NiFile::DiskRead(void* buffer, unsigned int bytes) {
    if (!m_bGood || !m_pFile || m_eMode != READ_ONLY || bytes == 0)
        return 0;
    auto* dst = static_cast<char*>(buffer);
    const unsigned int available = m_uiBufferReadSize - m_uiPos;
    if (bytes <= available) {
        std::memcpy(dst, m_pBuffer + m_uiPos, bytes);
        m_uiPos += bytes;
        return bytes;
    }
    if (available > 0)
        std::memcpy(dst, m_pBuffer + m_uiPos, available);
    Flush();
    const unsigned int rest = bytes - available;
    if (rest > m_uiBufferAllocSize)
        return available + static_cast<unsigned int>(std::fread(dst + available, 1, rest, m_pFile));
    m_uiBufferReadSize = static_cast<unsigned int>(std::fread(m_pBuffer, 1, m_uiBufferAllocSize, m_pFile));
    const unsigned int taken = std::min(rest, m_uiBufferReadSize);
    std::memcpy(dst + available, m_pBuffer, taken);
    m_uiPos = taken;
    return available + taken;
}

unsigned int NiFile::DiskWrite(const void* buffer, unsigned int bytes) {
    if (!m_bGood || !m_pFile || m_eMode == READ_ONLY || bytes == 0)
        return 0;
    const auto* src = static_cast<const char*>(buffer);
    const unsigned int room = m_uiBufferAllocSize - m_uiPos;
    if (bytes <= room) {
        std::memcpy(m_pBuffer + m_uiPos, src, bytes);
        m_uiPos += bytes;
        return bytes;
    }
    if (room > 0)
        std::memcpy(m_pBuffer + m_uiPos, src, room);
    m_uiPos = m_uiBufferAllocSize;
    if (!Flush())
        return 0;
    const unsigned int rest = bytes - room;
    if (rest >= m_uiBufferAllocSize)
        return room + static_cast<unsigned int>(std::fwrite(src + room, 1, rest, m_pFile));
    std::memcpy(m_pBuffer, src + room, rest);
    m_uiPos = rest;
    return bytes;
}

unsigned int NiFile::FileRead(NiBinaryStream* stream, void* buffer, unsigned int bytes, const unsigned int*,
                              unsigned int) {
    return static_cast<NiFile*>(stream)->DiskRead(buffer, bytes);
}

unsigned int NiFile::FileWrite(NiBinaryStream* stream, const void* buffer, unsigned int bytes, const unsigned int*,
                               unsigned int) {
    return static_cast<NiFile*>(stream)->DiskWrite(buffer, bytes);
}

unsigned int NiFile::FileReadSwap(NiBinaryStream* stream, void* buffer, unsigned int bytes,
                                  const unsigned int* componentSizes, unsigned int numComponents) {
    const unsigned int delivered = static_cast<NiFile*>(stream)->DiskRead(buffer, bytes);
    DoByteSwap(buffer, delivered, componentSizes, numComponents);
    return delivered;
}

unsigned int NiFile::FileWriteSwap(NiBinaryStream* stream, const void* buffer, unsigned int bytes,
                                   const unsigned int* componentSizes, unsigned int numComponents) {
    if (bytes == 0)
        return 0;
    void* swapped = NiMalloc(bytes);
    if (!swapped)
        return 0;
    std::memcpy(swapped, buffer, bytes);
    DoByteSwap(swapped, bytes, componentSizes, numComponents);
    const unsigned int accepted = static_cast<NiFile*>(stream)->DiskWrite(swapped, bytes);
    NiFree(swapped);
    return accepted;
}

// ---- Positioning -----------------------------------------------------------------------------------

void NiFile::Seek(int offset) { Seek(offset, ms_iSeekCur); }

void NiFile::Seek(int offset, int origin) {
    if (!m_bGood || !m_pFile)
        return;
    long target = offset;
    if (origin == ms_iSeekCur && m_eMode == READ_ONLY) {
        const long inBuffer = static_cast<long>(m_uiPos) + offset;
        if (inBuffer >= 0 && inBuffer < static_cast<long>(m_uiBufferReadSize)) {
            m_uiPos = static_cast<unsigned int>(inBuffer);
            m_uiAbsoluteCurrentPos += static_cast<unsigned int>(offset);
            return;
        }
        // The host file stands past the buffered bytes not yet delivered.
        target -= static_cast<long>(m_uiBufferReadSize) - static_cast<long>(m_uiPos);
    }
    if (!Flush())
        return;
    const int whence = origin == ms_iSeekSet ? SEEK_SET : origin == ms_iSeekCur ? SEEK_CUR : SEEK_END;
    m_bGood = std::fseek(m_pFile, target, whence) == 0;
    if (m_bGood)
        m_uiAbsoluteCurrentPos = static_cast<unsigned int>(std::ftell(m_pFile));
}

unsigned int NiFile::GetFileSize() {
    if (!m_pFile)
        return 0;
    if (m_eMode != READ_ONLY && m_bGood)
        Flush();
    const long current = std::ftell(m_pFile);
    if (current < 0 || std::fseek(m_pFile, 0, SEEK_END) != 0)
        return 0;
    const long end = std::ftell(m_pFile);
    std::fseek(m_pFile, current, SEEK_SET);
    if (end <= 0)
        return 0;
    return end > static_cast<long>(UINT32_MAX) ? UINT32_MAX : static_cast<unsigned int>(end);
}
