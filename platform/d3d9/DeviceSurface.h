// Surfaces: a texture's face and level, a render target or back buffer (a one-level GPU texture), a
// depth-stencil buffer (a renderbuffer) or an off-screen plain surface (memory only).
#pragma once

#include "platform/d3d9/DeviceTexture.h"

class Surface final : public IDirect3DSurface9 {
public:
    enum class Kind { Level, Color, Depth, Plain };
    // Who counts the references: the container texture, the surface itself (holding the device), or
    // the device (the back buffer and automatic depth buffer, which hold the device while referenced).
    enum class Counting { Container, Self, Implicit };

    // A texture's face and level; references go to `container`.
    static Surface* MakeLevel(Device* device, IUnknown* container, TextureStorage* storage, UINT face, UINT level);
    // A render target of its own (the back buffer when `counting` is Implicit). Null on failure.
    static Surface* MakeColor(Device* device, UINT width, UINT height, D3DFORMAT format, Counting counting);
    static Surface* MakeDepth(Device* device, UINT width, UINT height, D3DFORMAT format, Counting counting);
    static Surface* MakePlain(Device* device, UINT width, UINT height, D3DFORMAT format, D3DPOOL pool);
    // Level and implicit surfaces are deleted by their owner, the others by their last Release.
    ~Surface() override;

    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetDevice(IDirect3DDevice9** device) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_SURFACE; }
    HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect() override;

    Kind GetKind() const { return kind_; }
    UINT Width() const { return width_; }
    UINT Height() const { return height_; }
    D3DFORMAT Format() const { return format_; }
    // Colour surfaces on the GPU: the texture, face and level to attach or read.
    TextureStorage* Storage() const { return storage_; }
    UINT Face() const { return face_; }
    UINT Level() const { return level_; }
    GLuint Renderbuffer() const { return renderbuffer_; }
    // The pixels, 0xAARRGGBB rows top to bottom; false for depth surfaces.
    bool Read(std::vector<uint32_t>& argb, UINT& width, UINT& height);
    // Plain surfaces: their memory, tightly packed rows.
    std::vector<uint8_t>& PlainBits() { return plain_; }
    UINT PlainPitch() const;

private:
    Surface(Device* device, Kind kind, Counting counting);

    Device* device_;
    Kind kind_;
    Counting counting_;
    ULONG refs_ = 0;
    IUnknown* container_ = nullptr;
    TextureStorage* storage_ = nullptr;
    std::unique_ptr<TextureStorage> ownStorage_;
    UINT face_ = 0, level_ = 0;
    UINT width_ = 0, height_ = 0;
    D3DFORMAT format_ = D3DFMT_UNKNOWN;
    D3DPOOL pool_ = D3DPOOL_DEFAULT;
    DWORD usage_ = 0;
    GLuint renderbuffer_ = 0;
    std::vector<uint8_t> plain_;
    bool plainLocked_ = false;
};
