// D3DXSaveSurfaceToFileA: the surface read back through LockRect, encoded, and written through the
// host-path translation of the Windows path.

#include "platform/d3d9/d3dx9tex.h"

#include "platform/d3d9/ImageCodec.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Saves a 32-bit surface, or a part of it, as a JPEG, PNG or BMP file. Arguments are checked
// first, then the pixels are copied out under a short lock, encoded in memory and written in one
// go, so a failed encoding never touches the file.
constexpr int kJpegQuality = 90;

bool WriteFile(LPCSTR path, const std::vector<uint8_t>& bytes) {
    FILE* file = HostFileOpen(path, "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

}  // namespace

HRESULT D3DXSaveSurfaceToFileA(LPCSTR path, D3DXIMAGE_FILEFORMAT format, IDirect3DSurface9* surface,
                               const PALETTEENTRY* palette, const RECT* sourceRect) {
    if (!path || !*path || !surface || palette)
        return D3DERR_INVALIDCALL;
    if (format != D3DXIFF_JPG && format != D3DXIFF_PNG && format != D3DXIFF_BMP)
        return D3DERR_INVALIDCALL;
    D3DSURFACE_DESC desc;
    if (FAILED(surface->GetDesc(&desc)))
        return D3DERR_INVALIDCALL;
    if (desc.Format != D3DFMT_A8R8G8B8 && desc.Format != D3DFMT_X8R8G8B8)
        return D3DERR_INVALIDCALL;

    RECT area = {0, 0, LONG(desc.Width), LONG(desc.Height)};
    if (sourceRect) {
        area.left = std::max<LONG>(sourceRect->left, 0);
        area.top = std::max<LONG>(sourceRect->top, 0);
        area.right = std::min<LONG>(sourceRect->right, LONG(desc.Width));
        area.bottom = std::min<LONG>(sourceRect->bottom, LONG(desc.Height));
    }
    if (area.right <= area.left || area.bottom <= area.top)
        return D3DERR_INVALIDCALL;
    const uint32_t width = uint32_t(area.right - area.left), height = uint32_t(area.bottom - area.top);

    // Copy out under the lock, so that the encoders work on plain rows.
    D3DLOCKED_RECT locked;
    if (FAILED(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY)))
        return D3DERR_INVALIDCALL;
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    for (uint32_t y = 0; y < height; ++y)
        std::memcpy(&pixels[size_t(y) * width * 4],
                    static_cast<const uint8_t*>(locked.pBits) + size_t(area.top + y) * size_t(locked.Pitch) +
                        size_t(area.left) * 4,
                    size_t(width) * 4);
    surface->UnlockRect();

    std::vector<uint8_t> file;
    const size_t pitch = size_t(width) * 4;
    bool encoded = false;
    switch (format) {
        case D3DXIFF_JPG:
            encoded = EncodeJpeg(pixels.data(), width, height, pitch, kJpegQuality, &file);
            break;
        case D3DXIFF_PNG:
            encoded = EncodePng(pixels.data(), width, height, pitch, desc.Format == D3DFMT_A8R8G8B8, &file);
            break;
        default:
            encoded = EncodeBmp(pixels.data(), width, height, pitch, &file);
            break;
    }
    if (!encoded || !WriteFile(path, file))
        return D3DERR_INVALIDCALL;
    return D3D_OK;
}
