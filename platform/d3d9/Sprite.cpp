// The sprite batch. Begin saves the device states it is about to change and sets up source-alpha
// blending, no depth test, no culling and a modulating texture stage; End puts the saved states
// back. Each Draw transforms its quad's corners at once (the transform of that moment applies) and
// appends four vertices; Flush and End draw the queue in runs of one texture. Quads stay
// axis-aligned screen rectangles whenever the transform is a scale and a move, which lets a
// software rasteriser take its fast path.

#include "platform/d3d9/Sprite.h"

#include "platform/d3d9/D3D9TestHooks.h"
#include "platform/d3d9/D3DXHookState.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr DWORD kSpriteFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// The states a batch sets, beside the blending switch that its flags choose. Begin saves these
// alone and End puts them back, so that a batch costs the device no more than the states it changes.
struct RenderStateValue {
    D3DRENDERSTATETYPE state;
    DWORD value;
};
struct StageStateValue {
    DWORD stage;
    D3DTEXTURESTAGESTATETYPE type;
    DWORD value;
};
struct SamplerStateValue {
    D3DSAMPLERSTATETYPE type;
    DWORD value;  // of sampler 0
};

constexpr RenderStateValue kBatchRenderStates[] = {
    {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
    {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
    {D3DRS_BLENDOP, D3DBLENDOP_ADD},
    {D3DRS_SEPARATEALPHABLENDENABLE, FALSE},
    {D3DRS_ALPHATESTENABLE, FALSE},
    {D3DRS_ZENABLE, D3DZB_FALSE},
    {D3DRS_CULLMODE, D3DCULL_NONE},
    {D3DRS_FILLMODE, D3DFILL_SOLID},
    {D3DRS_LIGHTING, FALSE},
    {D3DRS_FOGENABLE, FALSE},
    {D3DRS_STENCILENABLE, FALSE},
    {D3DRS_COLORWRITEENABLE, 0xF},
};
constexpr StageStateValue kBatchStageStates[] = {
    {0, D3DTSS_COLOROP, D3DTOP_MODULATE}, {0, D3DTSS_COLORARG1, D3DTA_TEXTURE},
    {0, D3DTSS_COLORARG2, D3DTA_DIFFUSE}, {0, D3DTSS_ALPHAOP, D3DTOP_MODULATE},
    {0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE}, {0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE},
    {0, D3DTSS_TEXCOORDINDEX, 0},         {0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE},
    {1, D3DTSS_COLOROP, D3DTOP_DISABLE},  {1, D3DTSS_ALPHAOP, D3DTOP_DISABLE},
};
constexpr SamplerStateValue kBatchSamplerStates[] = {
    {D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP}, {D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP}, {D3DSAMP_MINFILTER, D3DTEXF_LINEAR},
    {D3DSAMP_MAGFILTER, D3DTEXF_LINEAR},   {D3DSAMP_MIPFILTER, D3DTEXF_NONE},
};
static_assert(std::size(kBatchRenderStates) + 1 == Sprite::kSavedRenderStates);
static_assert(std::size(kBatchStageStates) == Sprite::kSavedStageStates);
static_assert(std::size(kBatchSamplerStates) == Sprite::kSavedSamplerStates);
// Quads per indexed draw: the most that 16-bit indices reach.
constexpr size_t kQuadsPerDraw = 16384;

// Two triangles per quad over the corners top-left, top-right, bottom-right, bottom-left.
const uint16_t* QuadIndices() {
    static const std::vector<uint16_t> indices = [] {
        std::vector<uint16_t> list(kQuadsPerDraw * 6);
        for (size_t q = 0; q < kQuadsPerDraw; ++q) {
            const auto base = uint16_t(q * 4);
            const uint16_t quad[6] = {base, uint16_t(base + 1), uint16_t(base + 2),
                                      base, uint16_t(base + 2), uint16_t(base + 3)};
            std::copy(quad, quad + 6, &list[q * 6]);
        }
        return list;
    }();
    return indices.data();
}

// Callers check that the sprite logs and the recorder runs first, so that a draw builds no
// argument lists when nobody listens.
void Record(const char* name, const void* sprite, std::vector<int64_t> args = {}, std::vector<float> values = {}) {
    d3d9test::RecordedCall call;
    call.name = name;
    call.args = std::move(args);
    call.values = std::move(values);
    call.object = sprite;
    d3d9test::RecordCall(std::move(call));
}

}  // namespace

Sprite::Sprite(IDirect3DDevice9* device, bool recordCalls) : device_(device), recordCalls_(recordCalls) {
    device_->AddRef();
    D3DXMatrixIdentity(&transform_);
    const RecorderPause pause;
    device_->CreateStateBlock(D3DSBT_ALL, &deviceObject_);
}

Sprite::~Sprite() {
    for (const Run& run : runs_)
        run.texture->Release();
    ReleaseSaved();
    if (deviceObject_)
        deviceObject_->Release();
    device_->Release();
}

ULONG Sprite::AddRef() { return ++refs_; }

ULONG Sprite::Release() {
    const ULONG left = --refs_;
    if (recordCalls_)
        lifecycle_.Count(D3DXLifecycleEvent::Release);
    if (left == 0) {
        if (recordCalls_)
            D3DXCountDestroyed(d3dxtest::Creation::Sprite);
        delete this;
    }
    return left;
}

HRESULT Sprite::GetDevice(IDirect3DDevice9** device) {
    if (!device)
        return D3DERR_INVALIDCALL;
    device_->AddRef();
    *device = device_;
    return D3D_OK;
}

HRESULT Sprite::SetTransform(const D3DXMATRIX* transform) {
    if (!transform)
        return D3DERR_INVALIDCALL;
    transform_ = *transform;
    if (Logging())
        Record("Sprite.SetTransform", this, {}, {&transform->m[0][0], &transform->m[0][0] + 16});
    return D3D_OK;
}

HRESULT Sprite::GetTransform(D3DXMATRIX* transform) {
    if (!transform)
        return D3DERR_INVALIDCALL;
    *transform = transform_;
    return D3D_OK;
}

HRESULT Sprite::Begin(DWORD flags) {
    if (Logging())
        Record("Sprite.Begin", this, {int64_t(flags)});
    if (begun_)
        return D3DERR_INVALIDCALL;
    const RecorderPause pause;
    SaveStates();
    begun_ = true;
    flags_ = flags;
    SetBatchStates();
    return D3D_OK;
}

HRESULT Sprite::Draw(IDirect3DTexture9* texture, const RECT* source, const D3DXVECTOR3* center,
                     const D3DXVECTOR3* position, D3DCOLOR color) {
    if (Logging()) {
        const RECT r = source ? *source : RECT{0, 0, 0, 0};
        const D3DXVECTOR3 c = center ? *center : D3DXVECTOR3(), p = position ? *position : D3DXVECTOR3();
        Record("Sprite.Draw", this,
               {int64_t(reinterpret_cast<intptr_t>(texture)), source ? 1 : 0, r.left, r.top, r.right, r.bottom,
                int64_t(color)},
               {c.x, c.y, c.z, p.x, p.y, p.z});
    }
    if (!begun_ || !texture)
        return D3DERR_INVALIDCALL;
    if (texture != sizedTexture_) {
        D3DSURFACE_DESC desc;
        if (FAILED(texture->GetLevelDesc(0, &desc)))
            return D3DERR_INVALIDCALL;
        sizedTexture_ = texture;
        sizedWidth_ = desc.Width;
        sizedHeight_ = desc.Height;
    }
    RECT area = {0, 0, LONG(sizedWidth_), LONG(sizedHeight_)};
    if (source) {
        area.left = std::clamp<LONG>(source->left, 0, LONG(sizedWidth_));
        area.top = std::clamp<LONG>(source->top, 0, LONG(sizedHeight_));
        area.right = std::clamp<LONG>(source->right, 0, LONG(sizedWidth_));
        area.bottom = std::clamp<LONG>(source->bottom, 0, LONG(sizedHeight_));
    }
    if (area.right <= area.left || area.bottom <= area.top) {
        // Only a texture that a run holds stays known: another could reuse this one's address.
        if (runs_.empty() || runs_.back().texture != texture)
            sizedTexture_ = nullptr;
        return D3D_OK;
    }
    const float cx = center ? center->x : 0.0f, cy = center ? center->y : 0.0f;
    const float cz = center ? center->z : 0.0f;
    const float px = position ? position->x : 0.0f, py = position ? position->y : 0.0f;
    const float pz = position ? position->z : 0.0f;
    Enqueue(texture, sizedWidth_, sizedHeight_, area, px - cx, py - cy, pz - cz, color);
    return D3D_OK;
}

void Sprite::QueueQuad(IDirect3DTexture9* texture, UINT textureWidth, UINT textureHeight, const RECT& source, float x,
                       float y, D3DCOLOR color) {
    if (begun_ && source.right > source.left && source.bottom > source.top)
        Enqueue(texture, textureWidth, textureHeight, source, x, y, 0.0f, color);
}

void Sprite::Enqueue(IDirect3DTexture9* texture, UINT textureWidth, UINT textureHeight, const RECT& source, float x,
                     float y, float z, D3DCOLOR color) {
    if (runs_.empty() || runs_.back().texture != texture) {
        texture->AddRef();
        runs_.push_back({texture, vertices_.size() / 4, 0});
    }
    ++runs_.back().quadCount;

    const float w = float(source.right - source.left), h = float(source.bottom - source.top);
    const float u0 = float(source.left) / float(textureWidth), u1 = float(source.right) / float(textureWidth);
    const float v0 = float(source.top) / float(textureHeight), v1 = float(source.bottom) / float(textureHeight);
    const D3DXMATRIX& m = transform_;
    // Corners through the row-vector transform; the half-pixel shift puts texel centres on pixel
    // centres, which pre-transformed vertices have at integer coordinates.
    const auto corner = [&](float lx, float ly, float u, float v) {
        vertices_.push_back({lx * m._11 + ly * m._21 + z * m._31 + m._41 - 0.5f,
                             lx * m._12 + ly * m._22 + z * m._32 + m._42 - 0.5f,
                             lx * m._13 + ly * m._23 + z * m._33 + m._43, 1.0f, color, u, v});
    };
    corner(x, y, u0, v0);
    corner(x + w, y, u1, v0);
    corner(x + w, y + h, u1, v1);
    corner(x, y + h, u0, v1);
}

void Sprite::SaveStates() {
    IDirect3DDevice9* d = device_;
    DWORD* render = saved_.render;
    d->GetRenderState(D3DRS_ALPHABLENDENABLE, render++);
    for (const RenderStateValue& each : kBatchRenderStates)
        d->GetRenderState(each.state, render++);
    DWORD* stage = saved_.stage;
    for (const StageStateValue& each : kBatchStageStates)
        d->GetTextureStageState(each.stage, each.type, stage++);
    DWORD* sampler = saved_.sampler;
    for (const SamplerStateValue& each : kBatchSamplerStates)
        d->GetSamplerState(0, each.type, sampler++);
    // The references keep the caller's objects alive until End binds them again.
    d->GetTexture(0, &saved_.texture);
    d->GetFVF(&saved_.fvf);
    // The batch's draws stream their vertices, which unbinds the caller's buffers.
    d->GetStreamSource(0, &saved_.stream, &saved_.streamOffset, &saved_.streamStride);
    d->GetIndices(&saved_.indices);
}

void Sprite::ReleaseSaved() {
    if (saved_.texture)
        saved_.texture->Release();
    if (saved_.stream)
        saved_.stream->Release();
    if (saved_.indices)
        saved_.indices->Release();
    saved_.texture = nullptr;
    saved_.stream = nullptr;
    saved_.indices = nullptr;
}

void Sprite::RestoreStates() {
    IDirect3DDevice9* d = device_;
    const DWORD* render = saved_.render;
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, *render++);
    for (const RenderStateValue& each : kBatchRenderStates)
        d->SetRenderState(each.state, *render++);
    const DWORD* stage = saved_.stage;
    for (const StageStateValue& each : kBatchStageStates)
        d->SetTextureStageState(each.stage, each.type, *stage++);
    const DWORD* sampler = saved_.sampler;
    for (const SamplerStateValue& each : kBatchSamplerStates)
        d->SetSamplerState(0, each.type, *sampler++);
    d->SetTexture(0, saved_.texture);
    d->SetFVF(saved_.fvf);
    d->SetStreamSource(0, saved_.stream, saved_.streamOffset, saved_.streamStride);
    d->SetIndices(saved_.indices);
    ReleaseSaved();
}

void Sprite::SetBatchStates() {
    IDirect3DDevice9* d = device_;
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, (flags_ & D3DXSPRITE_ALPHABLEND) ? TRUE : FALSE);
    for (const RenderStateValue& each : kBatchRenderStates)
        d->SetRenderState(each.state, each.value);
    for (const StageStateValue& each : kBatchStageStates)
        d->SetTextureStageState(each.stage, each.type, each.value);
    for (const SamplerStateValue& each : kBatchSamplerStates)
        d->SetSamplerState(0, each.type, each.value);
    d->SetFVF(kSpriteFvf);
}

void Sprite::DrawQueued() {
    sizedTexture_ = nullptr;
    if (runs_.empty())
        return;
    // The caller's own draws since Begin may have changed these; the batch needs its own.
    SetBatchStates();
    const uint16_t* indices = QuadIndices();
    for (const Run& run : runs_) {
        device_->SetTexture(0, run.texture);
        for (size_t done = 0; done < run.quadCount; done += kQuadsPerDraw) {
            const size_t quads = std::min(kQuadsPerDraw, run.quadCount - done);
            device_->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, UINT(quads * 4), UINT(quads * 2), indices,
                                            D3DFMT_INDEX16, &vertices_[(run.firstQuad + done) * 4], sizeof(Vertex));
        }
        run.texture->Release();
    }
    runs_.clear();
    vertices_.clear();
}

HRESULT Sprite::Flush() {
    if (Logging())
        Record("Sprite.Flush", this);
    if (!begun_)
        return D3DERR_INVALIDCALL;
    const RecorderPause pause;
    DrawQueued();
    return D3D_OK;
}

HRESULT Sprite::End() {
    if (Logging())
        Record("Sprite.End", this);
    if (!begun_)
        return D3DERR_INVALIDCALL;
    const RecorderPause pause;
    DrawQueued();
    // The clip (viewport and scissor) is the caller's and is never the batch's: it stays as the
    // caller set it while the batch was open.
    RestoreStates();
    begun_ = false;
    return D3D_OK;
}

HRESULT Sprite::OnLostDevice() {
    if (recordCalls_)
        lifecycle_.Count(D3DXLifecycleEvent::LostDevice);
    // A batch open at the loss is closed: nothing queued can be drawn on a lost device.
    if (begun_) {
        for (const Run& run : runs_)
            run.texture->Release();
        runs_.clear();
        vertices_.clear();
        sizedTexture_ = nullptr;
        ReleaseSaved();
        begun_ = false;
    }
    if (deviceObject_) {
        deviceObject_->Release();
        deviceObject_ = nullptr;
    }
    return D3D_OK;
}

HRESULT Sprite::OnResetDevice() {
    if (recordCalls_)
        lifecycle_.Count(D3DXLifecycleEvent::ResetDevice);
    const RecorderPause pause;
    if (!deviceObject_ && FAILED(device_->CreateStateBlock(D3DSBT_ALL, &deviceObject_)))
        deviceObject_ = nullptr;
    return D3D_OK;
}

HRESULT D3DXCreateSprite(IDirect3DDevice9* device, ID3DXSprite** sprite) {
    if (!sprite)
        return D3DERR_INVALIDCALL;
    *sprite = nullptr;
    if (!device)
        return D3DERR_INVALIDCALL;
    if (D3DXCreationShouldFail(d3dxtest::Creation::Sprite))
        return E_OUTOFMEMORY;
    auto* made = new Sprite(device, true);
    *sprite = made;
    return D3D_OK;
}
