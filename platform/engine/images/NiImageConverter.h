#pragma once
// Image files into pixel data. One converter is current for the process; texture loads read their
// files through it. The base converter reads no files; NiDevImageConverter reads BMP, TGA and DDS
// and whatever readers are added to it. Safe to use from several threads at once.

#include "platform/engine/core/NiObject.h"
#include "platform/engine/core/NiPointer.h"
#include "platform/engine/images/NiPixelData.h"

class NiImageConverter : public NiObject {
    NiDeclareRTTI;

public:
    NiImageConverter();
    ~NiImageConverter() override;

    // The current converter (null until one is set); the caller's reference keeps it alive.
    static NiPointer<NiImageConverter> GetImageConverter();
    static void SetImageConverter(NiImageConverter* converter);

    // Whether a reader takes the file's extension.
    virtual bool CanReadImageFile(const char* fileName) const;
    // The file, opened through the engine's file factory, in the format nearest to the file's own:
    // RGBA32 with alpha, RGB24 without, RGBA16 for 4-4-4-4 data, DXT blocks kept. Null when the
    // file is missing, unreadable, corrupt or of no kind a reader takes.
    virtual NiPixelData* ReadImageFile(const char* fileName) const;

    // A copy of source in destFormat (RGBA32, RGB24, RGBA16, or the source's own format), with all
    // levels or only the first. Decodes DXT blocks and palettes. Null for any other target.
    static NiPixelData* ConvertPixelData(const NiPixelData& source, const NiPixelFormat& destFormat, bool mipmap);
};

using NiImageConverterPtr = NiPointer<NiImageConverter>;
