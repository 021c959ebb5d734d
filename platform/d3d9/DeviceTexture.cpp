/*
 * Moves texture levels between memory the caller can write and an OpenGL texture. Lock and LockBox
 * return a pointer into a level's bytes and mark it locked; Unlock clears the mark and, unless the
 * lock was read-only, uploads the whole level. A render target's bytes are fetched from the GPU at
 * lock and freed at unlock. Allocate has to come first, since it creates the GL texture and the
 * bytes that locks point into. The texture classes forward to this storage and create their level
 * surfaces on demand.
 */
#include "platform/d3d9/DeviceTexture.h"

#include "platform/d3d9/DeviceSurface.h"

#include <algorithm>
#include <cstring>

// Counts halvings of the largest side, rounding down: 256×64×1 gives 9 levels, and a largest side
// of 5 goes 5, 2, 1 and gives 3.
UINT FullMipCount(UINT width, UINT height, UINT depth) {
    UINT largest = std::max({width, height, depth});
    UINT count = 1;
    while (largest > 1) {
        largest >>= 1;
        ++count;
    }
    return count;
}

// ---- TextureStorage -----------------------------------------------------------------------------

TextureStorage::TextureStorage(Device* device, GLenum target, const GlFormat& format, UINT width, UINT height,
                               UINT depth, UINT levels, UINT faces, DWORD usage, D3DPOOL pool)
    : device_(device),
      target_(target),
      format_(format),
      width_(width),
      height_(height),
      depth_(depth),
      levelCount_(levels),
      faces_(faces),
      usage_(usage),
      pool_(pool),
      levels_(static_cast<size_t>(faces) * levels) {}

TextureStorage::~TextureStorage() {
    // The name is still 0 if Allocate never ran. Deleting it needs the owning context current,
    // which may not be the case when the last reference goes.
    if (name_) {
        device_->MakeCurrent();
        glDeleteTextures(1, &name_);
    }
}

// Sides shrink independently and stop at 1: level 2 of an 8×2 texture is 2×1, because 2 >> 2 would
// be 0.
UINT TextureStorage::LevelWidth(UINT level) const { return std::max(1u, width_ >> level); }
UINT TextureStorage::LevelHeight(UINT level) const { return std::max(1u, height_ >> level); }
UINT TextureStorage::LevelDepth(UINT level) const { return std::max(1u, depth_ >> level); }

// The six cube face targets are consecutive values in the same order as the Direct3D faces (+X,
// -X, +Y, -Y, +Z, -Z), so adding the face number is enough.
GLenum TextureStorage::FaceTarget(UINT face) const {
    return target_ == GL_TEXTURE_CUBE_MAP ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : target_;
}

// The row count comes from the format because compressed rows are rows of 4×4 blocks: a 16×16
// level with 8-byte blocks has a pitch of 32 and 4 rows, so 128 bytes.
size_t TextureStorage::LevelBytes(UINT level) const {
    return static_cast<size_t>(FormatRowPitch(format_, LevelWidth(level))) *
           FormatRowCount(format_, LevelHeight(level)) * LevelDepth(level);
}

TextureStorage::Level* TextureStorage::FindLevel(UINT face, UINT level) {
    if (face >= faces_ || level >= levelCount_)
        return nullptr;
    // Levels of one face lie together: with 5 levels per face, face 2 level 3 is entry 13. The
    // vector is sized in the constructor and not resized, so the pointer stays good.
    return &levels_[static_cast<size_t>(face) * levelCount_ + level];
}

bool TextureStorage::Allocate() {
    device_->MakeCurrent();
    // Clears errors left by earlier GL calls, so that the check at the end reports on this
    // allocation alone.
    while (glGetError() != GL_NO_ERROR) {}
    glGenTextures(1, &name_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(target_, name_);
    glTexParameteri(target_, GL_TEXTURE_BASE_LEVEL, 0);
    // The GL default allows for a far longer chain; without this limit a texture with a short
    // chain would be incomplete and could not be sampled with mipmaps.
    glTexParameteri(target_, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levelCount_ - 1));
    for (UINT face = 0; face < faces_; ++face) {
        for (UINT level = 0; level < levelCount_; ++level) {
            // Render targets get GL storage with undefined contents and no bytes in memory; other
            // textures start out zeroed on both sides.
            if (IsRenderTarget()) {
                glTexImage2D(FaceTarget(face), static_cast<GLint>(level), static_cast<GLint>(format_.internalFormat),
                             static_cast<GLsizei>(LevelWidth(level)), static_cast<GLsizei>(LevelHeight(level)), 0,
                             format_.glFormat, format_.glType, nullptr);
            } else {
                // The bytes must exist before Upload, which reads a full level from them.
                FindLevel(face, level)->bits.assign(LevelBytes(level), 0);
                Upload(face, level);
            }
        }
    }
    device_->TouchTextureBindings();
    return glGetError() == GL_NO_ERROR;
}

// Sends a whole level to OpenGL. The caller must have made the context current and checked face
// and level, as the lookup result is used unchecked. It rebinds texture unit 0, which is why
// callers follow it with TouchTextureBindings.
void TextureStorage::Upload(UINT face, UINT level) {
    const Level& stored = *FindLevel(face, level);
    const GLsizei w = static_cast<GLsizei>(LevelWidth(level));
    const GLsizei h = static_cast<GLsizei>(LevelHeight(level));
    const GLsizei d = static_cast<GLsizei>(LevelDepth(level));
    const GLint lvl = static_cast<GLint>(level);
    const GLenum faceTarget = FaceTarget(face);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(target_, name_);
    if (IsRenderTarget()) {
        // Replaces the pixels inside the storage Allocate defined, without redefining a level that
        // may be attached to a framebuffer.
        glTexSubImage2D(faceTarget, lvl, 0, 0, w, h, format_.glFormat, format_.glType, stored.bits.data());
    } else if (format_.compressed && device_->Context().HasS3tc() && target_ != GL_TEXTURE_3D) {
        glCompressedTexImage2D(faceTarget, lvl, format_.internalFormat, w, h, 0,
                               static_cast<GLsizei>(stored.bits.size()), stored.bits.data());
    } else if (format_.glFormat != 0) {
        const GLint internal = static_cast<GLint>(format_.internalFormat);
        if (target_ == GL_TEXTURE_3D) {
            glTexImage3D(faceTarget, lvl, internal, w, h, d, 0, format_.glFormat, format_.glType, stored.bits.data());
        } else {
            glTexImage2D(faceTarget, lvl, internal, w, h, 0, format_.glFormat, format_.glType, stored.bits.data());
        }
    } else {
        // Formats OpenGL cannot take as they are (signed, or DXT without S3TC) go up widened.
        std::vector<uint32_t> argb(static_cast<size_t>(w) * h * d);
        const UINT pitch = FormatRowPitch(format_, static_cast<UINT>(w));
        const size_t slice = static_cast<size_t>(pitch) * FormatRowCount(format_, static_cast<UINT>(h));
        // Slices lie back to back in both buffers but with different row sizes, so they are
        // decoded one at a time: for 8×8 slices, slice 2 starts at texel 128 of the output.
        for (GLsizei z = 0; z < d; ++z) {
            DecodeToArgb(format_, stored.bits.data() + slice * z, pitch, static_cast<UINT>(w), static_cast<UINT>(h),
                         argb.data() + static_cast<size_t>(w) * h * z);
        }
        if (target_ == GL_TEXTURE_3D) {
            // Reading 0xAARRGGBB words as bytes on a little-endian machine gives blue, green, red,
            // alpha, hence GL_BGRA.
            glTexImage3D(faceTarget, lvl, GL_RGBA8, w, h, d, 0, GL_BGRA, GL_UNSIGNED_BYTE, argb.data());
        } else {
            glTexImage2D(faceTarget, lvl, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, argb.data());
        }
    }
}

// Hands out a pointer into the level's bytes for 2-D and cube textures. A level can be locked once
// at a time, and the pitch is that of the full level even when a rectangle is given.
HRESULT TextureStorage::Lock(UINT face, UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
    Level* stored = FindLevel(face, level);
    if (!stored || !locked || stored->locked || target_ == GL_TEXTURE_3D)
        return D3DERR_INVALIDCALL;
    const UINT w = LevelWidth(level), h = LevelHeight(level);
    // The right and bottom edges are exclusive, so they may equal the width and height. Negative
    // and reversed edges are rejected before the casts to UINT, which therefore cannot wrap.
    if (rect && (rect->left < 0 || rect->top < 0 || rect->left >= rect->right || rect->top >= rect->bottom ||
                 static_cast<UINT>(rect->right) > w || static_cast<UINT>(rect->bottom) > h)) {
        return D3DERR_INVALIDCALL;
    }
    // The whole level is read back even for a small rectangle, because Unlock writes the whole
    // level again.
    if (IsRenderTarget()) {
        UINT pitch = 0;
        if (!ReadLevelBits(face, level, stored->bits, pitch))
            return D3DERR_INVALIDCALL;
    }
    const UINT pitch = FormatRowPitch(format_, w);
    size_t offset = 0;
    if (rect) {
        // Compressed data is addressed by block, rounding down to the one that holds the corner:
        // with a pitch of 128 and 8-byte blocks, left 8 and top 4 give 1 * 128 + 2 * 8 = 144.
        if (format_.blockBytes) {
            offset =
                static_cast<size_t>(rect->top / 4) * pitch + static_cast<size_t>(rect->left / 4) * format_.blockBytes;
        } else {
            offset = static_cast<size_t>(rect->top) * pitch + static_cast<size_t>(rect->left) * format_.bytesPerPixel;
        }
    }
    // Marked after the last failure exit, so a refused lock leaves the level free to be locked
    // again.
    stored->locked = true;
    stored->readOnly = (flags & D3DLOCK_READONLY) != 0;
    locked->Pitch = static_cast<INT>(pitch);
    locked->pBits = stored->bits.data() + offset;
    return D3D_OK;
}

HRESULT TextureStorage::Unlock(UINT face, UINT level) {
    Level* stored = FindLevel(face, level);
    if (!stored || !stored->locked)
        return D3DERR_INVALIDCALL;
    stored->locked = false;
    // A read-only lock skips the upload, and the GL texture keeps what it had.
    if (!stored->readOnly) {
        device_->MakeCurrent();
        Upload(face, level);
        device_->TouchTextureBindings();
    }
    // Must follow Upload, which reads these bytes. Swapping with an empty vector gives the memory
    // back, where clear() would keep the capacity; the pointer Lock returned ends here.
    if (IsRenderTarget())
        std::vector<uint8_t>().swap(stored->bits);
    return D3D_OK;
}

HRESULT TextureStorage::LockBox(UINT level, D3DLOCKED_BOX* locked, const D3DBOX* box, DWORD flags) {
    Level* stored = FindLevel(0, level);
    if (!stored || !locked || stored->locked || target_ != GL_TEXTURE_3D)
        return D3DERR_INVALIDCALL;
    const UINT w = LevelWidth(level), h = LevelHeight(level), d = LevelDepth(level);
    // The box fields are unsigned, so there are no negative edges to test as there are in Lock.
    if (box && (box->Left >= box->Right || box->Top >= box->Bottom || box->Front >= box->Back || box->Right > w ||
                box->Bottom > h || box->Back > d)) {
        return D3DERR_INVALIDCALL;
    }
    const UINT pitch = FormatRowPitch(format_, w);
    const UINT slice = pitch * FormatRowCount(format_, h);
    size_t offset = 0;
    if (box) {
        const UINT pixel = format_.blockBytes ? format_.blockBytes : format_.bytesPerPixel;
        const UINT row = format_.blockBytes ? box->Top / 4 : box->Top;
        const UINT column = format_.blockBytes ? box->Left / 4 : box->Left;
        // Whole slices, then rows, then columns: with 4-byte pixels, a pitch of 64 and 16 rows,
        // Front 1, Top 2, Left 3 give 1024 + 128 + 12 = 1164.
        offset = static_cast<size_t>(box->Front) * slice + static_cast<size_t>(row) * pitch + column * pixel;
    }
    stored->locked = true;
    stored->readOnly = (flags & D3DLOCK_READONLY) != 0;
    locked->RowPitch = static_cast<INT>(pitch);
    locked->SlicePitch = static_cast<INT>(slice);
    locked->pBits = stored->bits.data() + offset;
    return D3D_OK;
}

HRESULT TextureStorage::UnlockBox(UINT level) {
    if (target_ != GL_TEXTURE_3D)
        return D3DERR_INVALIDCALL;
    // Volumes have one face, and LockBox sets the same flags as Lock, so the common path can
    // finish the job.
    return Unlock(0, level);
}

HRESULT TextureStorage::Describe(UINT level, D3DSURFACE_DESC* desc) const {
    if (!desc || level >= levelCount_)
        return D3DERR_INVALIDCALL;
    *desc = {format_.format,    D3DRTYPE_SURFACE,  usage_, pool_, D3DMULTISAMPLE_NONE, 0,
             LevelWidth(level), LevelHeight(level)};
    return D3D_OK;
}

bool TextureStorage::ReadLevel(UINT face, UINT level, std::vector<uint32_t>& argb, UINT& width, UINT& height) {
    if (face >= faces_ || level >= levelCount_)
        return false;
    device_->MakeCurrent();
    width = LevelWidth(level);
    // A volume's slices come back stacked in one tall image: an 8×8×4 level reports a height of
    // 32.
    height = LevelHeight(level) * LevelDepth(level);
    argb.resize(static_cast<size_t>(width) * height);
    if (IsRenderTarget()) {
        device_->ReadTargetPixels(*this, face, level, GL_BGRA, GL_UNSIGNED_BYTE, argb.data());
        return true;
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(target_, name_);
    if (format_.glFormat == GL_LUMINANCE || format_.glFormat == GL_LUMINANCE_ALPHA) {
        // OpenGL reads luminance back as red alone; sampling spreads it over red, green and blue.
        std::vector<uint8_t> la(argb.size() * 2);
        glGetTexImage(FaceTarget(face), static_cast<GLint>(level), GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, la.data());
        for (size_t i = 0; i < argb.size(); ++i) {
            const uint32_t l = la[2 * i], a = la[2 * i + 1];
            // Luminance 0x80 with alpha 0xFF becomes 0xFF808080.
            argb[i] = a << 24 | l << 16 | l << 8 | l;
        }
    } else {
        glGetTexImage(FaceTarget(face), static_cast<GLint>(level), GL_BGRA, GL_UNSIGNED_BYTE, argb.data());
    }
    device_->TouchTextureBindings();
    return true;
}

bool TextureStorage::ReadLevelBits(UINT face, UINT level, std::vector<uint8_t>& bits, UINT& pitch) {
    Level* stored = FindLevel(face, level);
    if (!stored)
        return false;
    pitch = FormatRowPitch(format_, LevelWidth(level));
    if (!IsRenderTarget()) {
        // Memory-backed levels are copied without touching OpenGL, and not at all when the caller
        // passed the level's own vector.
        if (&bits != &stored->bits)
            bits = stored->bits;
        return true;
    }
    device_->MakeCurrent();
    bits.resize(LevelBytes(level));
    device_->ReadTargetPixels(*this, face, level, format_.glFormat, format_.glType, bits.data());
    return true;
}

// ---- Textures -----------------------------------------------------------------------------------

BaseTexture* ToBaseTexture(IDirect3DBaseTexture9* texture) {
    if (!texture)
        return nullptr;
    // BaseTexture is a second base of the concrete classes and unrelated to the interface, so the
    // pointer has to pass through the concrete type to be adjusted to the right address.
    switch (texture->GetType()) {
        case D3DRTYPE_TEXTURE:
            return static_cast<Texture*>(texture);
        case D3DRTYPE_CUBETEXTURE:
            return static_cast<CubeTexture*>(texture);
        case D3DRTYPE_VOLUMETEXTURE:
            return static_cast<VolumeTexture*>(texture);
        default:
            return nullptr;
    }
}

Surface* BaseTexture::LevelSurface(IUnknown* container, UINT face, UINT level) {
    if (face >= storage_->FaceCount() || level >= storage_->LevelCount())
        return nullptr;
    // The table is sized on the first request and its slots are filled one by one, so asking again
    // for the same face and level returns the same surface.
    if (surfaces_.empty())
        surfaces_.resize(static_cast<size_t>(storage_->FaceCount()) * storage_->LevelCount());
    auto& slot = surfaces_[static_cast<size_t>(face) * storage_->LevelCount() + level];
    if (!slot) {
        slot.reset(Surface::MakeLevel(storage_->Owner(), container, storage_.get(), face, level));
    }
    return slot.get();
}

void BaseTexture::DestroySurfaces() { surfaces_.clear(); }

Texture::Texture(Device* device, std::unique_ptr<TextureStorage> storage, D3DPOOL pool)
    : DeviceResource(device, pool), BaseTexture(std::move(storage)) {}

Texture::~Texture() {
    // Forget runs while the surfaces and storage still exist. The surfaces go next, since they
    // refer to the storage, which is released last as a member.
    Owner()->Forget(this, nullptr, nullptr);
    DestroySurfaces();
}

HRESULT Texture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) { return storage_->Describe(level, desc); }

HRESULT Texture::GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) {
    if (!surface)
        return D3DERR_INVALIDCALL;
    Surface* found = LevelSurface(this, 0, level);
    if (!found)
        return D3DERR_INVALIDCALL;
    // The reference lands on the texture, so a caller holding just the surface keeps the texture
    // alive.
    found->AddRef();
    *surface = found;
    return D3D_OK;
}

HRESULT Texture::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
    return storage_->Lock(0, level, locked, rect, flags);
}

HRESULT Texture::UnlockRect(UINT level) { return storage_->Unlock(0, level); }

CubeTexture::CubeTexture(Device* device, std::unique_ptr<TextureStorage> storage, D3DPOOL pool)
    : DeviceResource(device, pool), BaseTexture(std::move(storage)) {}

CubeTexture::~CubeTexture() {
    Owner()->Forget(this, nullptr, nullptr);
    DestroySurfaces();
}

HRESULT CubeTexture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) { return storage_->Describe(level, desc); }

HRESULT CubeTexture::GetCubeMapSurface(D3DCUBEMAP_FACES face, UINT level, IDirect3DSurface9** surface) {
    if (!surface)
        return D3DERR_INVALIDCALL;
    // The face enumerators run from 0 to 5 and serve as the index; values beyond that are turned
    // down by LevelSurface.
    Surface* found = LevelSurface(this, face, level);
    if (!found)
        return D3DERR_INVALIDCALL;
    found->AddRef();
    *surface = found;
    return D3D_OK;
}

HRESULT CubeTexture::LockRect(D3DCUBEMAP_FACES face, UINT level, D3DLOCKED_RECT* locked, const RECT* rect,
                              DWORD flags) {
    return storage_->Lock(face, level, locked, rect, flags);
}

HRESULT CubeTexture::UnlockRect(D3DCUBEMAP_FACES face, UINT level) { return storage_->Unlock(face, level); }

VolumeTexture::VolumeTexture(Device* device, std::unique_ptr<TextureStorage> storage, D3DPOOL pool)
    : DeviceResource(device, pool), BaseTexture(std::move(storage)) {}

// Volumes create no level surfaces, so there are none to destroy.
VolumeTexture::~VolumeTexture() { Owner()->Forget(this, nullptr, nullptr); }

// Filled in here because Describe produces a surface description, which has no depth.
HRESULT VolumeTexture::GetLevelDesc(UINT level, D3DVOLUME_DESC* desc) {
    if (!desc || level >= storage_->LevelCount())
        return D3DERR_INVALIDCALL;
    *desc = {storage_->Format().format,   D3DRTYPE_VOLUME,
             storage_->Usage(),           storage_->Pool(),
             storage_->LevelWidth(level), storage_->LevelHeight(level),
             storage_->LevelDepth(level)};
    return D3D_OK;
}

HRESULT VolumeTexture::LockBox(UINT level, D3DLOCKED_BOX* locked, const D3DBOX* box, DWORD flags) {
    return storage_->LockBox(level, locked, box, flags);
}

HRESULT VolumeTexture::UnlockBox(UINT level) { return storage_->UnlockBox(level); }
