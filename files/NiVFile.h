#pragma once
// The engine's file over the library's file system: every engine file open reads a CVFile, from a
// pack entry or the disk, through the engine's buffering. The library only reads engine files: a
// file made in a writing mode is not good, so the engine sees that open fail.

#include "platform/engine/files/NiFile.h"

class CVFile;
class PackFileSystem;

class NiVFile : public NiFile {
public:
    // Opens path for reading through the remembered file system; bufferSize 0 reads unbuffered.
    NiVFile(const char* path, OpenMode mode, unsigned int bufferSize);
    ~NiVFile() override;

    using NiFile::Seek;
    void SetEndianSwap(bool doSwap) override;
    // origin: ms_iSeekSet, ms_iSeekCur, anything else from the end. A seek from the current
    // position that stays inside the buffered bytes does not touch the file. The file is good
    // after the seek when its new position is below 2^31, whether or not it was good before.
    void Seek(int offset, int origin) override;
    // The size of the underlying file; the position is unchanged. 0 without a file.
    unsigned int GetFileSize() override;

protected:
    CVFile* vfile_ = nullptr;

private:
    unsigned int BufferedRead(void* buffer, unsigned int bytes);

    static unsigned int PlainRead(NiBinaryStream* stream, void* buffer, unsigned int bytes,
                                  const unsigned int* componentSizes, unsigned int numComponents);
    static unsigned int SwapRead(NiBinaryStream* stream, void* buffer, unsigned int bytes,
                                 const unsigned int* componentSizes, unsigned int numComponents);
    static unsigned int NoWrite(NiBinaryStream* stream, const void* buffer, unsigned int bytes,
                                const unsigned int* componentSizes, unsigned int numComponents);
};

// Remembers the file system and makes CreateNiVFile and NiVFileAccess the engine's file create and
// access functions.
void InstallVFileHooks(PackFileSystem* fileSystem);
// Forgets the file system when it goes; the hooks stay installed and their opens fail.
void ForgetVFileSystem();
// The remembered file system, or null.
PackFileSystem* GetVFileSystem();

// A new NiVFile (the engine tests whether it is good and deletes it).
NiFile* CreateNiVFile(const char* path, NiFile::OpenMode mode, unsigned int bufferSize);
// Whether the file can be opened for reading, whatever the mode: the path is taken relative to the
// shader root first.
bool NiVFileAccess(const char* path, NiFile::OpenMode mode);
