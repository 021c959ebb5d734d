#pragma once
// The library's file-access service: stdio-like operations over the virtual file system, and the
// loaders of engine streams (NIF files) and of animated-model descriptions (KFM files). Every
// operation works on the process-wide PackFileSystem; a null name or file gives the failure value.
// Operations are declared in table order, the destructor first. It takes two table entries
// (complete and deleting), as IApp's does, so the operation of slot n sits at entry n + 1.

#include <cstdint>

class CVFile;
class NiStream;
class PackFileSystem;
class gbActorManager;

class IResource {
public:
    virtual ~IResource();

    // Loads the file into the stream, whose search path then looks for the files the model names
    // (textures) in the model's own folder. path: at most 259 characters.
    virtual bool LoadNiStream(const char* path, NiStream* stream) = 0;
    // The actor manager of a KFM file with its model and sequences loaded; null when the KFM or its
    // model cannot be read.
    virtual gbActorManager* LoadKfm(const char* path) = 0;
    // The inflated bytes of a name found only in the packs. The file stays open until CloseAll,
    // which also makes the bytes invalid; so every call uses up one object of the pack pool.
    virtual bool GetPackedData(const char* name, const unsigned char** data, uint32_t* size) = 0;
    // 1 on disk, 2 in a pack, 0 nowhere; the disk is asked first.
    virtual int32_t WhereIs(const char* name) = 0;
    // The file system, made when there is none.
    virtual PackFileSystem* GetFileSystem() = 0;
    // Closes every file of the file system; only when no file is in use anywhere.
    virtual void CloseAll() = 0;
    // On disk or in a pack.
    virtual bool Exists(const char* name) = 0;
    // mode: "r" read, "w" write, "t" text, each by its presence; null when it names none of them.
    virtual CVFile* Open(const char* name, const char* mode) = 0;
    // Reads size × count bytes; returns the bytes read (not items), by how far the position moved.
    // 0, reading nothing, when size × count exceeds 32 bits.
    virtual uint32_t Read(void* buffer, uint32_t size, uint32_t count, CVFile* file) = 0;
    virtual void Close(CVFile* file) = 0;
    // origin: 0 from the start, 1 from the current position, anything else from the end. Returns 0.
    virtual int32_t Seek(CVFile* file, int32_t offset, int32_t origin) = 0;
    virtual int32_t Tell(CVFile* file) = 0;
    virtual uint32_t GetSize(CVFile* file) = 0;
};
