#include "files/WhFile.h"

#include <cstring>

#include "files/NiVFile.h"
#include "files/PackFileSystem.h"

WhFile::WhFile(const char* name) {
    m_pfnRead = &PlainRead;
    m_pfnWrite = &NoWrite;
    const size_t length = name ? std::strlen(name) : 0;
    m_bNameFits = name && length <= kMaxNameLength;
    if (m_bNameFits)
        std::memcpy(m_acName, name, length + 1);
    m_bOpen = GetVFileSystem() != nullptr;
}

WhFile::~WhFile() {
    if (m_pkFile)
        m_pkFile->Close();
}

void WhFile::Seek(int count) {
    if (!m_pkFile)
        return;
    m_pkFile->Seek(count, kVFileSeekCurrent);
    m_uiAbsoluteCurrentPos += static_cast<unsigned int>(count);
}

void WhFile::SetEndianSwap(bool doSwap) {
    m_pfnRead = doSwap ? &SwapRead : &PlainRead;
    m_pfnWrite = &NoWrite;
}

void WhFile::CopyFrom(const WhFile& other) {
    if (&other == this)
        return;
    if (m_pkFile) {
        m_pkFile->Close();
        m_pkFile = nullptr;
    }
    m_uiAbsoluteCurrentPos = 0;
    m_pfnRead = other.m_pfnRead;
    m_pfnWrite = other.m_pfnWrite;
    m_bOpen = other.m_bOpen;
    m_bNameFits = other.m_bNameFits;
    std::memcpy(m_acName, other.m_acName, sizeof(m_acName));
}

unsigned int WhFile::ReadFromFile(void* buffer, unsigned int bytes) {
    PackFileSystem* fileSystem = GetVFileSystem();
    if (!fileSystem || !m_bOpen || !m_bNameFits)
        return 0;
    if (!m_pkFile)
        m_pkFile = fileSystem->OpenVFile(m_acName, kVFileRead);
    if (!m_pkFile)
        return 0;
    return ReadCountingPosition(*m_pkFile, buffer, bytes);
}

unsigned int WhFile::PlainRead(NiBinaryStream* stream, void* buffer, unsigned int bytes, const unsigned int*,
                               unsigned int) {
    return static_cast<WhFile*>(stream)->ReadFromFile(buffer, bytes);
}

unsigned int WhFile::SwapRead(NiBinaryStream* stream, void* buffer, unsigned int bytes,
                              const unsigned int* componentSizes, unsigned int numComponents) {
    const unsigned int delivered = static_cast<WhFile*>(stream)->ReadFromFile(buffer, bytes);
    DoByteSwap(buffer, delivered, componentSizes, numComponents);
    return delivered;
}

unsigned int WhFile::NoWrite(NiBinaryStream*, const void*, unsigned int, const unsigned int*, unsigned int) {
    return 0;
}
