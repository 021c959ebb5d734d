#include "files/TextureMergeRes.h"

#include "app/core/PixelBlend.h"
#include "app/core/TextUtil.h"
#include "platform/engine/files/NiFile.h"
#include "platform/engine/images/NiPNGReader.h"
#include "platform/engine/images/NiPixelData.h"

#include <algorithm>
#include <vector>

namespace {

constexpr unsigned int MERGE_FILE_BUFFER = 32768;

// The PNG file read from disk, past the engine's file hook; null when it cannot be read.
NiPixelDataPtr ReadDiskPng(const std::string& name) {
    if (name.empty())
        return nullptr;
    NiFile file(name.c_str(), NiFile::READ_ONLY, MERGE_FILE_BUFFER);
    if (!file)
        return nullptr;
    return NiPNGReader().ReadFile(file);
}

bool Is32Bit(const NiPixelData* pixels) { return pixels && pixels->GetPixelStride() == 4 && pixels->GetPixels(0); }

}  // namespace

NiImplementRTTI(TextureMergeRes, TextureRes);

TextureMergeRes::TextureMergeRes(const std::string& name) : TextureRes(RES_TEXTURE_MERGE, name) {
    std::vector<std::string> pieces;
    SplitString(pieces, name, "+", 0);
    if (!pieces.empty())
        firstName_ = pieces[0];
    if (pieces.size() > 1)
        secondName_ = pieces[1];
}

TextureMergeRes::~TextureMergeRes() = default;

void TextureMergeRes::Load() {
    const NiPixelDataPtr first = ReadDiskPng(firstName_);
    const NiPixelDataPtr second = ReadDiskPng(secondName_);
    // Blending past either image would read or write outside it: only two 32-bit images are
    // blended, over the size they share, each with its own row pitch.
    if (Is32Bit(first) && Is32Bit(second)) {
        const uint32_t width = std::min(first->GetWidth(0), second->GetWidth(0));
        const uint32_t height = std::min(first->GetHeight(0), second->GetHeight(0));
        BlendPixelRows(first->GetPixels(0), first->GetWidth(0) * first->GetPixelStride(), second->GetPixels(0),
                       second->GetWidth(0) * second->GetPixelStride(), width, height);
    }
    texturingProperty_ = first ? new NiTexturingProperty(static_cast<NiPixelData*>(first)) : new NiTexturingProperty;
    SetLoaded();
}
