/*
 * Creates textures from image files or from pixel data and passes them to the renderer through a
 * registered prepare function. Create loads the pixels, unless they are left to the renderer, then
 * prepares the texture and hands it back without a reference of its own. CreateDeferred stops
 * after loading. ReadPixelData does the reading through the current converter and applies the
 * format preferences. The prepare function and the default hint are process-wide atomics.
 */
#include "platform/engine/images/NiSourceTexture.h"

#include "platform/engine/images/NiImageConverter.h"
#include "platform/engine/renderer/NiDX9Renderer.h"

#include <atomic>

NiImplementRTTI(NiSourceTexture, NiTexture);

namespace {

std::atomic<NiSourceTexture::RendererPrepareFunc> g_prepareFunc{nullptr};
std::atomic<bool> g_loadDirectDefault{false};

}  // namespace

NiSourceTexture::NiSourceTexture(const char* fileName, const FormatPrefs& prefs, bool loadDirectToRendererHint)
    : m_kFilename(fileName ? fileName : ""), m_bLoadDirectToRendererHint(loadDirectToRendererHint) {
    m_kFormatPrefs = prefs;
}

// Ignores the release made inside HandOver, where dropping the last reference would otherwise
// destroy the texture about to be returned.
void NiSourceTexture::DeleteThis() {
    if (!m_bHandingOver)
        NiTexture::DeleteThis();
}

// Empties holder yet keeps the texture alive, even at a count of zero. The flag must be cleared
// again afterwards, or later releases would never delete the object; the caller should take a
// reference. holder must not be null.
NiSourceTexture* NiSourceTexture::HandOver(NiPointer<NiSourceTexture>& holder) {
    NiSourceTexture* texture = holder;
    texture->m_bHandingOver = true;
    holder = nullptr;
    texture->m_bHandingOver = false;
    return texture;
}

NiSourceTexture* NiSourceTexture::Create(const char* fileName, const FormatPrefs& prefs) {
    return Create(fileName, prefs, GetLoadDirectToRendererHintDefault());
}

NiSourceTexture* NiSourceTexture::Create(const char* fileName, const FormatPrefs& prefs,
                                         bool loadDirectToRendererHint) {
    if (!fileName)
        return nullptr;
    // Held by a reference while the renderer sees it, so that a reference it takes and drops
    // cannot destroy it.
    NiPointer<NiSourceTexture> texture = new NiSourceTexture(fileName, prefs, loadDirectToRendererHint);
    if (!texture)
        return nullptr;
    const bool renderer = GetRendererPrepareFunc() != nullptr;
    // Reading is skipped only when the hint is set and a prepare function exists; without one,
    // nothing else would supply the pixels.
    if (!(loadDirectToRendererHint && renderer) && !texture->LoadPixelDataFromFile())
        return nullptr;
    if (renderer && !texture->PrepareForRenderer())
        return nullptr;
    return HandOver(texture);
}

// Returns the texture even when the file cannot be read, so callers must check for pixel data.
NiSourceTexture* NiSourceTexture::CreateDeferred(const char* fileName, const FormatPrefs& prefs) {
    NiSourceTexture* texture = new NiSourceTexture(fileName, prefs, false);
    if (texture && fileName)
        texture->LoadPixelDataFromFile();
    return texture;
}

NiSourceTexture* NiSourceTexture::Create(NiPixelData* pixelData, const FormatPrefs& prefs) {
    if (!pixelData || !pixelData->GetPixels())
        return nullptr;
    NiPointer<NiSourceTexture> texture = new NiSourceTexture(nullptr, prefs, false);
    if (!texture)
        return nullptr;
    texture->KeepPixelData(pixelData);
    // The result is ignored here: the texture still holds its pixels, so preparing can be tried
    // again.
    if (GetRendererPrepareFunc())
        texture->PrepareForRenderer();
    return HandOver(texture);
}

bool NiSourceTexture::PrepareForRenderer() {
    // The check for existing renderer data happens under the lock, so two threads cannot both
    // prepare the same texture.
    NiCriticalSectionLock lock(NiDX9Renderer::GetRendererLock());
    if (GetRendererData())
        return true;
    const RendererPrepareFunc prepare = GetRendererPrepareFunc();
    if (!prepare || !prepare(this) || !GetRendererData())
        return false;
    // Pixels that came from a file can be read again and are dropped to free memory; those given
    // by a caller have no such source and are kept.
    if (!m_kFilename.empty())
        m_spSrcPixelData = nullptr;
    return true;
}

bool NiSourceTexture::LoadPixelDataFromFile() {
    if (m_kFilename.empty())
        return false;
    NiPixelDataPtr pixelData = ReadPixelData(m_kFilename.c_str(), m_kFormatPrefs);
    if (!pixelData)
        return false;
    KeepPixelData(pixelData);
    return true;
}

void NiSourceTexture::KeepPixelData(NiPixelData* pixelData) {
    m_spSrcPixelData = pixelData;
    m_uiWidth = pixelData->GetWidth();
    m_uiHeight = pixelData->GetHeight();
}

NiPixelDataPtr NiSourceTexture::ReadPixelData(const char* fileName, const FormatPrefs& prefs) {
    // The local reference keeps the converter alive through the read, even if another thread
    // replaces the current one.
    const NiPointer<NiImageConverter> converter = NiImageConverter::GetImageConverter();
    if (!converter || !fileName)
        return nullptr;
    NiPixelDataPtr read = converter->ReadImageFile(fileName);
    if (!read)
        return nullptr;

    // Other layout preferences keep the file's own format, DXT blocks included. The pointer refers
    // into read, which stays held until the conversion is done.
    const NiPixelFormat* target = &read->GetPixelFormat();
    if (prefs.m_ePixelLayout == FormatPrefs::TRUE_COLOR_32)
        target = &NiPixelFormat::RGBA32;
    else if (prefs.m_ePixelLayout == FormatPrefs::HIGH_COLOR_16)
        target = &NiPixelFormat::RGBA16;
    const bool mipmap = prefs.m_eMipMapped != FormatPrefs::NO;
    // Returns the data uncopied when nothing would change. A 9-level file in the right format with
    // mipmaps set to NO still goes through the conversion, which keeps the first level.
    if (*target == read->GetPixelFormat() && (mipmap || read->GetNumMipmapLevels() == 1))
        return read;
    return NiPixelDataPtr(NiImageConverter::ConvertPixelData(*read, *target, mipmap));
}

void NiSourceTexture::SetRendererPrepareFunc(RendererPrepareFunc func) { g_prepareFunc = func; }

NiSourceTexture::RendererPrepareFunc NiSourceTexture::GetRendererPrepareFunc() { return g_prepareFunc.load(); }

void NiSourceTexture::SetLoadDirectToRendererHintDefault(bool hint) { g_loadDirectDefault = hint; }

bool NiSourceTexture::GetLoadDirectToRendererHintDefault() { return g_loadDirectDefault.load(); }
