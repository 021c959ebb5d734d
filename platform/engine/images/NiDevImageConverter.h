#pragma once
// The converter with readers: BMP, TGA and DDS built in, others added by extension.

#include "platform/engine/images/NiImageConverter.h"
#include "platform/engine/images/NiImageReader.h"

#include <memory>
#include <shared_mutex>
#include <vector>

class NiDevImageConverter : public NiImageConverter {
    NiDeclareRTTI;

public:
    NiDevImageConverter();
    ~NiDevImageConverter() override;

    // Takes the reader over; a reader added later wins over earlier ones for the same extension.
    // Null is ignored.
    void AddReader(NiImageReader* reader);

    bool CanReadImageFile(const char* fileName) const override;
    NiPixelData* ReadImageFile(const char* fileName) const override;

private:
    const NiImageReader* FindReader(const char* fileName) const;

    mutable std::shared_mutex m_kReadersLock;
    std::vector<std::unique_ptr<NiImageReader>> m_kReaders;  // never shrinks while the converter lives
};
