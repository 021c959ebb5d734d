/*
 * Serves engine file opens from strings held in memory. The constructor puts Create and Access in
 * place of the engine's file functions; Create then looks the path up and hands out a MemoryFile
 * that reads straight from the stored string. The hooks reach the live source through g_source,
 * and its mutex guards both the stored files and the open counts.
 */
#include "MemoryFileSource.h"

#include <algorithm>
#include <cstring>

namespace pettest {

namespace {

// The hooks are plain function pointers without a context argument, so this is how they find their
// source.
MemoryFileSource* g_source = nullptr;

// An engine file over a byte string: reads only, through the stream's replaceable functions.
class MemoryFile : public NiFile {
public:
    explicit MemoryFile(const std::string* bytes) : bytes_(bytes) {
        // A null string stands for a failed open: the file exists as an object, but reads give 0
        // and seeks do nothing.
        m_bGood = bytes_ != nullptr;
        SetEndianSwap(false);
    }

    void SetEndianSwap(bool doSwap) override {
        m_pfnRead = doSwap ? &ReadSwap : &ReadPlain;
        m_pfnWrite = &WriteNothing;
    }
    void Seek(int offset) override { Seek(offset, ms_iSeekCur); }
    void Seek(int offset, int origin) override {
        if (!m_bGood)
            return;
        const long base = origin == ms_iSeekSet   ? 0
                          : origin == ms_iSeekCur ? static_cast<long>(at_)
                                                  : static_cast<long>(bytes_->size());
        // The end itself is a valid target, anything beyond it is not. In a 10-byte file at
        // position 4, a relative seek of 7 aims at 11: the file turns bad, the position stays 4,
        // and later seeks return at once.
        const long target = base + offset;
        m_bGood = target >= 0 && target <= static_cast<long>(bytes_->size());
        if (m_bGood)
            at_ = static_cast<size_t>(target);
        m_uiAbsoluteCurrentPos = static_cast<unsigned int>(at_);
    }
    unsigned int GetFileSize() override { return bytes_ ? static_cast<unsigned int>(bytes_->size()) : 0; }

private:
    static unsigned int ReadPlain(NiBinaryStream* stream, void* buffer, unsigned int bytes, const unsigned int*,
                                  unsigned int) {
        auto* self = static_cast<MemoryFile*>(stream);
        if (!self->m_bGood)
            return 0;
        // Near the end the read is cut short: asking for 8 bytes with 3 left copies 3 and returns
        // 3.
        const size_t n = std::min<size_t>(bytes, self->bytes_->size() - self->at_);
        if (n > 0)
            std::memcpy(buffer, self->bytes_->data() + self->at_, n);
        self->at_ += n;
        return static_cast<unsigned int>(n);
    }
    static unsigned int ReadSwap(NiBinaryStream* stream, void* buffer, unsigned int bytes, const unsigned int* sizes,
                                 unsigned int count) {
        const unsigned int n = ReadPlain(stream, buffer, bytes, sizes, count);
        // Swaps by the count really read, which may be less than the count asked for.
        DoByteSwap(buffer, n, sizes, count);
        return n;
    }
    static unsigned int WriteNothing(NiBinaryStream*, const void*, unsigned int, const unsigned int*, unsigned int) {
        return 0;
    }

    const std::string* bytes_;
    size_t at_ = 0;
};

}  // namespace

MemoryFileSource::MemoryFileSource()
    : previousCreate_(NiFile::GetFileCreateFunc()), previousAccess_(NiFile::GetFileAccessFunc()) {
    // Set before the hooks go in, since they use it without a null check; the destructor takes the
    // hooks out first for the same reason.
    g_source = this;
    NiFile::SetFileCreateFunc(&Create);
    NiFile::SetFileAccessFunc(&Access);
}

MemoryFileSource::~MemoryFileSource() {
    NiFile::SetFileCreateFunc(previousCreate_);
    NiFile::SetFileAccessFunc(previousAccess_);
    g_source = nullptr;
}

void MemoryFileSource::Add(const std::string& path, std::string bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    files_[path] = std::move(bytes);
}

unsigned int MemoryFileSource::OpenCount(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Uses find rather than the index operator, which would add an entry and is not allowed on a
    // const map.
    auto it = opens_.find(path);
    return it == opens_.end() ? 0 : it->second;
}

NiFile* MemoryFileSource::Create(const char* path, NiFile::OpenMode mode, unsigned int) {
    MemoryFileSource* self = g_source;
    std::lock_guard<std::mutex> lock(self->mutex_);
    auto it = self->files_.find(path);
    // An unknown path or a mode other than read-only yields a bad file, not a null pointer, and is
    // not counted as an open.
    if (it == self->files_.end() || mode != NiFile::READ_ONLY)
        return new MemoryFile(nullptr);
    ++self->opens_[path];
    // The file borrows the string. Entries of a std::map stay in place when other paths are added,
    // but the source must outlive the file.
    return new MemoryFile(&it->second);
}

bool MemoryFileSource::Access(const char* path, NiFile::OpenMode mode) {
    MemoryFileSource* self = g_source;
    std::lock_guard<std::mutex> lock(self->mutex_);
    return mode == NiFile::READ_ONLY && self->files_.count(path) > 0;
}

}  // namespace pettest
