#pragma once
// The library's file-access service. It owns the process-wide PackFileSystem: making the one
// CResource builds the file system and points the engine's file hooks at it; destroying it takes
// both down again.

class PackFileSystem;

class CResource {
public:
    // Makes the CResource when there is none.
    static void CreateInstance();
    // The CResource, made when there is none.
    static CResource* GetInstance();
    // Deletes it, so that a later start-up makes a new one.
    static void DestroyInstance();

    virtual ~CResource();

    // The process-wide file system, made when there is none.
    PackFileSystem* GetFileSystem();

private:
    CResource();
};
