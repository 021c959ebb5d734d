// Vertex and index buffers: a CPU copy that locks hand out, uploaded to an OpenGL buffer at unlock.
#pragma once

#include "platform/d3d9/DeviceResource.h"

#include <vector>

// What both buffer kinds share.
class GlBuffer {
public:
    GLuint Name() const { return name_; }
    UINT Size() const { return static_cast<UINT>(bits_.size()); }

protected:
    GlBuffer(Device* device, GLenum target, UINT size);
    ~GlBuffer();
    // Meant to run once per object: a second call would overwrite name_ and leak the first OpenGL
    // buffer.
    bool Allocate();
    HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags);
    HRESULT Unlock();

    Device* device_;
    GLenum target_;
    // Stays 0 until Allocate runs, which tells the destructor that there is nothing to delete.
    GLuint name_ = 0;
    // Sized in the constructor and not resized afterwards, so a pointer handed out by Lock stays
    // valid while the buffer lives.
    std::vector<uint8_t> bits_;
    bool locked_ = false;
    bool readOnly_ = false;
    // Set by a successful Lock and read by the matching Unlock, in bytes.
    UINT lockOffset_ = 0, lockSize_ = 0;
};

// The base order matters: bases are destroyed in reverse, so ~GlBuffer still runs with the
// DeviceResource part intact.
class VertexBuffer final : public DeviceResource<IDirect3DVertexBuffer9>, public GlBuffer {
public:
    // Null when OpenGL refuses the buffer.
    static VertexBuffer* Make(Device* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool);
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_VERTEXBUFFER; }
    HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) override {
        return GlBuffer::Lock(offset, size, data, flags);
    }
    HRESULT Unlock() override { return GlBuffer::Unlock(); }
    HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) override;

private:
    VertexBuffer(Device* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool);
    // Private, so code outside cannot delete a buffer directly; Make also gives up a failed one
    // through Release.
    ~VertexBuffer() override;
    DWORD usage_, fvf_;
};

class IndexBuffer final : public DeviceResource<IDirect3DIndexBuffer9>, public GlBuffer {
public:
    static IndexBuffer* Make(Device* device, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool);
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_INDEXBUFFER; }
    HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) override {
        return GlBuffer::Lock(offset, size, data, flags);
    }
    HRESULT Unlock() override { return GlBuffer::Unlock(); }
    HRESULT GetDesc(D3DINDEXBUFFER_DESC* desc) override;
    // Draw calls use this to choose between 2-byte and 4-byte indices.
    D3DFORMAT Format() const { return format_; }

private:
    IndexBuffer(Device* device, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool);
    ~IndexBuffer() override;
    DWORD usage_;
    D3DFORMAT format_;
};
