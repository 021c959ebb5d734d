/*
 * Each buffer keeps its bytes in CPU memory and mirrors them in an OpenGL buffer. Make constructs
 * the object and then has Allocate create the OpenGL side. Lock hands out a pointer into the CPU
 * bytes and remembers the range, and Unlock uploads just that range. A Lock has to be closed by
 * Unlock before the next one is accepted.
 */
#include "platform/d3d9/DeviceBuffer.h"

GlBuffer::GlBuffer(Device* device, GLenum target, UINT size) : device_(device), target_(target), bits_(size, 0) {}

GlBuffer::~GlBuffer() {
    if (name_) {
        device_->MakeCurrent();
        glDeleteBuffers(1, &name_);
    }
}

bool GlBuffer::Allocate() {
    device_->MakeCurrent();
    // Errors left by earlier OpenGL calls are drained first; otherwise the final check would blame
    // this allocation for them.
    while (glGetError() != GL_NO_ERROR) {}
    glGenBuffers(1, &name_);
    glBindBuffer(target_, name_);
    glBufferData(target_, static_cast<GLsizeiptr>(bits_.size()), bits_.data(), GL_DYNAMIC_DRAW);
    return glGetError() == GL_NO_ERROR;
}

HRESULT GlBuffer::Lock(UINT offset, UINT size, void** data, DWORD flags) {
    if (!data || locked_ || offset > bits_.size())
        return D3DERR_INVALIDCALL;
    // A size of 0 means everything from offset to the end.
    if (size == 0)
        size = static_cast<UINT>(bits_.size()) - offset;
    // The subtraction cannot wrap because offset was checked above, whereas offset + size could.
    // With 100 bytes and offset 60, a size of 50 exceeds the remaining 40 and is refused.
    if (size > bits_.size() - offset)
        return D3DERR_INVALIDCALL;
    locked_ = true;
    readOnly_ = (flags & D3DLOCK_READONLY) != 0;
    lockOffset_ = offset;
    lockSize_ = size;
    *data = bits_.data() + offset;
    return D3D_OK;
}

HRESULT GlBuffer::Unlock() {
    if (!locked_)
        return D3DERR_INVALIDCALL;
    locked_ = false;
    // A read-only lock leaves the OpenGL copy as it was, so nothing is uploaded.
    if (!readOnly_ && lockSize_ > 0) {
        device_->MakeCurrent();
        glBindBuffer(target_, name_);
        glBufferSubData(target_, lockOffset_, lockSize_, bits_.data() + lockOffset_);
    }
    return D3D_OK;
}

VertexBuffer::VertexBuffer(Device* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool)
    : DeviceResource(device, pool), GlBuffer(device, GL_ARRAY_BUFFER, length), usage_(usage), fvf_(fvf) {}

// Runs before ~GlBuffer, so the device is told while the OpenGL name still exists.
VertexBuffer::~VertexBuffer() { Owner()->Forget(nullptr, this, nullptr); }

VertexBuffer* VertexBuffer::Make(Device* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool) {
    auto* buffer = new VertexBuffer(device, length, usage, fvf, pool);
    if (!buffer->Allocate()) {
        buffer->Release();
        return nullptr;
    }
    return buffer;
}

HRESULT VertexBuffer::GetDesc(D3DVERTEXBUFFER_DESC* desc) {
    if (!desc)
        return D3DERR_INVALIDCALL;
    *desc = {D3DFMT_UNKNOWN, D3DRTYPE_VERTEXBUFFER, usage_, Pool(), Size(), fvf_};
    return D3D_OK;
}

IndexBuffer::IndexBuffer(Device* device, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool)
    : DeviceResource(device, pool), GlBuffer(device, GL_ELEMENT_ARRAY_BUFFER, length), usage_(usage), format_(format) {}

IndexBuffer::~IndexBuffer() { Owner()->Forget(nullptr, nullptr, this); }

IndexBuffer* IndexBuffer::Make(Device* device, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool) {
    auto* buffer = new IndexBuffer(device, length, usage, format, pool);
    if (!buffer->Allocate()) {
        buffer->Release();
        return nullptr;
    }
    return buffer;
}

HRESULT IndexBuffer::GetDesc(D3DINDEXBUFFER_DESC* desc) {
    if (!desc)
        return D3DERR_INVALIDCALL;
    *desc = {format_, D3DRTYPE_INDEXBUFFER, usage_, Pool(), Size()};
    return D3D_OK;
}
