/*
 * Keeps the UI's textures in one array whose index is the handle callers hold. Loading, creating
 * and copying end in AddEntry, which takes the lowest empty slot or appends one, and
 * ReleaseTexture empties a slot without moving the others, so an index stays valid while its entry
 * lives. Between calls emptySlots_ must equal the number of null slots, since AddEntry searches
 * for a gap only when it is above zero. Code that needs texels goes through SourceWithPixels,
 * which refuses empty slots and textures without CPU pixels.
 */
#include "ui/UITextureStore.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/engine/images/NiImageConverter.h"
#include "platform/engine/images/NiSourceTexture.h"
#include "platform/engine/renderer/NiDX9Renderer.h"
#include "platform/engine/renderer/NiDX9SourceTextureData.h"
#include "platform/engine/renderer/NiRenderedTexture.h"

namespace {

// Set by Get and cleared by the destructor, so the next Get after a deletion makes an empty store.
UITextureStore* g_instance = nullptr;

using Prefs = NiTexture::FormatPrefs;

// Only the three characters after the last dot are compared, so ".ddsx" counts as well.
bool NamesDdsFile(const char* fileName) {
    const char* dot = std::strrchr(fileName, '.');
    if (!dot)
        return false;
    const char* ext = dot + 1;
    // A shorter extension ends the loop at its terminating zero, before anything past the string
    // is read: for "a.d" the second comparison is zero against 'd'.
    for (int i = 0; i < 3; ++i) {
        if (std::tolower(static_cast<unsigned char>(ext[i])) != "dds"[i])
            return false;
    }
    return true;
}

int32_t Answer(int32_t result, int32_t* index) {
    if (index)
        *index = result;
    return result;
}

// Each field of the texel turned to the grey of red, green and blue. A grey above a narrower
// field's maximum would spill into the field beside it.
uint32_t GreyTexel(uint32_t texel, const NiPixelFormat& format) {
    // For a 4-4-4-4 texel 0xAF63 the sum is 15 + 6 + 3 = 24 and the grey 8, so the result is
    // 0xA888 with the alpha bits untouched.
    uint32_t sum = 0;
    const NiPixelFormat::Component colours[] = {NiPixelFormat::COMP_RED, NiPixelFormat::COMP_GREEN,
                                                NiPixelFormat::COMP_BLUE};
    for (NiPixelFormat::Component c : colours)
        sum += (texel & format.GetMask(c)) >> format.GetShift(c);
    const uint32_t grey = sum / 3;
    uint32_t result = texel & format.GetMask(NiPixelFormat::COMP_ALPHA);
    for (NiPixelFormat::Component c : colours) {
        const uint32_t shift = format.GetShift(c);
        const uint32_t fieldMax = format.GetMask(c) >> shift;
        result |= std::min(grey, fieldMax) << shift;
    }
    return result;
}

// Level 0 of face 0 of the pixel data in grey.
void GreyPixels(NiPixelData& pixels) {
    const NiPixelFormat& format = pixels.GetPixelFormat();
    const unsigned int stride = pixels.GetPixelStride();
    if (stride == 1) {
        // Palette indexes have no colour fields: the palette's entries turn grey instead.
        if (NiPalette* palette = pixels.GetPalette()) {
            for (unsigned int i = 0; i < palette->GetNumEntries(); ++i) {
                NiPalette::Entry& e = palette->GetEntries()[i];
                // The sum is worked out in int, so 255 + 255 + 255 does not wrap, and before any
                // of the three fields is overwritten.
                e.m_ucRed = e.m_ucGreen = e.m_ucBlue = uint8_t((e.m_ucRed + e.m_ucGreen + e.m_ucBlue) / 3);
            }
            palette->MarkAsChanged();
        }
        return;
    }
    if (stride != 2 && stride != 4)
        return;
    uint8_t* base = pixels.GetPixels(0, 0);
    const size_t rowStride = pixels.GetRowStride(0);
    for (unsigned int y = 0; y < pixels.GetHeight(0); ++y) {
        uint8_t* texel = base + y * rowStride;
        for (unsigned int x = 0; x < pixels.GetWidth(0); ++x, texel += stride) {
            uint32_t value = 0;
            std::memcpy(&value, texel, stride);
            value = GreyTexel(value, format);
            std::memcpy(texel, &value, stride);
        }
    }
}

}  // namespace

UITextureStore* UITextureStore::Get() {
    if (!g_instance)
        g_instance = new UITextureStore;
    return g_instance;
}

UITextureStore::~UITextureStore() {
    for (int32_t i = 0; i < GetSlotCount(); ++i)
        ReleaseTexture(i);
    entries_.clear();
    if (g_instance == this)
        g_instance = nullptr;
}

TextureRect* UITextureStore::GetEntry(int32_t index) const {
    if (index < 0 || index >= GetSlotCount())
        return nullptr;
    return entries_[size_t(index)];
}

int32_t UITextureStore::AddEntry(NiTexture* texture, const std::string& name) {
    // Held here so that a texture nobody else holds goes when no slot takes it.
    const NiTexturePtr hold = texture;
    if (!texture)
        return -1;
    // The lowest empty slot, looked for only when there is one.
    auto slot = emptySlots_ > 0 ? std::find(entries_.begin(), entries_.end(), nullptr) : entries_.end();
    if (slot == entries_.end()) {
        // Indexes are 16-bit: a slot past them would alias another texture.
        if (GetSlotCount() >= kMaxSlots)
            return -1;
        // insert returns an iterator into the array as it is after any reallocation; the earlier
        // one would no longer be valid.
        slot = entries_.insert(entries_.end(), nullptr);
    } else {
        --emptySlots_;
    }
    TextureRect* entry = new TextureRect;
    entry->texture = texture;
    // The entry's size starts as the texture's own; ReadablePixels bounds the texel reads by it
    // too.
    entry->width = static_cast<int32_t>(texture->GetWidth());
    entry->height = static_cast<int32_t>(texture->GetHeight());
    entry->name = name;
    *slot = entry;
    return static_cast<int32_t>(slot - entries_.begin());
}

int32_t UITextureStore::LoadTexture(const char* fileName, int32_t* index) {
    // No file has an empty name, and the created textures all carry one.
    if (!fileName || !*fileName)
        return Answer(-1, index);
    for (int32_t i = 0; i < GetSlotCount(); ++i) {
        if (entries_[size_t(i)] && entries_[size_t(i)]->name == fileName)
            return Answer(i, index);
    }
    NiSourceTexturePtr texture = NiSourceTexture::Create(fileName, PreferencesFor(fileName));
    if (!texture)
        return Answer(-1, index);
    // The engine lets a file texture's pixels go once the renderer has its copy; the pixel
    // operations need them.
    texture->LoadPixelDataFromFile();
    return Answer(AddEntry(texture, fileName), index);
}

NiTexture::FormatPrefs UITextureStore::PreferencesFor(const char* fileName) {
    return NamesDdsFile(fileName) ? Prefs(Prefs::COMPRESSED, Prefs::ALPHA_DEFAULT, Prefs::NO) : Prefs();
}

int32_t UITextureStore::CreateTexture(int32_t width, int32_t height, int32_t* index) {
    // A negative size would become a huge unsigned one in the casts below.
    if (width < 1 || height < 1)
        return Answer(-1, index);
    // The one format WritableSource accepts, so a texture made here can be written and filled. If
    // the pixels or the texture cannot be made, AddEntry receives null and answers -1.
    const NiPixelDataPtr pixels = NiPixelData::Create(unsigned(width), unsigned(height), NiPixelFormat::RGBA16, 1, 1);
    const NiSourceTexturePtr texture = pixels ? NiSourceTexture::Create(pixels) : nullptr;
    return Answer(AddEntry(texture, std::string()), index);
}

int32_t UITextureStore::CreateRenderTarget(int32_t width, int32_t height) {
    if (width < 1 || height < 1)
        return -1;
    const NiPointer<NiRenderedTexture> texture =
        NiRenderedTexture::Create(unsigned(width), unsigned(height), NiDX9Renderer::GetRenderer(),
                                  Prefs(Prefs::TRUE_COLOR_32, Prefs::SMOOTH, Prefs::NO));
    return AddEntry(texture, std::string());
}

int32_t UITextureStore::CopyTexture(int32_t source) {
    NiPixelData* sourcePixels = nullptr;
    if (!SourceWithPixels(source, &sourcePixels))
        return -1;
    // A stride of 0 means block-compressed data, whose texels cannot be changed one by one, so it
    // is expanded to 32-bit texels. Other data is duplicated in its own format, and the source
    // keeps its colours either way.
    const NiPixelDataPtr copy = sourcePixels->GetPixelStride() == 0
                                    ? NiImageConverter::ConvertPixelData(*sourcePixels, NiPixelFormat::RGBA32, false)
                                    : new NiPixelData(*sourcePixels);
    if (!copy || !copy->GetPixels())
        return -1;
    const NiSourceTexturePtr texture = NiSourceTexture::Create(copy);
    const int32_t index = AddEntry(texture, std::string());
    if (index < 0)
        return -1;
    texture->SetStatic(false);
    GreyPixels(*copy);
    // The texture was created from the coloured pixels, so a renderer copy that already exists has
    // to be refreshed. The change is marked before Update is called; without renderer data the
    // cast gives null and there is nothing to refresh.
    copy->MarkAsChanged();
    if (auto* data = dynamic_cast<NiDX9SourceTextureData*>(texture->GetRendererData()))
        data->Update();
    texture->SetStatic(true);
    return index;
}

bool UITextureStore::ReleaseTexture(int32_t index) {
    // The array is not shrunk or shifted, so the other indexes keep their textures, and the count
    // tells AddEntry that a gap exists. An index that names no entry changes nothing, so a second
    // release of the same index does not count the slot twice.
    if (TextureRect* entry = GetEntry(index)) {
        entries_[size_t(index)] = nullptr;
        ++emptySlots_;
        delete entry;
    }
    return true;
}

int32_t UITextureStore::GetWidth(int32_t index) const {
    const TextureRect* entry = GetEntry(index);
    return entry && entry->texture ? static_cast<int32_t>(entry->texture->GetWidth()) : 0;
}

int32_t UITextureStore::GetHeight(int32_t index) const {
    const TextureRect* entry = GetEntry(index);
    return entry && entry->texture ? static_cast<int32_t>(entry->texture->GetHeight()) : 0;
}

bool UITextureStore::HasAlpha(int32_t index) const {
    NiPixelData* pixels = nullptr;
    // The alpha mask decides: compressed data has none, though its format may carry alpha.
    return SourceWithPixels(index, &pixels) && pixels->GetPixelFormat().GetMask(NiPixelFormat::COMP_ALPHA) != 0;
}

NiSourceTexture* UITextureStore::SourceWithPixels(int32_t index, NiPixelData** pixels) const {
    const TextureRect* entry = GetEntry(index);
    // A render target is not a source texture, so the cast gives null. The caller's pointer is
    // then left untouched, as it is on the other failures.
    auto* source = entry ? NiDynamicCast(NiSourceTexture, entry->texture.Get()) : nullptr;
    NiPixelData* data = source ? source->GetSourcePixelData() : nullptr;
    if (!data || !data->GetPixels())
        return nullptr;
    *pixels = data;
    return source;
}
