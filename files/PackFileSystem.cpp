/*
 * Opens files by name, from the mounted pack archives first and otherwise from the disk. The
 * constructor mounts the archives of the package list, whose records fill index_, and makes two
 * fixed pools of file objects. OpenVFile, under the lock, searches index_ unless writing is asked
 * for, then tries a disk object. The objects belong to the pools: callers close them and do not
 * delete them. The root path is one setting shared by the whole process.
 */
#include "files/PackFileSystem.h"

#include <cctype>

#include "app/core/TextUtil.h"
#include "files/PackNames.h"
#include "platform/win/Windows.h"

namespace {

constexpr size_t kMaxArchivePath = 255;
// The package list's tokens are read with a bound of 255 characters; one that reaches it may have
// been cut short, so it names no archive.
constexpr size_t kMaxListToken = 255;
constexpr size_t kMaxStrippedName = 511;
constexpr size_t kMaxKey = 1023;

// Made on first use, so it is ready even for a caller that runs during static initialisation.
std::string& RootPath() {
    static std::string root;
    return root;
}

bool IsBlank(int c) { return c != EOF && std::isspace(static_cast<unsigned char>(c)); }

}  // namespace

void SetVFileRootPath(const std::string& rootPath) { RootPath() = rootPath; }

const std::string& GetVFileRootPath() { return RootPath(); }

PackFileSystem::PackFileSystem() {
    ReadPackageList();
    for (int i = 0; i < kDiskPoolSize; ++i)
        diskPool_.push_back(std::make_unique<CVDiskFile>());
    for (int i = 0; i < kPackPoolSize; ++i)
        packPool_.push_back(std::make_unique<CVPackFile>());
}

PackFileSystem::~PackFileSystem() {
    // The pooled files go before the readers, because the index entries they are opened from hold
    // bare pointers to those readers.
    diskPool_.clear();
    packPool_.clear();
    for (MountedPack& pack : mounted_)
        pack.reader->Release();
    mounted_.clear();
    index_.clear();
}

void PackFileSystem::ReadPackageList() {
    FILE* list = HostFileOpen("datas\\package.cfg", "rt");
    if (!list)
        return;
    // Each line names one archive by its first token; the rest of the line is ignored.
    for (int c = 0; c != EOF;) {
        std::string token;
        c = std::getc(list);
        // Stops at a line end, so that a blank line gives an empty token and does not swallow the
        // next line.
        while (c != '\n' && IsBlank(c))
            c = std::getc(list);
        while (c != EOF && !IsBlank(c)) {
            // Further characters are read but dropped. A token of 300 characters stays at 255 and
            // is refused below.
            if (token.size() < kMaxListToken)
                token.push_back(static_cast<char>(c));
            c = std::getc(list);
        }
        while (c != EOF && c != '\n')
            c = std::getc(list);
        if (token.empty() || token.size() >= kMaxListToken)
            continue;

        const std::string path = "datas\\" + token;
        // The prefix takes 6 of the 255 characters, so the longest token that can be mounted has
        // 249.
        if (path.size() <= kMaxArchivePath && FileExistsOnDisk(path.c_str()))
            MountPack(path.c_str());
    }
    std::fclose(list);
}

bool PackFileSystem::MountPack(const char* archivePath) {
    // A path cut to fit could name another archive.
    if (!archivePath || std::char_traits<char>::length(archivePath) > kMaxArchivePath)
        return false;
    auto reader = std::make_unique<PackArchiveReader>();
    if (!reader->Open(archivePath))
        return false;

    PackIndexRecord record;
    std::string key;
    for (bool more = reader->FirstEntry(record); more; more = reader->NextEntry(record)) {
        if (!reader->EntryDataFits(record))
            continue;
        // OpenFromIndex and VFileExists put names through the same function; a key built in
        // another way would not be found.
        NormalizePackName(key, record.name.c_str());
        // Assignment replaces an earlier entry, so when two archives hold the same name, the one
        // listed later wins.
        index_[key] =
            PackEntry{reader.get(), record.unused, record.dataOffset, record.uncompressedSize, record.compressedSize};
    }
    // Moving the unique_ptr leaves the reader at its address, so the pointers just stored in
    // index_ stay valid.
    mounted_.push_back(MountedPack{archivePath, std::move(reader)});
    return true;
}

CVFile* PackFileSystem::OpenVFile(const char* name, uint32_t flags) {
    // An object in use with flags 0 would look free and be handed out twice.
    if (!name || flags == 0)
        return nullptr;
    const NiCriticalSectionLock scope(lock_);
    if (!(flags & kVFileWrite)) {
        // Any failure in the index, whether an unknown name, no free pack object or an entry that
        // does not open, falls through to the disk.
        if (CVFile* file = OpenFromIndex(name, flags))
            return file;
    }
    auto* disk = static_cast<CVDiskFile*>(GetFreeFile(FilePool::Disk));
    if (!disk || !disk->Open(name, flags))
        return nullptr;
    disk->name_ = name;
    return disk;
}

CVFile* PackFileSystem::OpenFromIndex(const char* name, uint32_t flags) {
    const std::string lowerName = ToLowerCopy(name);
    const std::string lowerRoot = ToLowerCopy(GetVFileRootPath());
    std::string_view source = lowerName;
    // With the root "c:\game\", the name "C:\Game\datas\a.nif" is looked up as "datas\a.nif". The
    // limit of 511 applies to what is left after the root; a name outside the root may have up to
    // 1023 characters.
    if (source.starts_with(lowerRoot)) {
        source.remove_prefix(lowerRoot.size());
        if (source.size() > kMaxStrippedName)
            return nullptr;
    }
    if (source.size() > kMaxKey)
        return nullptr;

    std::string key;
    NormalizePackName(key, std::string(source).c_str());
    const auto found = index_.find(key);
    if (found == index_.end())
        return nullptr;
    auto* pack = static_cast<CVPackFile*>(GetFreeFile(FilePool::Pack));
    if (!pack || !pack->Open(found->second, flags))
        return nullptr;
    // A pack file carries its index key as its name, while a disk file keeps the name as the
    // caller gave it.
    pack->name_ = key;
    return pack;
}

bool PackFileSystem::VFileExists(const char* name, uint8_t flags) {
    if (!name)
        return false;
    const NiCriticalSectionLock scope(lock_);
    // The root is not taken off here, so a name must be relative, as in the archives, to be found
    // in the index.
    if (flags & kVFileInIndex) {
        std::string key;
        if (index_.count(NormalizePackName(key, name)) > 0)
            return true;
    }
    return (flags & kVFileOnDisk) && FileExistsOnDisk(name);
}

void PackFileSystem::CloseAll() {
    for (auto& file : diskPool_) {
        file->flags_.store(0, std::memory_order_release);
        file->Close();
    }
    for (auto& file : packPool_) {
        file->flags_.store(0, std::memory_order_release);
        file->Close();
    }
}

// The caller must hold the lock until the object is open: it looks free until then, and a second
// search would return the same one. Null when the whole pool is in use.
CVFile* PackFileSystem::GetFreeFile(FilePool pool) {
    if (pool == FilePool::Pack) {
        for (auto& file : packPool_)
            if (file->IsFree())
                return file.get();
    } else {
        for (auto& file : diskPool_)
            if (file->IsFree())
                return file.get();
    }
    return nullptr;
}

CVFile* OpenVFileByMode(const char* name, const char* mode, PackFileSystem* fileSystem) {
    if (!fileSystem || !mode)
        return nullptr;
    // Other letters are ignored: "rb" gives kVFileRead alone. A mode with none of r, w and t gives
    // 0, which OpenVFile refuses.
    const std::string_view text = mode;
    uint32_t flags = 0;
    if (text.find('r') != std::string_view::npos)
        flags |= kVFileRead;
    if (text.find('w') != std::string_view::npos)
        flags |= kVFileWrite;
    if (text.find('t') != std::string_view::npos)
        flags |= kVFileText;
    return fileSystem->OpenVFile(name, flags);
}
