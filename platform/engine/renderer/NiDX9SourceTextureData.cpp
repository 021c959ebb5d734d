/*
 * Turns a source texture's pixels into a managed Direct3D texture. Create first offers the file to
 * the registered direct loader, then falls back on pixel data, kept or read from the file. Create
 * and Update both send pixels through UploadPixelData, which picks a device format, reuses or
 * makes the texture and fills it level by level. The finished texture goes to SetD3DTexture, which
 * owns the reference from then on.
 */
#include "platform/engine/renderer/NiDX9SourceTextureData.h"

#include "platform/engine/images/NiPixelData.h"
#include "platform/engine/images/NiSourceTexture.h"
#include "platform/engine/renderer/NiDX9Renderer.h"
#include "platform/engine/renderer/NiDX9RendererHookState.h"

#include <atomic>
#include <cstring>

namespace {

// Atomic, so a loader can be registered or removed while another thread is reading it.
std::atomic<NiDX9SourceTextureData::LoadDirectFunc> g_pfnLoadDirect{nullptr};

// The device format pixel data is sent in; D3DFMT_UNKNOWN for formats the renderer cannot draw.
D3DFORMAT DeviceFormatOf(const NiPixelFormat& format) {
    // Uncompressed formats must equal a known layout exactly, while the DXT ones pass on their tag
    // alone. Each format accepted here needs its branch in CopyLevel, whose last branch treats
    // whatever remains as palette indices.
    switch (format.GetFormat()) {
        case NiPixelFormat::FORMAT_RGBA:
            if (format == NiPixelFormat::RGBA32)
                return D3DFMT_A8R8G8B8;
            if (format == NiPixelFormat::RGBA16)
                return D3DFMT_A4R4G4B4;
            return D3DFMT_UNKNOWN;
        case NiPixelFormat::FORMAT_RGB:
            return format == NiPixelFormat::RGB24 ? D3DFMT_X8R8G8B8 : D3DFMT_UNKNOWN;
        case NiPixelFormat::FORMAT_PAL:
            return format == NiPixelFormat::PAL8 ? D3DFMT_A8R8G8B8 : D3DFMT_UNKNOWN;
        case NiPixelFormat::FORMAT_DXT1:
            return D3DFMT_DXT1;
        case NiPixelFormat::FORMAT_DXT3:
            return D3DFMT_DXT3;
        case NiPixelFormat::FORMAT_DXT5:
            return D3DFMT_DXT5;
    }
    return D3DFMT_UNKNOWN;
}

// One level of pixel data into a locked level of the device format chosen by DeviceFormatOf.
void CopyLevel(const NiPixelData& pixels, unsigned int level, const D3DLOCKED_RECT& locked) {
    const NiPixelFormat& format = pixels.GetPixelFormat();
    const uint8_t* source = pixels.GetPixels(level);
    const size_t sourceStride = pixels.GetRowStride(level);
    const unsigned int width = pixels.GetWidth(level);
    unsigned int rows = pixels.GetHeight(level);
    // Compressed data is stored in rows of 4x4 blocks, rounded up: a height of 10 gives 3 rows,
    // and a height of 2 still gives 1.
    if (format.IsCompressed())
        rows = (rows + 3) / 4;
    uint8_t* dest = static_cast<uint8_t*>(locked.pBits);

    const NiPalette* palette = pixels.GetPalette();
    for (unsigned int row = 0; row < rows; ++row) {
        const uint8_t* in = source + row * sourceStride;
        // The driver may pad rows, so each one starts at a multiple of Pitch and not where the
        // last one ended.
        uint8_t* out = dest + static_cast<size_t>(row) * locked.Pitch;
        if (format.IsCompressed() || format == NiPixelFormat::RGBA16) {
            // Copied byte for byte, so the source stride must not exceed the locked Pitch.
            std::memcpy(out, in, sourceStride);
        } else if (format == NiPixelFormat::RGBA32) {
            for (unsigned int x = 0; x < width; ++x, in += 4, out += 4) {
                // D3DFMT_A8R8G8B8 lies in memory as blue, green, red, alpha, so red and blue trade
                // places: 10 20 30 FF is written as 30 20 10 FF.
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
                out[3] = in[3];
            }
        } else if (format == NiPixelFormat::RGB24) {
            for (unsigned int x = 0; x < width; ++x, in += 3, out += 4) {
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
                out[3] = 0xFF;
            }
        } else {
            // An index past the palette's end reads as transparent black.
            const unsigned int entries = palette ? palette->GetNumEntries() : 0;
            for (unsigned int x = 0; x < width; ++x, ++in, out += 4) {
                // Without a palette entries is 0, so this test also keeps the null palette from
                // being read. With 16 entries, index 15 is looked up and index 16 is cleared.
                if (*in < entries) {
                    const NiPalette::Entry& entry = palette->GetEntries()[*in];
                    out[0] = entry.m_ucBlue;
                    out[1] = entry.m_ucGreen;
                    out[2] = entry.m_ucRed;
                    out[3] = palette->GetHasAlpha() ? entry.m_ucAlpha : 0xFF;
                } else {
                    std::memset(out, 0, 4);
                }
            }
        }
    }
}

}  // namespace

NiDX9SourceTextureData::NiDX9SourceTextureData(NiSourceTexture* texture, NiDX9Renderer* renderer)
    : NiDX9TextureData(texture), m_pkDevice(renderer->GetD3DDevice()) {
    // Reads the renderer and its device unchecked; Create has ruled out null for both. The counted
    // reference keeps the device alive for later uploads, even past the renderer's own release.
    m_pkDevice->AddRef();
}

NiDX9SourceTextureData::~NiDX9SourceTextureData() {
    // Lets the texture go before the device reference. It also leaves the pointer null, so the
    // base destructor's same call finds nothing to release a second time.
    SetD3DTexture(nullptr);
    m_pkDevice->Release();
}

NiDX9SourceTextureData* NiDX9SourceTextureData::Create(NiSourceTexture* texture, NiDX9Renderer* renderer) {
    if (!texture || !renderer || !renderer->GetD3DDevice())
        return nullptr;
    // Asked only once the arguments have passed, so a call with a null argument does not use up an
    // armed failure.
    if (NiDX9RendererHooks::ConsumeTexturePreparationFailure())
        return nullptr;
    NiDX9SourceTextureData* data = new NiDX9SourceTextureData(texture, renderer);
    if (!data)
        return nullptr;

    NiPixelDataPtr pixels = texture->GetSourcePixelData();
    // Read once into a local, so the pointer tested below is the one called even if the loader is
    // changed meanwhile.
    const LoadDirectFunc loadDirect = GetLoadDirectFunc();
    // The loader's true is not enough: a texture must also have been installed in data. Otherwise
    // the same object goes on to the pixel path.
    if (!pixels && texture->GetLoadDirectToRendererHint() && loadDirect && *texture->GetFilename() &&
        loadDirect(data, texture->GetFilename(), renderer, &texture->GetFormatPreferences()) && data->GetD3DTexture()) {
        return data;
    }
    if (!pixels && *texture->GetFilename())
        pixels = NiSourceTexture::ReadPixelData(texture->GetFilename(), texture->GetFormatPreferences());
    if (!pixels || !data->UploadPixelData(*pixels)) {
        // Deleting also gives back the device reference and any texture a failed loader left
        // behind.
        delete data;
        return nullptr;
    }
    return data;
}

bool NiDX9SourceTextureData::InitializeFromD3DTexture(IDirect3DBaseTexture9* texture) {
    // Null is tested first, so it does not spend an armed refusal.
    if (!texture || NiDX9RendererHooks::ConsumeD3DTextureRefusal())
        return false;
    const D3DRESOURCETYPE type = texture->GetType();
    if (type != D3DRTYPE_TEXTURE && type != D3DRTYPE_CUBETEXTURE && type != D3DRTYPE_VOLUMETEXTURE)
        return false;
    SetD3DTexture(texture);
    return true;
}

bool NiDX9SourceTextureData::Update() {
    const NiSourceTexture* texture = static_cast<const NiSourceTexture*>(m_pkTexture);
    // Only pixels the texture still keeps count here; unlike Create, this never reads the file
    // again.
    const NiPixelData* pixels = texture->GetSourcePixelData();
    return pixels && UploadPixelData(*pixels);
}

bool NiDX9SourceTextureData::UploadPixelData(const NiPixelData& pixels) {
    const D3DFORMAT format = DeviceFormatOf(pixels.GetPixelFormat());
    const unsigned int width = pixels.GetWidth();
    const unsigned int height = pixels.GetHeight();
    const unsigned int levels = pixels.GetNumMipmapLevels();
    // Zero levels must be refused: CreateTexture takes 0 as a request for the full mipmap chain,
    // and the copy loop would then fill none of it.
    if (format == D3DFMT_UNKNOWN || width == 0 || height == 0 || levels == 0 || !pixels.GetPixels())
        return false;

    // The texture already made serves when its size, format and level count still match.
    IDirect3DTexture9* texture = nullptr;
    // A loader may have installed a cube or volume texture, so the type is checked before the
    // cast; such a texture is replaced by a new one.
    if (m_pkD3DTexture && m_pkD3DTexture->GetType() == D3DRTYPE_TEXTURE) {
        D3DSURFACE_DESC desc{};
        IDirect3DTexture9* current = static_cast<IDirect3DTexture9*>(m_pkD3DTexture);
        if (SUCCEEDED(current->GetLevelDesc(0, &desc)) && desc.Width == width && desc.Height == height &&
            desc.Format == format && current->GetLevelCount() == levels) {
            texture = current;
            // Gives the local pointer its own reference, as CreateTexture does, so the failure
            // path below can release either kind alike.
            texture->AddRef();
        }
    }
    if (!texture &&
        FAILED(m_pkDevice->CreateTexture(width, height, levels, 0, format, D3DPOOL_MANAGED, &texture, nullptr))) {
        return false;
    }
    for (unsigned int level = 0; level < levels; ++level) {
        D3DLOCKED_RECT locked{};
        if (FAILED(texture->LockRect(level, &locked, nullptr, 0))) {
            // A new texture is destroyed here and the installed one stays. A reused texture stays
            // installed too, with the levels before this one already rewritten.
            texture->Release();
            return false;
        }
        CopyLevel(pixels, level, locked);
        texture->UnlockRect(level);
    }
    // A reused texture is already owned, so only the extra reference is dropped; a new one is
    // handed over and the old one released.
    if (texture == m_pkD3DTexture)
        texture->Release();
    else
        SetD3DTexture(texture);
    return true;
}

void NiDX9SourceTextureData::SetLoadDirectFunc(LoadDirectFunc func) { g_pfnLoadDirect.store(func); }

NiDX9SourceTextureData::LoadDirectFunc NiDX9SourceTextureData::GetLoadDirectFunc() { return g_pfnLoadDirect.load(); }
