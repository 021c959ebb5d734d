#include "files/CResource.h"

#include "files/NiVFile.h"
#include "files/PackFileSystem.h"

namespace {
CResource* g_resource = nullptr;
PackFileSystem* g_fileSystem = nullptr;
}  // namespace

void CResource::CreateInstance() {
    if (!g_resource) g_resource = new CResource;
}

CResource* CResource::GetInstance() {
    CreateInstance();
    return g_resource;
}

void CResource::DestroyInstance() {
    delete g_resource;
    g_resource = nullptr;
}

CResource::CResource() { InstallVFileHooks(GetFileSystem()); }

CResource::~CResource() {
    if (g_fileSystem) {
        delete g_fileSystem;
        g_fileSystem = nullptr;
        ForgetVFileSystem();
    }
}

PackFileSystem* CResource::GetFileSystem() {
    if (!g_fileSystem) g_fileSystem = new PackFileSystem;
    return g_fileSystem;
}
