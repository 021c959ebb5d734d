// Streaming of source textures. A file names its textures and never holds their pixels: a texture's
// block is its file name, format preferences and static flag, and loading reads the file found
// through the stream's search path.

#include "platform/engine/images/NiSourceTexture.h"
#include "platform/engine/stream/NiStream.h"
#include "platform/engine/stream/NiStreamTypes.h"
#include "platform/engine/stream/NifTypeGroups.h"

#include <cstring>
#include <string>

namespace {

bool LoadSourceTexture(NiStream& stream, NiObject*& object) {
    std::string fileName;
    uint32_t layout = 0, alpha = 0, mip = 0;
    bool isStatic = false;
    NiStreamReader& in = stream.Reader();
    if (!in.ReadString(fileName) || !in.Read(layout) || !in.Read(alpha) || !in.Read(mip) || !in.ReadBool(isStatic))
        return false;
    if (fileName.empty() || std::memchr(fileName.data(), 0, fileName.size()) ||
        layout > NiTexture::FormatPrefs::PIX_DEFAULT || alpha > NiTexture::FormatPrefs::ALPHA_DEFAULT ||
        mip > NiTexture::FormatPrefs::MIP_DEFAULT) {
        in.Fail();
        return false;
    }
    const NiTexture::FormatPrefs prefs{NiTexture::FormatPrefs::PixelLayout(layout),
                                       NiTexture::FormatPrefs::AlphaFormat(alpha),
                                       NiTexture::FormatPrefs::MipFlag(mip)};
    // A texture that cannot be read leaves its maps without a texture; the scene still loads.
    NiSourceTexture* texture = stream.LoadTexture(fileName.c_str(), prefs);
    if (texture)
        texture->SetStatic(isStatic);
    object = texture;
    return true;
}

bool SaveSourceTexture(NiStream& stream, const NiObject* object) {
    const auto* texture = static_cast<const NiSourceTexture*>(object);
    // Only textures of files can be named.
    const char* fileName = texture->GetFilename();
    if (!fileName || !*fileName)
        return false;
    const NiTexture::FormatPrefs& prefs = texture->GetFormatPreferences();
    NiStreamWriter& out = stream.Writer();
    out.WriteString(fileName);
    out.Write<uint32_t>(prefs.m_ePixelLayout);
    out.Write<uint32_t>(prefs.m_eAlphaFmt);
    out.Write<uint32_t>(prefs.m_eMipMapped);
    out.WriteBool(texture->GetStatic());
    return true;
}

// The file name without its folder: a loaded texture keeps the path its file was found under.
const char* FileNamePart(const char* path) {
    const char* name = path;
    for (const char* at = path; *at; ++at) {
        if (*at == '\\' || *at == '/')
            name = at + 1;
    }
    return name;
}

bool IsEqualSourceTexture(NiStreamCompare&, const NiObject* a, const NiObject* b) {
    const auto* x = static_cast<const NiSourceTexture*>(a);
    const auto* y = static_cast<const NiSourceTexture*>(b);
    return std::strcmp(FileNamePart(x->GetFilename()), FileNamePart(y->GetFilename())) == 0 &&
           x->GetFormatPreferences() == y->GetFormatPreferences() && x->GetStatic() == y->GetStatic();
}

}  // namespace

NiSourceTexture* NiStream::LoadTexture(const char* fileName, const NiTexture::FormatPrefs& prefs) {
    std::string found;
    if (!m_pkSearchPath || !m_pkSearchPath->FindFile(fileName, found))
        found = fileName;
    if (!m_bDeferTextures)
        return NiSourceTexture::Create(found.c_str(), prefs);
    NiSourceTexture* texture = NiSourceTexture::CreateDeferred(found.c_str(), prefs);
    if (texture)
        m_kDeferredTextures.emplace_back(texture);
    return texture;
}

void NiStream::CompleteDeferredTextures() {
    std::vector<NiTexturePtr> textures;
    textures.swap(m_kDeferredTextures);
    for (const NiTexturePtr& texture : textures)
        static_cast<NiSourceTexture*>(texture.Get())->PrepareForRenderer();
}

void NifRegisterTextureTypes() {
    NiStreamType type;
    type.m_pcName = NiSourceTexture::ms_RTTI.GetName();
    type.m_pkRTTI = &NiSourceTexture::ms_RTTI;
    type.m_pfnLoadNew = LoadSourceTexture;
    type.m_pfnSave = SaveSourceTexture;
    type.m_pfnIsEqual = IsEqualSourceTexture;
    NiStreamRegisterType(type);
}
