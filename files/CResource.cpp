#include "files/CResource.h"

#include <cstring>
#include <string>

#include "files/CVPackFile.h"
#include "files/NiVFile.h"
#include "files/PackFileSystem.h"
#include "files/WhFile.h"
#include "files/gbActorManager.h"
#include "platform/engine/files/NiPath.h"
#include "platform/engine/stream/NiSearchPath.h"
#include "platform/engine/stream/NiStream.h"

namespace {
CResource* g_resource = nullptr;
PackFileSystem* g_fileSystem = nullptr;
}  // namespace

IResource::~IResource() = default;

void CResource::CreateInstance() {
    if (!g_resource)
        g_resource = new CResource;
}

CResource* CResource::GetInstance() {
    CreateInstance();
    return g_resource;
}

void CResource::DestroyInstance() {
    delete g_resource;
    g_resource = nullptr;
}

// GetFileSystem makes the file system here if need be, so the hooks have one from the start.
CResource::CResource() { InstallVFileHooks(GetFileSystem()); }

CResource::~CResource() {
    if (!g_fileSystem)
        return;
    // The hooks forget the file system before it goes, so that no engine open reaches a freed one.
    PackFileSystem* fileSystem = g_fileSystem;
    g_fileSystem = nullptr;
    ForgetVFileSystem();
    delete fileSystem;
}

bool CResource::LoadNiStream(const char* path, NiStream* stream) {
    // A path cut to fit would give the search path another file's folder.
    if (!path || !stream || std::strlen(path) > WhFile::kMaxNameLength)
        return false;
    WhFile file(path);

    std::string folder = path;
    NiPath::Standardize(folder);
    NiSearchPath* searchPath = new NiSearchPath;
    if (searchPath)
        searchPath->SetFilePath(folder.c_str());
    stream->SetSearchPath(searchPath);

    return stream->Load(&file);
}

gbActorManager* CResource::LoadKfm(const char* path) {
    return gbActorManager::CreateFromFile(path, false, true, nullptr);
}

bool CResource::GetPackedData(const char* name, const unsigned char** data, uint32_t* size) {
    if (!name || WhereIs(name) != 2)
        return false;
    CVFile* file = Open(name, "rb");
    if (!file)
        return false;
    // The open falls back to the disk when the entry does not inflate; such a file has no buffer.
    const auto* pack = dynamic_cast<const CVPackFile*>(file);
    if (!pack) {
        file->Close();
        return false;
    }
    if (data)
        *data = pack->GetData();
    if (size)
        *size = pack->GetSize();
    return true;
}

int32_t CResource::WhereIs(const char* name) {
    PackFileSystem* fileSystem = GetFileSystem();
    if (fileSystem->VFileExists(name, kVFileOnDisk))
        return 1;
    if (fileSystem->VFileExists(name, kVFileInIndex))
        return 2;
    return 0;
}

PackFileSystem* CResource::GetFileSystem() {
    if (!g_fileSystem)
        g_fileSystem = new PackFileSystem;
    return g_fileSystem;
}

void CResource::CloseAll() {
    if (g_fileSystem)
        g_fileSystem->CloseAll();
}

bool CResource::Exists(const char* name) { return GetFileSystem()->VFileExists(name, kVFileInIndex | kVFileOnDisk); }

CVFile* CResource::Open(const char* name, const char* mode) { return OpenVFileByMode(name, mode, GetFileSystem()); }

uint32_t CResource::Read(void* buffer, uint32_t size, uint32_t count, CVFile* file) {
    // A product past 32 bits would wrap to a small count and read what the caller never asked for.
    const uint64_t bytes = static_cast<uint64_t>(size) * count;
    if (!file || bytes > UINT32_MAX)
        return 0;
    return ReadCountingPosition(*file, buffer, static_cast<uint32_t>(bytes));
}

void CResource::Close(CVFile* file) {
    if (file)
        file->Close();
}

int32_t CResource::Seek(CVFile* file, int32_t offset, int32_t origin) {
    if (!file)
        return 0;
    const int32_t vfileOrigin = origin == 0 ? kVFileSeekStart : origin == 1 ? kVFileSeekCurrent : kVFileSeekEnd;
    file->Seek(offset, vfileOrigin);
    return 0;
}

// Seeking by zero from the current position moves nothing and returns where the file stands.
int32_t CResource::Tell(CVFile* file) { return file ? file->Seek(0, kVFileSeekCurrent) : 0; }

uint32_t CResource::GetSize(CVFile* file) { return file ? file->GetSize() : 0; }
