/*
 * Picks an image reader by file extension and lets it decode a file opened through
 * NiFile::GetFile. Lookups share m_kReadersLock and AddReader takes it exclusively, so readers can
 * be added while other threads load images.
 */
#include "platform/engine/images/NiDevImageConverter.h"

#include "platform/engine/files/NiFile.h"
#include "platform/engine/files/NiPath.h"
#include "platform/engine/images/NiBMPReader.h"
#include "platform/engine/images/NiDDSReader.h"
#include "platform/engine/images/NiTGAReader.h"

#include <mutex>
#include <string>

NiImplementRTTI(NiDevImageConverter, NiImageConverter);

NiDevImageConverter::NiDevImageConverter() {
    m_kReaders.emplace_back(new NiBMPReader);
    m_kReaders.emplace_back(new NiTGAReader);
    m_kReaders.emplace_back(new NiDDSReader);
}

NiDevImageConverter::~NiDevImageConverter() = default;

void NiDevImageConverter::AddReader(NiImageReader* reader) {
    if (!reader)
        return;
    // Appending may reallocate the vector under a running search, hence the exclusive lock. The
    // readers themselves don't move, as the vector holds only pointers to them.
    std::unique_lock<std::shared_mutex> lock(m_kReadersLock);
    m_kReaders.emplace_back(reader);
}

const NiImageReader* NiDevImageConverter::FindReader(const char* fileName) const {
    if (!fileName)
        return nullptr;
    std::string extension;
    NiPath::Split(fileName, nullptr, nullptr, nullptr, &extension);
    std::shared_lock<std::shared_mutex> lock(m_kReadersLock);
    // Searching from the back makes the latest reader win, so an added one can replace a built-in
    // one.
    for (auto it = m_kReaders.rbegin(); it != m_kReaders.rend(); ++it)
        if ((*it)->CanReadFile(extension.c_str()))
            return it->get();
    return nullptr;
}

bool NiDevImageConverter::CanReadImageFile(const char* fileName) const { return FindReader(fileName) != nullptr; }

NiPixelData* NiDevImageConverter::ReadImageFile(const char* fileName) const {
    // Readers are never removed while the converter lives, so one found stays valid unlocked.
    const NiImageReader* reader = FindReader(fileName);
    if (!reader)
        return nullptr;
    std::unique_ptr<NiFile> file(NiFile::GetFile(fileName, NiFile::READ_ONLY, NiFile::DEFAULT_BUFFER_SIZE));
    // The factory may give null or a file that is not good, so both are tested before reading.
    if (!file || !*file)
        return nullptr;
    return reader->ReadFile(*file);
}
