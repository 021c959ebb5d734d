#pragma once
// The library's file-access service. It owns the process-wide PackFileSystem: making the one
// CResource builds the file system and points the engine's file hooks at it; destroying it takes
// both down again.

#include "files/IResource.h"

class CResource : public IResource {
public:
    // Makes the CResource when there is none.
    static void CreateInstance();
    // The CResource, made when there is none.
    static CResource* GetInstance();
    // Deletes it, so that a later start-up makes a new one (which reads the package list again).
    static void DestroyInstance();

    ~CResource() override;
    CResource(const CResource&) = delete;
    CResource& operator=(const CResource&) = delete;

    bool LoadNiStream(const char* path, NiStream* stream) override;
    gbActorManager* LoadKfm(const char* path) override;
    bool GetPackedData(const char* name, const unsigned char** data, uint32_t* size) override;
    int32_t WhereIs(const char* name) override;
    PackFileSystem* GetFileSystem() override;
    void CloseAll() override;
    bool Exists(const char* name) override;
    CVFile* Open(const char* name, const char* mode) override;
    uint32_t Read(void* buffer, uint32_t size, uint32_t count, CVFile* file) override;
    void Close(CVFile* file) override;
    int32_t Seek(CVFile* file, int32_t offset, int32_t origin) override;
    int32_t Tell(CVFile* file) override;
    uint32_t GetSize(CVFile* file) override;

private:
    CResource();
};
