#include "platform/engine/files/NiBinaryStream.h"

#include <algorithm>

NiBinaryStream::NiBinaryStream() = default;
NiBinaryStream::~NiBinaryStream() = default;

unsigned int NiBinaryStream::GetPosition() const { return m_uiAbsoluteCurrentPos; }

unsigned int NiBinaryStream::Read(void* buffer, unsigned int bytes) {
    const unsigned int one = 1;
    return BinaryRead(buffer, bytes, &one, 1);
}

unsigned int NiBinaryStream::Write(const void* buffer, unsigned int bytes) {
    const unsigned int one = 1;
    return BinaryWrite(buffer, bytes, &one, 1);
}

unsigned int NiBinaryStream::BinaryRead(void* buffer, unsigned int bytes, const unsigned int* componentSizes,
                                        unsigned int numComponents) {
    if (!m_pfnRead || (!buffer && bytes > 0))
        return 0;
    const unsigned int delivered = m_pfnRead(this, buffer, bytes, componentSizes, numComponents);
    m_uiAbsoluteCurrentPos += delivered;
    return delivered;
}

unsigned int NiBinaryStream::BinaryWrite(const void* buffer, unsigned int bytes, const unsigned int* componentSizes,
                                         unsigned int numComponents) {
    if (!m_pfnWrite || (!buffer && bytes > 0))
        return 0;
    const unsigned int accepted = m_pfnWrite(this, buffer, bytes, componentSizes, numComponents);
    m_uiAbsoluteCurrentPos += accepted;
    return accepted;
}

void NiBinaryStream::DoByteSwap(void* data, unsigned int bytes, const unsigned int* componentSizes,
                                unsigned int numComponents) {
    if (!data || !componentSizes || numComponents == 0)
        return;
    auto* p = static_cast<unsigned char*>(data);
    unsigned int done = 0;
    // A layout of empty components would never advance.
    if (std::all_of(componentSizes, componentSizes + numComponents, [](unsigned int s) { return s == 0; }))
        return;
    while (done < bytes) {
        for (unsigned int i = 0; i < numComponents; ++i) {
            const unsigned int size = componentSizes[i];
            if (size > bytes - done)
                return;
            std::reverse(p + done, p + done + size);
            done += size;
        }
    }
}
