#pragma once
// The library's file layer: the pack archives listed in "datas\\package.cfg", one index of all
// their entries, and two fixed pools of file objects (10 on disk, 100 for pack entries).
// Opens and existence tests run under one lock, since the client's thread and the loading
// thread both open files; an object, once handed out, belongs to its opener alone.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "files/CVDiskFile.h"
#include "files/CVPackFile.h"
#include "files/PackArchiveReader.h"
#include "platform/engine/files/NiCriticalSection.h"

// What the index holds for one entry name.
struct PackEntry {
    PackArchiveReader* reader = nullptr;
    uint32_t unused = 0;
    uint32_t dataOffset = 0;
    uint32_t uncompressedSize = 0;
    uint32_t compressedSize = 0;
};

// Where VFileExists looks; both may be given.
constexpr uint8_t kVFileInIndex = 1;
constexpr uint8_t kVFileOnDisk = 2;

// The two pools of file objects.
enum class FilePool { Disk, Pack };

struct MountedPack {
    // At most 255 characters.
    std::string path;
    std::unique_ptr<PackArchiveReader> reader;
};

class PackFileSystem {
public:
    static constexpr int kDiskPoolSize = 10;
    static constexpr int kPackPoolSize = 100;

    // Mounts the archives of "datas\\package.cfg" (relative to the current directory) that exist;
    // without the list every file comes from the disk.
    PackFileSystem();
    ~PackFileSystem();
    PackFileSystem(const PackFileSystem&) = delete;
    PackFileSystem& operator=(const PackFileSystem&) = delete;

    // Opens the archive and files its entries in the index, replacing entries of the same name.
    // False when it cannot be opened (or its path exceeds 255 characters).
    bool MountPack(const char* archivePath);

    // flags: kVFileRead, kVFileWrite, kVFileText. Unless writing, a name in the index (after the
    // root path is stripped) is inflated into a pack file object named by its key; otherwise, or
    // when that fails, the disk file of the name passed in is opened. Null when no disk object is
    // free, the disk open fails, or flags are 0.
    CVFile* OpenVFile(const char* name, uint32_t flags);
    // flags: kVFileInIndex (the root path is not stripped here), kVFileOnDisk, or both.
    bool VFileExists(const char* name, uint8_t flags);

    // Marks every object free and closes it, in use or not. Only for moments when no file is open
    // anywhere: it takes no lock, and pointers into pack buffers handed out before become invalid.
    void CloseAll();
    // The first free object of the pool; null when all are in use.
    CVFile* GetFreeFile(FilePool pool);

    const std::vector<MountedPack>& GetMountedPacks() const { return mounted_; }
    const std::map<std::string, PackEntry>& GetIndex() const { return index_; }

private:
    void ReadPackageList();
    CVFile* OpenFromIndex(const char* name, uint32_t flags);

    std::vector<MountedPack> mounted_;
    std::map<std::string, PackEntry> index_;
    std::vector<std::unique_ptr<CVDiskFile>> diskPool_;
    std::vector<std::unique_ptr<CVPackFile>> packPool_;
    NiCriticalSection lock_;
};

// The work path that pack lookups strip from the front of a name ("" until set).
void SetVFileRootPath(const std::string& rootPath);
const std::string& GetVFileRootPath();

// Opens with the flags a mode text names: "r" adds read, "w" write, "t" text, each by its presence.
// Null for a null file system, or a mode naming none of them.
CVFile* OpenVFileByMode(const char* name, const char* mode, PackFileSystem* fileSystem);
