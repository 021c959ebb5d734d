// Textures (2-D, cube and volume) and their storage: a CPU copy of every level in the Direct3D
// format, which locks hand out, and the OpenGL texture it is uploaded to at unlock. Render-target
// textures live on the GPU only and are read back when locked.
#pragma once

#include "platform/d3d9/DeviceResource.h"
#include "platform/d3d9/GlFormats.h"

#include <memory>
#include <vector>

class Surface;

class TextureStorage {
public:
    // `faces` is 6 for a cube, else 1; `depth` is 1 except for volumes.
    TextureStorage(Device* device, GLenum target, const GlFormat& format, UINT width, UINT height, UINT depth,
                   UINT levels, UINT faces, DWORD usage, D3DPOOL pool);
    ~TextureStorage();
    TextureStorage(const TextureStorage&) = delete;
    TextureStorage& operator=(const TextureStorage&) = delete;

    // Makes the GL texture with every level defined. False when OpenGL refuses.
    bool Allocate();

    HRESULT Lock(UINT face, UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags);
    HRESULT Unlock(UINT face, UINT level);
    HRESULT LockBox(UINT level, D3DLOCKED_BOX* locked, const D3DBOX* box, DWORD flags);
    HRESULT UnlockBox(UINT level);
    HRESULT Describe(UINT level, D3DSURFACE_DESC* desc) const;
    // A level as OpenGL samples it, 0xAARRGGBB; false for a bad face or level.
    bool ReadLevel(UINT face, UINT level, std::vector<uint32_t>& argb, UINT& width, UINT& height);
    // A level in the Direct3D format (render targets are read back), rows `pitch` bytes apart.
    bool ReadLevelBits(UINT face, UINT level, std::vector<uint8_t>& bits, UINT& pitch);

    Device* Owner() const { return device_; }
    GLuint Name() const { return name_; }
    GLenum Target() const { return target_; }
    // The GL target of one face (the cube face targets for a cube).
    GLenum FaceTarget(UINT face) const;
    UINT LevelCount() const { return levelCount_; }
    UINT FaceCount() const { return faces_; }
    UINT LevelWidth(UINT level) const;
    UINT LevelHeight(UINT level) const;
    UINT LevelDepth(UINT level) const;
    const GlFormat& Format() const { return format_; }
    DWORD Usage() const { return usage_; }
    D3DPOOL Pool() const { return pool_; }
    bool IsRenderTarget() const { return (usage_ & D3DUSAGE_RENDERTARGET) != 0; }

private:
    struct Level {
        std::vector<uint8_t> bits;
        bool locked = false;
        bool readOnly = false;
    };
    Level* FindLevel(UINT face, UINT level);
    size_t LevelBytes(UINT level) const;
    void Upload(UINT face, UINT level);

    Device* device_;
    GLenum target_;
    const GlFormat& format_;
    UINT width_, height_, depth_, levelCount_, faces_;
    DWORD usage_;
    D3DPOOL pool_;
    GLuint name_ = 0;
    std::vector<Level> levels_;  // face-major
};

// What every texture kind shares, as the device binds it.
class BaseTexture {
public:
    TextureStorage& Storage() { return *storage_; }

protected:
    explicit BaseTexture(std::unique_ptr<TextureStorage> storage) : storage_(std::move(storage)) {}
    ~BaseTexture() = default;
    // The surface of a face and level, made on first use; it shares the texture's reference count.
    Surface* LevelSurface(IUnknown* container, UINT face, UINT level);
    void DestroySurfaces();

    std::unique_ptr<TextureStorage> storage_;
    std::vector<std::unique_ptr<Surface>> surfaces_;
};

// The texture behind an interface pointer (all of them are the device's own), null for null.
BaseTexture* ToBaseTexture(IDirect3DBaseTexture9* texture);

class Texture final : public DeviceResource<IDirect3DTexture9>, public BaseTexture {
public:
    Texture(Device* device, std::unique_ptr<TextureStorage> storage, D3DPOOL pool);
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
    DWORD GetLevelCount() override { return storage_->LevelCount(); }
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
    HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) override;
    HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect(UINT level) override;

private:
    ~Texture() override;
};

class CubeTexture final : public DeviceResource<IDirect3DCubeTexture9>, public BaseTexture {
public:
    CubeTexture(Device* device, std::unique_ptr<TextureStorage> storage, D3DPOOL pool);
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_CUBETEXTURE; }
    DWORD GetLevelCount() override { return storage_->LevelCount(); }
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
    HRESULT GetCubeMapSurface(D3DCUBEMAP_FACES face, UINT level, IDirect3DSurface9** surface) override;
    HRESULT LockRect(D3DCUBEMAP_FACES face, UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect(D3DCUBEMAP_FACES face, UINT level) override;

private:
    ~CubeTexture() override;
};

class VolumeTexture final : public DeviceResource<IDirect3DVolumeTexture9>, public BaseTexture {
public:
    VolumeTexture(Device* device, std::unique_ptr<TextureStorage> storage, D3DPOOL pool);
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_VOLUMETEXTURE; }
    DWORD GetLevelCount() override { return storage_->LevelCount(); }
    HRESULT GetLevelDesc(UINT level, D3DVOLUME_DESC* desc) override;
    HRESULT LockBox(UINT level, D3DLOCKED_BOX* locked, const D3DBOX* box, DWORD flags) override;
    HRESULT UnlockBox(UINT level) override;

private:
    ~VolumeTexture() override;
};

// Levels in a full chain down to 1×1×1.
UINT FullMipCount(UINT width, UINT height, UINT depth);
