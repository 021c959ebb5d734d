/*
 * Creates surfaces and hands their locking and reading to whatever holds the pixels. A level
 * surface is a view into its texture's storage, a colour surface owns a storage of its own, a
 * depth surface owns an OpenGL renderbuffer, and a plain one keeps bytes in system memory.
 * Lifetime is a separate choice: references are forwarded to a container, counted for a surface
 * the device keeps, or counted by the surface itself, which then deletes itself at zero.
 * Self-counted surfaces take their device reference in the Make functions and return it in the
 * destructor.
 */
#include "platform/d3d9/DeviceSurface.h"

namespace {
bool SizeAllowed(UINT width, UINT height) {
    return width > 0 && height > 0 && width <= kMaxTextureSize && height <= kMaxTextureSize;
}
}  // namespace

Surface::Surface(Device* device, Kind kind, Counting counting) : device_(device), kind_(kind), counting_(counting) {
    // Only a self-counted surface starts with a reference for its creator. The matching device
    // reference is taken by the Make functions, not here.
    if (counting_ == Counting::Self)
        refs_ = 1;
}

// The device reference goes last: its Release may destroy the device, which is still needed to
// forget the surface, make the context current and free the storage.
Surface::~Surface() {
    device_->ForgetSurface(this);
    if (renderbuffer_) {
        device_->MakeCurrent();
        glDeleteRenderbuffers(1, &renderbuffer_);
    }
    ownStorage_.reset();
    if (counting_ == Counting::Self) {
        device_->OnResourceDestroyed(pool_ == D3DPOOL_DEFAULT);
        device_->Release();
    }
}

// Takes no reference on the container and does not own the storage, so the surface must not
// outlive either. Size, format, pool and usage are copied from the storage once.
Surface* Surface::MakeLevel(Device* device, IUnknown* container, TextureStorage* storage, UINT face, UINT level) {
    Surface* surface = new Surface(device, Kind::Level, Counting::Container);
    surface->container_ = container;
    surface->storage_ = storage;
    surface->face_ = face;
    surface->level_ = level;
    surface->width_ = storage->LevelWidth(level);
    surface->height_ = storage->LevelHeight(level);
    surface->format_ = storage->Format().format;
    surface->pool_ = storage->Pool();
    surface->usage_ = storage->Usage();
    return surface;
}

Surface* Surface::MakeColor(Device* device, UINT width, UINT height, D3DFORMAT format, Counting counting) {
    const GlFormat* glFormat = FindTextureFormat(format);
    // A colour surface must be something OpenGL can render to, so formats without a GL format and
    // compressed ones are refused along with bad sizes.
    if (!glFormat || glFormat->glFormat == 0 || glFormat->compressed || !SizeAllowed(width, height)) {
        return nullptr;
    }
    auto storage = std::make_unique<TextureStorage>(device, GL_TEXTURE_2D, *glFormat, width, height, 1, 1, 1,
                                                    D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT);
    // Allocation comes before the device is referenced, so this exit has nothing to undo except
    // the storage, which the unique_ptr frees.
    if (!storage->Allocate())
        return nullptr;
    if (counting == Counting::Self) {
        device->AddRef();
        device->OnResourceCreated(true);
    }
    Surface* surface = new Surface(device, Kind::Color, counting);
    surface->ownStorage_ = std::move(storage);
    surface->storage_ = surface->ownStorage_.get();
    surface->width_ = width;
    surface->height_ = height;
    surface->format_ = format;
    surface->usage_ = D3DUSAGE_RENDERTARGET;
    return surface;
}

Surface* Surface::MakeDepth(Device* device, UINT width, UINT height, D3DFORMAT format, Counting counting) {
    if (!IsDepthFormat(format) || !SizeAllowed(width, height))
        return nullptr;
    device->MakeCurrent();
    // Empties the error queue, so that the check after the allocation reports this allocation and
    // not some earlier call.
    while (glGetError() != GL_NO_ERROR) {}
    GLuint renderbuffer = 0;
    glGenRenderbuffers(1, &renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    // Every accepted depth format gets the same 24-bit depth and 8-bit stencil storage; GetDesc
    // still reports the format asked for.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, static_cast<GLsizei>(width),
                          static_cast<GLsizei>(height));
    if (glGetError() != GL_NO_ERROR) {
        glDeleteRenderbuffers(1, &renderbuffer);
        return nullptr;
    }
    if (counting == Counting::Self) {
        device->AddRef();
        device->OnResourceCreated(true);
    }
    Surface* surface = new Surface(device, Kind::Depth, counting);
    surface->renderbuffer_ = renderbuffer;
    surface->width_ = width;
    surface->height_ = height;
    surface->format_ = format;
    surface->usage_ = D3DUSAGE_DEPTHSTENCIL;
    return surface;
}

Surface* Surface::MakePlain(Device* device, UINT width, UINT height, D3DFORMAT format, D3DPOOL pool) {
    const GlFormat* glFormat = FindTextureFormat(format);
    if (!glFormat || !SizeAllowed(width, height))
        return nullptr;
    device->AddRef();
    // The destructor reports the same pool test, which keeps the device's count of default-pool
    // resources balanced.
    device->OnResourceCreated(pool == D3DPOOL_DEFAULT);
    Surface* surface = new Surface(device, Kind::Plain, Counting::Self);
    surface->width_ = width;
    surface->height_ = height;
    surface->format_ = format;
    surface->pool_ = pool;
    // Sized in stored rows, not pixel lines, as a block-compressed row covers four lines. The cast
    // makes the product size_t instead of 32-bit. The bytes start at zero.
    surface->plain_.assign(static_cast<size_t>(FormatRowPitch(*glFormat, width)) * FormatRowCount(*glFormat, height),
                           0);
    return surface;
}

ULONG Surface::AddRef() {
    switch (counting_) {
        case Counting::Container:
            return container_->AddRef();
        case Counting::Implicit:
            // The first outside reference also pins the device; further ones only raise the count.
            if (refs_++ == 0) {
                device_->AddRef();
                device_->OnImplicitSurfaceReferenced(1);
            }
            return refs_;
        case Counting::Self:
            break;
    }
    return ++refs_;
}

ULONG Surface::Release() {
    switch (counting_) {
        case Counting::Container:
            return container_->Release();
        case Counting::Implicit: {
            // A surplus Release returns 0 here instead of wrapping the unsigned count. Reaching
            // zero does not delete an implicit surface, so a later AddRef can revive it.
            if (refs_ == 0)
                return 0;
            const ULONG left = --refs_;
            if (left == 0) {
                // The device may go with this reference, and the surface with it.
                Device* device = device_;
                device->OnImplicitSurfaceReferenced(-1);
                device->Release();
            }
            return left;
        }
        case Counting::Self:
            break;
    }
    const ULONG left = --refs_;
    if (left == 0)
        delete this;
    return left;
}

HRESULT Surface::GetDevice(IDirect3DDevice9** device) {
    if (!device)
        return D3DERR_INVALIDCALL;
    device_->AddRef();
    *device = device_;
    return D3D_OK;
}

HRESULT Surface::GetDesc(D3DSURFACE_DESC* desc) {
    if (!desc)
        return D3DERR_INVALIDCALL;
    *desc = {format_, D3DRTYPE_SURFACE, usage_, pool_, D3DMULTISAMPLE_NONE, 0, width_, height_};
    return D3D_OK;
}

UINT Surface::PlainPitch() const {
    const GlFormat* glFormat = FindTextureFormat(format_);
    return glFormat ? FormatRowPitch(*glFormat, width_) : 0;
}

// Level and colour surfaces use the storage's own locking, and depth surfaces cannot be locked.
// The rest handles plain ones, which allow one lock at a time, even for separate rectangles.
HRESULT Surface::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
    switch (kind_) {
        case Kind::Level:
        case Kind::Color:
            return storage_->Lock(face_, level_, locked, rect, flags);
        case Kind::Depth:
            return D3DERR_INVALIDCALL;
        case Kind::Plain:
            break;
    }
    if (!locked || plainLocked_)
        return D3DERR_INVALIDCALL;
    // Right and bottom are exclusive, and empty rectangles are refused. The casts to UINT come
    // after the tests that prove both values positive.
    if (rect && (rect->left < 0 || rect->top < 0 || rect->left >= rect->right || rect->top >= rect->bottom ||
                 static_cast<UINT>(rect->right) > width_ || static_cast<UINT>(rect->bottom) > height_)) {
        return D3DERR_INVALIDCALL;
    }
    // Dereferenced without a check because MakePlain refuses formats that are not found.
    const GlFormat& glFormat = *FindTextureFormat(format_);
    const UINT pitch = PlainPitch();
    size_t offset = 0;
    if (rect) {
        // Compressed formats are addressed by 4x4 block, rounding down to the block that holds the
        // corner. With 8-byte blocks, left 8 and top 4 give pitch + 16.
        offset =
            glFormat.blockBytes
                ? static_cast<size_t>(rect->top / 4) * pitch + static_cast<size_t>(rect->left / 4) * glFormat.blockBytes
                : static_cast<size_t>(rect->top) * pitch + static_cast<size_t>(rect->left) * glFormat.bytesPerPixel;
    }
    plainLocked_ = true;
    locked->Pitch = static_cast<INT>(pitch);
    locked->pBits = plain_.data() + offset;
    return D3D_OK;
}

HRESULT Surface::UnlockRect() {
    switch (kind_) {
        case Kind::Level:
        case Kind::Color:
            return storage_->Unlock(face_, level_);
        case Kind::Depth:
            return D3DERR_INVALIDCALL;
        case Kind::Plain:
            break;
    }
    if (!plainLocked_)
        return D3DERR_INVALIDCALL;
    plainLocked_ = false;
    return D3D_OK;
}

// Depth surfaces return false and leave the outputs alone. For plain ones the result is packed at
// width * height values, without the pitch of the source.
bool Surface::Read(std::vector<uint32_t>& argb, UINT& width, UINT& height) {
    switch (kind_) {
        case Kind::Level:
        case Kind::Color:
            return storage_->ReadLevel(face_, level_, argb, width, height);
        case Kind::Depth:
            return false;
        case Kind::Plain:
            break;
    }
    width = width_;
    height = height_;
    argb.resize(static_cast<size_t>(width_) * height_);
    DecodeToArgb(*FindTextureFormat(format_), plain_.data(), PlainPitch(), width_, height_, argb.data());
    return true;
}
