// The device's Set* and Get* calls: they record Direct3D values and mark what a draw must apply.
#include "platform/d3d9/Device.h"

#include "platform/d3d9/DeviceBuffer.h"
#include "platform/d3d9/DeviceHooks.h"
#include "platform/d3d9/DeviceSurface.h"
#include "platform/d3d9/DeviceTexture.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace {

// Does not test the recording flag itself. Callers check Recording() first, so a normal run pays
// for one atomic load and builds no argument lists.
void Record(const char* name, std::initializer_list<int64_t> args, const void* object = nullptr,
            std::initializer_list<float> values = {}) {
    d3d9test::RecordedCall call;
    call.name = name;
    call.args.assign(args.begin(), args.end());
    call.values.assign(values.begin(), values.end());
    call.object = object;
    d3d9test::RecordCall(std::move(call));
}

// Returns a pointer into the given state, or null for a transform that is not kept, which both
// callers turn into D3DERR_INVALIDCALL. Texture transforms are consecutive, so D3DTS_TEXTURE0 + 2
// yields textureMatrices[2].
D3DMATRIX* TransformSlot(DeviceState& state, D3DTRANSFORMSTATETYPE type) {
    switch (type) {
        case D3DTS_WORLD:
            return &state.world;
        case D3DTS_VIEW:
            return &state.view;
        case D3DTS_PROJECTION:
            return &state.projection;
        default:
            if (type >= D3DTS_TEXTURE0 && type < D3DTS_TEXTURE0 + D3D9_MAX_TEXTURE_STAGES) {
                return &state.textureMatrices[type - D3DTS_TEXTURE0];
            }
            return nullptr;
    }
}

}  // namespace

HRESULT Device::SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix) {
    D3DMATRIX* slot = TransformSlot(state_, type);
    if (!slot || !matrix)
        return D3DERR_INVALIDCALL;
    // Recorded before the comparison below, so the log also shows calls that change nothing.
    if (d3d9detail::Recording()) {
        d3d9test::RecordedCall call;
        call.name = "SetTransform";
        call.args = {static_cast<int64_t>(type)};
        // The rows lie next to each other in memory, so this copies all sixteen elements row by
        // row.
        call.values.assign(&matrix->m[0][0], &matrix->m[0][0] + 16);
        d3d9test::RecordCall(std::move(call));
    }
    // Callers set the same view, projection and texture matrices again and again; only a change
    // costs the next draw anything.
    if (std::memcmp(slot, matrix, sizeof *matrix) == 0)
        return D3D_OK;
    *slot = *matrix;
    if (type == D3DTS_WORLD) {
        // World and view share one group because fixed-function OpenGL has a single model-view
        // matrix for both.
        dirty_ |= kDirtyModelView;
    } else if (type == D3DTS_VIEW) {
        // Lights are given in world space and OpenGL keeps them in eye space, so a new view moves
        // them as well.
        dirty_ |= kDirtyModelView | kDirtyLights;
    } else if (type == D3DTS_PROJECTION) {
        dirty_ |= kDirtyProjection;
    } else {
        dirty_ |= kDirtyStages;
        // Only the stage that owns the matrix is marked: D3DTS_TEXTURE0 + 3 sets bit 3, mask 0x8.
        dirtyStages_ |= 1u << (type - D3DTS_TEXTURE0);
    }
    return D3D_OK;
}

HRESULT Device::GetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX* matrix) {
    D3DMATRIX* slot = TransformSlot(state_, type);
    if (!slot || !matrix)
        return D3DERR_INVALIDCALL;
    *matrix = *slot;
    return D3D_OK;
}

// Stores the viewport cut to the current target, so GetViewport may return less than was passed
// in. The recorded call keeps the caller's own numbers. There is no comparison with the old value:
// each accepted call marks the viewport and the projection.
HRESULT Device::SetViewport(const D3DVIEWPORT9* viewport) {
    if (!viewport)
        return D3DERR_INVALIDCALL;
    if (d3d9detail::Recording()) {
        Record("SetViewport", {viewport->X, viewport->Y, viewport->Width, viewport->Height}, nullptr,
               {viewport->MinZ, viewport->MaxZ});
    }
    UINT targetWidth = 0, targetHeight = 0;
    GetTargetSize(targetWidth, targetHeight);
    D3DVIEWPORT9 clamped = *viewport;
    // X and Y must be cut first: the sizes are unsigned, and targetWidth - X would wrap if X were
    // still beyond the target. On a target 640 wide, X 600 with Width 100 becomes Width 40, and X
    // 700 becomes X 640 with Width 0.
    clamped.X = std::min(clamped.X, targetWidth);
    clamped.Y = std::min(clamped.Y, targetHeight);
    clamped.Width = std::min(clamped.Width, targetWidth - clamped.X);
    clamped.Height = std::min(clamped.Height, targetHeight - clamped.Y);
    clamped.MinZ = std::clamp(clamped.MinZ, 0.f, 1.f);
    clamped.MaxZ = std::clamp(clamped.MaxZ, 0.f, 1.f);
    state_.viewport = clamped;
    dirty_ |= kDirtyViewport | kDirtyProjection;
    return D3D_OK;
}

HRESULT Device::GetViewport(D3DVIEWPORT9* viewport) {
    if (!viewport)
        return D3DERR_INVALIDCALL;
    *viewport = state_.viewport;
    return D3D_OK;
}

HRESULT Device::SetScissorRect(const RECT* rect) {
    if (!rect)
        return D3DERR_INVALIDCALL;
    if (d3d9detail::Recording())
        Record("SetScissorRect", {rect->left, rect->top, rect->right, rect->bottom});
    UINT targetWidth = 0, targetHeight = 0;
    GetTargetSize(targetWidth, targetHeight);
    const LONG w = static_cast<LONG>(targetWidth), h = static_cast<LONG>(targetHeight);
    RECT clamped;
    // The near edges go first because they are the lower bounds of the far ones, which keeps right
    // >= left and bottom >= top. With a width of 640, left 700 and right 100 both end at 640: an
    // empty rectangle, not an inverted one.
    clamped.left = std::clamp(rect->left, 0, w);
    clamped.top = std::clamp(rect->top, 0, h);
    clamped.right = std::clamp(rect->right, clamped.left, w);
    clamped.bottom = std::clamp(rect->bottom, clamped.top, h);
    state_.scissor = clamped;
    dirty_ |= kDirtyScissor;
    return D3D_OK;
}

HRESULT Device::GetScissorRect(RECT* rect) {
    if (!rect)
        return D3DERR_INVALIDCALL;
    *rect = state_.scissor;
    return D3D_OK;
}

HRESULT Device::SetMaterial(const D3DMATERIAL9* material) {
    if (!material)
        return D3DERR_INVALIDCALL;
    // A bytewise comparison: 0.f and -0.f count as different, which costs a needless re-apply but
    // never misses a change.
    if (std::memcmp(&state_.material, material, sizeof *material) == 0)
        return D3D_OK;
    state_.material = *material;
    dirty_ |= kDirtyMaterial;
    return D3D_OK;
}

HRESULT Device::GetMaterial(D3DMATERIAL9* material) {
    if (!material)
        return D3DERR_INVALIDCALL;
    *material = state_.material;
    return D3D_OK;
}

HRESULT Device::SetLight(DWORD index, const D3DLIGHT9* light) {
    // The range admits point, spot and directional lights. Anything else is refused before the
    // slot is touched, so the earlier light remains.
    if (!light || index >= D3D9_MAX_LIGHTS || light->Type < D3DLIGHT_POINT || light->Type > D3DLIGHT_DIRECTIONAL) {
        return D3DERR_INVALIDCALL;
    }
    if (std::memcmp(&state_.lights[index], light, sizeof *light) == 0)
        return D3D_OK;
    state_.lights[index] = *light;
    // Set even when the light is disabled; storing a light does not enable it.
    dirty_ |= kDirtyLights;
    return D3D_OK;
}

HRESULT Device::GetLight(DWORD index, D3DLIGHT9* light) {
    if (!light || index >= D3D9_MAX_LIGHTS)
        return D3DERR_INVALIDCALL;
    *light = state_.lights[index];
    return D3D_OK;
}

HRESULT Device::LightEnable(DWORD index, BOOL enable) {
    if (index >= D3D9_MAX_LIGHTS)
        return D3DERR_INVALIDCALL;
    // Any non-zero value becomes TRUE, so enabling with 1 and then with 5 is seen as no change,
    // and GetLightEnable returns only TRUE or FALSE.
    const BOOL value = enable ? TRUE : FALSE;
    if (state_.lightEnabled[index] == value)
        return D3D_OK;
    state_.lightEnabled[index] = value;
    dirty_ |= kDirtyLights;
    return D3D_OK;
}

HRESULT Device::GetLightEnable(DWORD index, BOOL* enable) {
    if (!enable || index >= D3D9_MAX_LIGHTS)
        return D3DERR_INVALIDCALL;
    *enable = state_.lightEnabled[index];
    return D3D_OK;
}

HRESULT Device::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    // The state is used directly as an array index, so this bound protects both the comparison and
    // the store.
    if (state >= D3D9_RENDERSTATE_COUNT)
        return D3DERR_INVALIDCALL;
    // Comes after the range check but before the comparison: redundant calls are logged, rejected
    // ones are not.
    if (d3d9detail::Recording())
        Record("SetRenderState", {state, value});
    if (state_.renderStates[state] == value)
        return D3D_OK;
    state_.renderStates[state] = value;
    dirty_ |= DirtyBitsOfRenderState(state);
    // All stages can read the texture factor, so all eight are marked: 0xFF covers bits 0 to 7.
    if (state == D3DRS_TEXTUREFACTOR)
        dirtyStages_ = 0xFF;
    return D3D_OK;
}

HRESULT Device::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
    if (!value || state >= D3D9_RENDERSTATE_COUNT)
        return D3DERR_INVALIDCALL;
    *value = state_.renderStates[state];
    return D3D_OK;
}

// Takes no reference on the texture. The new binding is stored first, then one of two masks is
// chosen: dirtyBindings_ for a swap within one GL target, dirtyStages_ when a texture appears,
// disappears or changes kind. Going from one 2D texture to another on stage 1 sets bit 0x2 in
// dirtyBindings_; going from 2D to cube sets it in dirtyStages_.
HRESULT Device::SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) {
    if (stage >= D3D9_MAX_TEXTURE_STAGES)
        return D3DERR_INVALIDCALL;
    if (d3d9detail::Recording())
        Record("SetTexture", {stage}, texture);
    BaseTexture* bound = ToBaseTexture(texture);
    // Null is a valid request to unbind, so only a non-null texture that does not convert is an
    // error. The old binding then stays.
    if (texture && !bound)
        return D3DERR_INVALIDCALL;
    BaseTexture* before = state_.textures[stage];
    if (before == bound)
        return D3D_OK;
    state_.textures[stage] = bound;
    dirty_ |= kDirtyStages;
    // One texture for another of the same kind changes the binding alone; the stage's enables and
    // combiner depend only on whether there is a texture and of what kind.
    if (before && bound && before->Storage().Target() == bound->Storage().Target())
        dirtyBindings_ |= 1u << stage;
    else
        dirtyStages_ |= 1u << stage;
    return D3D_OK;
}

// An empty stage is a success with a null result. Otherwise the caller receives a new reference
// and must release it.
HRESULT Device::GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) {
    if (!texture || stage >= D3D9_MAX_TEXTURE_STAGES)
        return D3DERR_INVALIDCALL;
    *texture = nullptr;
    BaseTexture* bound = state_.textures[stage];
    if (!bound)
        return D3D_OK;
    // The binding is kept as the shared base, which is not itself the interface to return; the GL
    // target tells which concrete class to cast to. A new kind of texture needs its own case, or
    // it would be cast to Texture.
    switch (bound->Storage().Target()) {
        case GL_TEXTURE_CUBE_MAP:
            *texture = static_cast<CubeTexture*>(bound);
            break;
        case GL_TEXTURE_3D:
            *texture = static_cast<VolumeTexture*>(bound);
            break;
        default:
            *texture = static_cast<Texture*>(bound);
            break;
    }
    (*texture)->AddRef();
    return D3D_OK;
}

HRESULT Device::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
    if (stage >= D3D9_MAX_TEXTURE_STAGES || type >= D3D9_TEXTURESTAGESTATE_COUNT)
        return D3DERR_INVALIDCALL;
    if (d3d9detail::Recording())
        Record("SetTextureStageState", {stage, type, value});
    DWORD& slot = state_.stageStates[stage][type];
    if (slot == value)
        return D3D_OK;
    // The reference writes straight into state_, so GetTextureStageState and later state blocks
    // see the new value.
    slot = value;
    dirty_ |= kDirtyStages;
    // Disabling or enabling a stage changes which later stages run.
    dirtyStages_ |= type == D3DTSS_COLOROP ? 0xFFu : 1u << stage;
    return D3D_OK;
}

HRESULT Device::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) {
    if (!value || stage >= D3D9_MAX_TEXTURE_STAGES || type >= D3D9_TEXTURESTAGESTATE_COUNT) {
        return D3DERR_INVALIDCALL;
    }
    *value = state_.stageStates[stage][type];
    return D3D_OK;
}

// Sampler changes have a mask of their own, so altering a filter does not mark the stage's
// combiner: sampler 3 sets only bit 0x8 in dirtySamplers_. kDirtyStages is still needed to
// announce that one of the masks has work.
HRESULT Device::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) {
    if (sampler >= D3D9_MAX_TEXTURE_STAGES || type >= D3D9_SAMPLERSTATE_COUNT)
        return D3DERR_INVALIDCALL;
    DWORD& slot = state_.samplerStates[sampler][type];
    if (slot == value)
        return D3D_OK;
    slot = value;
    dirty_ |= kDirtyStages;
    dirtySamplers_ |= 1u << sampler;
    return D3D_OK;
}

HRESULT Device::GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) {
    if (!value || sampler >= D3D9_MAX_TEXTURE_STAGES || type >= D3D9_SAMPLERSTATE_COUNT) {
        return D3DERR_INVALIDCALL;
    }
    *value = state_.samplerStates[sampler][type];
    return D3D_OK;
}

HRESULT Device::SetFVF(DWORD fvf) {
    if (d3d9detail::Recording())
        Record("SetFVF", {fvf});
    // Marks nothing: there is no dirty group for the vertex format, the stream or the indices.
    state_.fvf = fvf;
    return D3D_OK;
}

HRESULT Device::GetFVF(DWORD* fvf) {
    if (!fvf)
        return D3DERR_INVALIDCALL;
    *fvf = state_.fvf;
    return D3D_OK;
}

// Only stream 0 exists. The cast is unchecked, so the buffer must be one of this implementation's
// own; null unbinds. No reference is taken, and the binding lasts until it is replaced or Unbind
// clears it.
HRESULT Device::SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offsetInBytes, UINT stride) {
    if (stream != 0)
        return D3DERR_INVALIDCALL;
    state_.stream = static_cast<VertexBuffer*>(buffer);
    state_.streamOffset = offsetInBytes;
    state_.streamStride = stride;
    return D3D_OK;
}

// All three outputs are required, even if the caller wants just one. A returned buffer carries a
// new reference for the caller to release.
HRESULT Device::GetStreamSource(UINT stream, IDirect3DVertexBuffer9** buffer, UINT* offsetInBytes, UINT* stride) {
    if (stream != 0 || !buffer || !offsetInBytes || !stride)
        return D3DERR_INVALIDCALL;
    *buffer = state_.stream;
    if (*buffer)
        (*buffer)->AddRef();
    *offsetInBytes = state_.streamOffset;
    *stride = state_.streamStride;
    return D3D_OK;
}

HRESULT Device::SetIndices(IDirect3DIndexBuffer9* buffer) {
    // As with the stream, the pointer is stored uncounted and null unbinds.
    state_.indices = static_cast<IndexBuffer*>(buffer);
    return D3D_OK;
}

HRESULT Device::GetIndices(IDirect3DIndexBuffer9** buffer) {
    if (!buffer)
        return D3DERR_INVALIDCALL;
    *buffer = state_.indices;
    if (*buffer)
        (*buffer)->AddRef();
    return D3D_OK;
}
