// The device's resource creation calls.
#include "platform/d3d9/Device.h"

#include "platform/d3d9/DeviceBuffer.h"
#include "platform/d3d9/DeviceHooks.h"
#include "platform/d3d9/DeviceStateBlock.h"
#include "platform/d3d9/DeviceSurface.h"
#include "platform/d3d9/DeviceTexture.h"

#include <algorithm>
#include <new>

using d3d9detail::ConsumeCreationFailure;
using d3d9test::Creation;

namespace {

// Checks what every texture kind has in common and makes its storage.
HRESULT MakeStorage(Device* device, GLenum target, UINT width, UINT height, UINT depth, UINT levels, UINT faces,
                    DWORD usage, D3DFORMAT format, D3DPOOL pool, std::unique_ptr<TextureStorage>& storage) {
    // Cube textures pass their edge as both width and height, and flat ones pass a depth of 1, so
    // one check serves all three kinds. Zero sizes are gone before the mip count is computed.
    if (width == 0 || height == 0 || depth == 0 || width > kMaxTextureSize || height > kMaxTextureSize ||
        depth > kMaxTextureDepth) {
        return D3DERR_INVALIDCALL;
    }
    const GlFormat* glFormat = FindTextureFormat(format);
    if (!glFormat)
        return D3DERR_INVALIDCALL;
    const bool renderTarget = (usage & D3DUSAGE_RENDERTARGET) != 0;
    // Depth-stencil textures are not offered; depth surfaces come from CreateDepthStencilSurface.
    if (usage & D3DUSAGE_DEPTHSTENCIL)
        return D3DERR_INVALIDCALL;
    // A render target has to live in the default pool and use an uncompressed format with a
    // nonzero glFormat, and it cannot be a volume.
    if (renderTarget &&
        (pool != D3DPOOL_DEFAULT || glFormat->glFormat == 0 || glFormat->compressed || target == GL_TEXTURE_3D)) {
        return D3DERR_INVALIDCALL;
    }
    // Asked only after the arguments have passed, so a call refused above does not use up a
    // pending failure. Render targets and plain textures are told apart here.
    if (ConsumeCreationFailure(renderTarget ? Creation::RenderTarget : Creation::Texture)) {
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    const UINT full = FullMipCount(width, height, depth);
    // 0 asks for the whole chain, and too large a request is cut down instead of refused. If full
    // is 9, then 0 and 12 both become 9, while 4 stays 4.
    if (levels == 0 || levels > full)
        levels = full;
    // Comes after the clamp so that it wins over any level count the caller gave.
    if (usage & D3DUSAGE_AUTOGENMIPMAP)
        levels = 1;
    try {
        storage = std::make_unique<TextureStorage>(device, target, *glFormat, width, height, depth, levels, faces,
                                                   usage, pool);
        // When Allocate fails, storage stays set; the caller's unique_ptr frees it on return.
        return storage->Allocate() ? D3D_OK : D3DERR_OUTOFVIDEOMEMORY;
    } catch (const std::bad_alloc&) {
        // If make_unique throws, storage is still empty, but a throw from inside Allocate leaves a
        // half-built object here, which is dropped.
        storage.reset();
        return E_OUTOFMEMORY;
    }
}

}  // namespace

HRESULT Device::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DTexture9** texture, HANDLE* sharedHandle) {
    // Shared handles are refused. The output is cleared once the arguments pass, so a failure in
    // MakeStorage leaves the caller with null and not a stale pointer.
    if (!texture || sharedHandle)
        return D3DERR_INVALIDCALL;
    *texture = nullptr;
    std::unique_ptr<TextureStorage> storage;
    const HRESULT result = MakeStorage(this, GL_TEXTURE_2D, width, height, 1, levels, 1, usage, format, pool, storage);
    if (FAILED(result))
        return result;
    *texture = new Texture(this, std::move(storage), pool);
    return D3D_OK;
}

HRESULT Device::CreateCubeTexture(UINT edgeLength, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                  IDirect3DCubeTexture9** texture, HANDLE* sharedHandle) {
    if (!texture || sharedHandle)
        return D3DERR_INVALIDCALL;
    *texture = nullptr;
    std::unique_ptr<TextureStorage> storage;
    // Six faces, each edgeLength square with a depth of 1.
    const HRESULT result =
        MakeStorage(this, GL_TEXTURE_CUBE_MAP, edgeLength, edgeLength, 1, levels, 6, usage, format, pool, storage);
    if (FAILED(result))
        return result;
    *texture = new CubeTexture(this, std::move(storage), pool);
    return D3D_OK;
}

HRESULT Device::CreateVolumeTexture(UINT width, UINT height, UINT depth, UINT levels, DWORD usage, D3DFORMAT format,
                                    D3DPOOL pool, IDirect3DVolumeTexture9** texture, HANDLE* sharedHandle) {
    if (!texture || sharedHandle)
        return D3DERR_INVALIDCALL;
    *texture = nullptr;
    std::unique_ptr<TextureStorage> storage;
    // The only kind with a real depth. The GL_TEXTURE_3D target also makes MakeStorage refuse
    // render target usage.
    const HRESULT result =
        MakeStorage(this, GL_TEXTURE_3D, width, height, depth, levels, 1, usage, format, pool, storage);
    if (FAILED(result))
        return result;
    *texture = new VolumeTexture(this, std::move(storage), pool);
    return D3D_OK;
}

HRESULT Device::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool, IDirect3DVertexBuffer9** buffer,
                                   HANDLE* sharedHandle) {
    if (!buffer || sharedHandle || length == 0)
        return D3DERR_INVALIDCALL;
    // Make reports failure in two ways: null when OpenGL refuses the buffer, which becomes
    // D3DERR_OUTOFVIDEOMEMORY below, and bad_alloc when CPU memory runs out, which becomes
    // E_OUTOFMEMORY.
    try {
        *buffer = VertexBuffer::Make(this, length, usage, fvf, pool);
    } catch (const std::bad_alloc&) {
        *buffer = nullptr;
        return E_OUTOFMEMORY;
    }
    return *buffer ? D3D_OK : D3DERR_OUTOFVIDEOMEMORY;
}

HRESULT Device::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                  IDirect3DIndexBuffer9** buffer, HANDLE* sharedHandle) {
    // The draw calls treat every format other than D3DFMT_INDEX32 as 2 bytes per index, so they
    // rely on this check letting only the two index formats through.
    if (!buffer || sharedHandle || length == 0 || (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32)) {
        return D3DERR_INVALIDCALL;
    }
    try {
        *buffer = IndexBuffer::Make(this, length, usage, format, pool);
    } catch (const std::bad_alloc&) {
        *buffer = nullptr;
        return E_OUTOFMEMORY;
    }
    return *buffer ? D3D_OK : D3DERR_OUTOFVIDEOMEMORY;
}

HRESULT Device::CreateRenderTarget(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multiSample,
                                   DWORD multisampleQuality, BOOL lockable, IDirect3DSurface9** surface,
                                   HANDLE* sharedHandle) {
    if (!surface || sharedHandle)
        return D3DERR_INVALIDCALL;
    *surface = nullptr;
    // Shares its failure kind with render target textures and depth surfaces, so a pending failure
    // of that kind hits whichever is created first.
    if (ConsumeCreationFailure(Creation::RenderTarget))
        return D3DERR_OUTOFVIDEOMEMORY;
    *surface = Surface::MakeColor(this, width, height, format, Surface::Counting::Self);
    return *surface ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT Device::CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multiSample,
                                          DWORD multisampleQuality, BOOL discard, IDirect3DSurface9** surface,
                                          HANDLE* sharedHandle) {
    if (!surface || sharedHandle)
        return D3DERR_INVALIDCALL;
    *surface = nullptr;
    if (ConsumeCreationFailure(Creation::RenderTarget))
        return D3DERR_OUTOFVIDEOMEMORY;
    *surface = Surface::MakeDepth(this, width, height, format, Surface::Counting::Self);
    // A null surface is reported as an invalid call, not as lack of memory.
    return *surface ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT Device::CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                            IDirect3DSurface9** surface, HANDLE* sharedHandle) {
    // Managed surfaces are refused. Past this check the output is always assigned, so it needs no
    // clearing first.
    if (!surface || sharedHandle || pool == D3DPOOL_MANAGED)
        return D3DERR_INVALIDCALL;
    *surface = Surface::MakePlain(this, width, height, format, pool);
    return *surface ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT Device::CreateStateBlock(D3DSTATEBLOCKTYPE type, IDirect3DStateBlock9** block) {
    // Only blocks of type D3DSBT_ALL are offered; the vertex-only and pixel-only types are
    // refused.
    if (!block || type != D3DSBT_ALL)
        return D3DERR_INVALIDCALL;
    *block = new StateBlock(this);
    return D3D_OK;
}
