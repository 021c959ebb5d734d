// D3DX image information and texture creation from image files in memory, over the image codecs
// and the device's managed-pool textures.

#include "platform/d3d9/d3dx9tex.h"

#include "platform/d3d9/D3DXHookState.h"
#include "platform/d3d9/ImageCodec.h"

#include <algorithm>
#include <cstring>

namespace {

// Rows of a level as the device lays them out: texel rows, or rows of 4 x 4 blocks.
UINT LevelRows(const Image& image, uint32_t level) {
    const uint32_t h = image.LevelHeight(level);
    // A compressed level 10 texels high has (10 + 3) / 4 = 3 block rows, and one 2 or 1 high still
    // has a whole row.
    return ImageFormatIsCompressed(image.info.format) ? std::max<uint32_t>(1, (h + 3) / 4) : h;
}

// Copies row by row because the locked pitch may differ from the file's. The smaller pitch bounds
// each copy, so neither side is overrun and padding in the destination stays as it was. For
// compressed data, rows must count block rows, as LevelRows does.
void CopyRows(uint8_t* dst, size_t dstPitch, const uint8_t* src, size_t srcPitch, size_t rows) {
    const size_t bytes = std::min(dstPitch, srcPitch);
    for (size_t y = 0; y < rows; ++y)
        std::memcpy(dst + y * dstPitch, src + y * srcPitch, bytes);
}

// Halves a 32-bit level with a box filter; an odd last row or column is averaged with itself.
void HalveLevel(const uint8_t* src, uint32_t w, uint32_t h, std::vector<uint8_t>& dst) {
    // Sizes round down but stay at least 1, as mip levels do: 5 x 3 gives 2 x 1, then 1 x 1.
    const uint32_t dw = std::max<uint32_t>(1, w / 2), dh = std::max<uint32_t>(1, h / 2);
    dst.resize(size_t(dw) * dh * 4);
    for (uint32_t y = 0; y < dh; ++y) {
        // The clamp matters for a side of 1: with h = 1, y0 and y1 are both 0, so the one row is
        // read twice instead of reading past the end.
        const uint32_t y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
        for (uint32_t x = 0; x < dw; ++x) {
            const uint32_t x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
            for (int c = 0; c < 4; ++c) {
                const uint32_t sum = src[(size_t(y0) * w + x0) * 4 + c] + src[(size_t(y0) * w + x1) * 4 + c] +
                                     src[(size_t(y1) * w + x0) * 4 + c] + src[(size_t(y1) * w + x1) * 4 + c];
                // Adding 2 rounds to nearest: 1, 2, 2, 2 sum to 7 and give 9 / 4 = 2 instead of 1.
                // Four times 255 gives 1022 / 4 = 255, so the byte cannot overflow.
                dst[(size_t(y) * dw + x) * 4 + c] = uint8_t((sum + 2) / 4);
            }
        }
    }
}

// The larger side decides the length of the chain: 256 x 64 gives 9 levels, and 5 x 3 goes 5, 2, 1
// and gives 3.
uint32_t FullChainLevels(uint32_t w, uint32_t h) {
    uint32_t levels = 1;
    for (uint32_t largest = std::max(w, h); largest > 1; largest >>= 1)
        ++levels;
    return levels;
}

// The common start of the creators: arguments, the hook, the data, then the resource kind.
template <typename T>
HRESULT DecodeFor(ImageKind kind, IDirect3DDevice9* device, const void* data, UINT size, T** out, Image* image) {
    // The result is set to null before the other checks, so a creator that fails later leaves null
    // with its caller.
    if (!out)
        return D3DERR_INVALIDCALL;
    *out = nullptr;
    if (!device || !data || size == 0)
        return D3DERR_INVALIDCALL;
    // Asked after the argument checks, so a call with bad arguments uses up no requested failure.
    // Damaged data does use one up, as decoding comes later.
    if (D3DXCreationShouldFail(d3dxtest::Creation::Texture))
        return E_OUTOFMEMORY;
    // Keep leaves DXT blocks compressed, so they can be uploaded in the file's own format. An
    // intact file of another kind, such as a cube map given to the 2D creator, gets the same error
    // as a damaged one.
    if (!DecodeImage(data, size, image, DxtHandling::Keep) || image->info.kind != kind)
        return D3DXERR_INVALIDDATA;
    return D3D_OK;
}

// Uploads level 0 of a decoded BMP, TGA or PNG and a chain of halved copies below it.
HRESULT UploadWithChain(IDirect3DTexture9* texture, const Image& image) {
    // Works on a copy, since the image is const and each level is made from the one above it. Rows
    // are taken as w * 4 bytes, so the image must hold 32-bit texels.
    std::vector<uint8_t> current(image.bytes), next;
    uint32_t w = image.info.width, h = image.info.height;
    const DWORD levels = texture->GetLevelCount();
    for (DWORD level = 0; level < levels; ++level) {
        D3DLOCKED_RECT locked;
        if (FAILED(texture->LockRect(level, &locked, nullptr, 0)))
            return D3DERR_INVALIDCALL;
        CopyRows(static_cast<uint8_t*>(locked.pBits), size_t(locked.Pitch), current.data(), size_t(w) * 4, h);
        texture->UnlockRect(level);
        // The last level needs no successor. HalveLevel must see the old w and h, so they shrink
        // after it; the swap lets both buffers be reused.
        if (level + 1 < levels) {
            HalveLevel(current.data(), w, h, next);
            current.swap(next);
            w = std::max<uint32_t>(1, w / 2);
            h = std::max<uint32_t>(1, h / 2);
        }
    }
    return D3D_OK;
}

// Each level comes from the file at its own offset, with nothing computed, which also suits
// compressed formats that HalveLevel cannot read. Face 0 is the only face of a 2D image.
HRESULT UploadLevels(IDirect3DTexture9* texture, const Image& image) {
    for (uint32_t level = 0; level < image.info.levels; ++level) {
        D3DLOCKED_RECT locked;
        if (FAILED(texture->LockRect(level, &locked, nullptr, 0)))
            return D3DERR_INVALIDCALL;
        CopyRows(static_cast<uint8_t*>(locked.pBits), size_t(locked.Pitch),
                 image.bytes.data() + image.LevelOffset(0, level), image.LevelPitch(level), LevelRows(image, level));
        texture->UnlockRect(level);
    }
    return D3D_OK;
}

// Settles who owns the new texture: on success its reference passes to the caller, on failure it
// is released here and the caller keeps the null that DecodeFor stored.
template <typename T>
HRESULT Finish(HRESULT hr, T* made, T** out) {
    if (FAILED(hr)) {
        made->Release();
        return hr;
    }
    *out = made;
    return D3D_OK;
}

}  // namespace

HRESULT D3DXGetImageInfoFromFileInMemory(const void* data, UINT size, D3DXIMAGE_INFO* info) {
    if (!data || size == 0 || !info)
        return D3DERR_INVALIDCALL;
    ImageInfo header;
    if (!ReadImageInfo(data, size, &header))
        return D3DXERR_INVALIDDATA;
    // A PNG's header says nothing of what follows it: only a full decode shows a damaged file.
    if (header.fileType == ImageFileType::Png) {
        Image decoded;
        if (!DecodeImage(data, size, &decoded))
            return D3DXERR_INVALIDDATA;
    }
    // Written only after all checks have passed, so a failed call leaves the caller's structure as
    // it was.
    info->Width = header.width;
    info->Height = header.height;
    info->Depth = header.depth;
    info->MipLevels = header.levels;
    // The cast does no mapping: the values of the codec's format enum have to equal the D3DFORMAT
    // codes. The same holds for the file type below.
    info->Format = D3DFORMAT(uint32_t(header.format));
    info->ResourceType = header.kind == ImageKind::Cube     ? D3DRTYPE_CUBETEXTURE
                         : header.kind == ImageKind::Volume ? D3DRTYPE_VOLUMETEXTURE
                                                            : D3DRTYPE_TEXTURE;
    info->ImageFileFormat = D3DXIMAGE_FILEFORMAT(uint32_t(header.fileType));
    return D3D_OK;
}

HRESULT D3DXCreateTextureFromFileInMemory(IDirect3DDevice9* device, const void* data, UINT size,
                                          IDirect3DTexture9** texture) {
    Image image;
    if (HRESULT hr = DecodeFor(ImageKind::Texture2D, device, data, size, texture, &image); FAILED(hr))
        return hr;
    const bool fromDds = image.info.fileType == ImageFileType::Dds;
    // A DDS file keeps exactly the levels it stores. Other files hold one image, so a full chain
    // is asked for and UploadWithChain fills it.
    const UINT levels = fromDds ? image.info.levels : FullChainLevels(image.info.width, image.info.height);
    IDirect3DTexture9* made = nullptr;
    if (HRESULT hr = device->CreateTexture(image.info.width, image.info.height, levels, 0,
                                           D3DFORMAT(uint32_t(image.info.format)), D3DPOOL_MANAGED, &made, nullptr);
        FAILED(hr))
        return hr;
    // The upload runs first, as an argument, and Finish then acts on its result.
    return Finish(fromDds ? UploadLevels(made, image) : UploadWithChain(made, image), made, texture);
}

HRESULT D3DXCreateCubeTextureFromFileInMemory(IDirect3DDevice9* device, const void* data, UINT size,
                                              IDirect3DCubeTexture9** texture) {
    Image image;
    if (HRESULT hr = DecodeFor(ImageKind::Cube, device, data, size, texture, &image); FAILED(hr))
        return hr;
    IDirect3DCubeTexture9* made = nullptr;
    if (HRESULT hr = device->CreateCubeTexture(image.info.width, image.info.levels, 0,
                                               D3DFORMAT(uint32_t(image.info.format)), D3DPOOL_MANAGED, &made, nullptr);
        FAILED(hr))
        return hr;
    HRESULT result = D3D_OK;
    // The break below leaves the level loop only; the SUCCEEDED test here is what stops the
    // remaining faces after a failed lock.
    for (uint32_t face = 0; face < 6 && SUCCEEDED(result); ++face) {
        for (uint32_t level = 0; level < image.info.levels; ++level) {
            D3DLOCKED_RECT locked;
            const auto cubeFace = D3DCUBEMAP_FACES(face);
            if (FAILED(made->LockRect(cubeFace, level, &locked, nullptr, 0))) {
                result = D3DERR_INVALIDCALL;
                break;
            }
            CopyRows(static_cast<uint8_t*>(locked.pBits), size_t(locked.Pitch),
                     image.bytes.data() + image.LevelOffset(face, level), image.LevelPitch(level),
                     LevelRows(image, level));
            made->UnlockRect(cubeFace, level);
        }
    }
    return Finish(result, made, texture);
}

HRESULT D3DXCreateVolumeTextureFromFileInMemory(IDirect3DDevice9* device, const void* data, UINT size,
                                                IDirect3DVolumeTexture9** texture) {
    Image image;
    if (HRESULT hr = DecodeFor(ImageKind::Volume, device, data, size, texture, &image); FAILED(hr))
        return hr;
    IDirect3DVolumeTexture9* made = nullptr;
    if (HRESULT hr =
            device->CreateVolumeTexture(image.info.width, image.info.height, image.info.depth, image.info.levels, 0,
                                        D3DFORMAT(uint32_t(image.info.format)), D3DPOOL_MANAGED, &made, nullptr);
        FAILED(hr))
        return hr;
    HRESULT result = D3D_OK;
    for (uint32_t level = 0; level < image.info.levels; ++level) {
        D3DLOCKED_BOX locked;
        if (FAILED(made->LockBox(level, &locked, nullptr, 0))) {
            result = D3DERR_INVALIDCALL;
            break;
        }
        // Bytes of one depth slice in the file: a 4 x 4 x 2 level of 32-bit texels has 128 bytes,
        // so 64 each. The destination steps by SlicePitch instead, which may include padding.
        const size_t slice = image.LevelSize(level) / image.LevelDepth(level);
        const uint8_t* src = image.bytes.data() + image.LevelOffset(0, level);
        for (uint32_t z = 0; z < image.LevelDepth(level); ++z)
            CopyRows(static_cast<uint8_t*>(locked.pBits) + size_t(z) * size_t(locked.SlicePitch),
                     size_t(locked.RowPitch), src + z * slice, image.LevelPitch(level), LevelRows(image, level));
        made->UnlockBox(level);
    }
    return Finish(result, made, texture);
}
