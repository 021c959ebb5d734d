#pragma once
// The engine's file: a buffered binary stream over a host file. Every engine open goes through
// NiFile::GetFile, whose create function an application may replace (to read from its own archives,
// say), and every existence probe through NiFile::Access and its replaceable access function.
// Constructing an NiFile directly opens a disk file and bypasses both.

#include "platform/engine/files/NiBinaryStream.h"

#include <cstdio>

class NiFile : public NiBinaryStream {
public:
    // 0 reads; every other mode writes.
    enum OpenMode { READ_ONLY = 0, WRITE_ONLY = 1, APPEND_ONLY = 2 };
    // Origins of Seek(offset, origin).
    enum { ms_iSeekSet = 0, ms_iSeekCur = 1, ms_iSeekEnd = 2 };
    static constexpr unsigned int DEFAULT_BUFFER_SIZE = 32768;

    // Makes a file object for a Windows path; the caller tests it and deletes it. May return a
    // file object that is not good, or null.
    using FileCreateFunc = NiFile* (*)(const char* path, OpenMode mode, unsigned int bufferSize);
    // Whether the path can be opened in the mode.
    using FileAccessFunc = bool (*)(const char* path, OpenMode mode);

    // The engine's file factory: the current create function's file, or null for a null path.
    // Safe from any thread.
    static NiFile* GetFile(const char* path, OpenMode mode, unsigned int bufferSize = DEFAULT_BUFFER_SIZE);
    // The current access function's answer; false for a null path.
    static bool Access(const char* path, OpenMode mode);

    // Null restores the disk default.
    static void SetFileCreateFunc(FileCreateFunc func);
    static void SetFileAccessFunc(FileAccessFunc func);
    static FileCreateFunc GetFileCreateFunc();
    static FileAccessFunc GetFileAccessFunc();
    // The defaults: a disk NiFile, and a disk probe (reading: an existing file that is not a
    // folder; writing: a path whose folder exists).
    static NiFile* DefaultFileCreateFunc(const char* path, OpenMode mode, unsigned int bufferSize);
    static bool DefaultFileAccessFunc(const char* path, OpenMode mode);

    // A disk file opened through the host-path translation, bypassing the create function. A
    // bufferSize of 0 reads and writes unbuffered.
    NiFile(const char* path, OpenMode mode, unsigned int bufferSize = DEFAULT_BUFFER_SIZE);
    ~NiFile() override;

    explicit operator bool() const override;
    void Seek(int offset) override;
    void SetEndianSwap(bool doSwap) override;
    // origin: ms_iSeekSet, ms_iSeekCur, or anything else from the end. A failed seek makes the
    // file not good.
    virtual void Seek(int offset, int origin);
    // Size of the file in bytes; the position is unchanged.
    virtual unsigned int GetFileSize();

    OpenMode GetOpenMode() const { return m_eMode; }

protected:
    // Opens nothing: for files over other storage that reuse the buffering fields.
    NiFile();

    // Allocates the buffer with the engine's allocator; false when that fails. Released by the
    // destructor.
    bool AllocateBuffer(unsigned int size);
    void ReleaseBuffer();

    // Writes out buffered bytes (writing modes) or drops them (reading); false on a short write,
    // which also makes the file not good.
    bool Flush();

    static unsigned int FileRead(NiBinaryStream* stream, void* buffer, unsigned int bytes,
                                 const unsigned int* componentSizes, unsigned int numComponents);
    static unsigned int FileWrite(NiBinaryStream* stream, const void* buffer, unsigned int bytes,
                                  const unsigned int* componentSizes, unsigned int numComponents);
    static unsigned int FileReadSwap(NiBinaryStream* stream, void* buffer, unsigned int bytes,
                                     const unsigned int* componentSizes, unsigned int numComponents);
    static unsigned int FileWriteSwap(NiBinaryStream* stream, const void* buffer, unsigned int bytes,
                                      const unsigned int* componentSizes, unsigned int numComponents);

    unsigned int m_uiBufferAllocSize = 0;  // bytes of m_pBuffer
    unsigned int m_uiBufferReadSize = 0;   // bytes valid in the buffer when reading
    unsigned int m_uiPos = 0;              // next byte of the buffer
    char* m_pBuffer = nullptr;
    OpenMode m_eMode = READ_ONLY;
    bool m_bGood = false;
    FILE* m_pFile = nullptr;  // null for files that open no disk file

private:
    unsigned int DiskRead(void* buffer, unsigned int bytes);
    unsigned int DiskWrite(const void* buffer, unsigned int bytes);
};
