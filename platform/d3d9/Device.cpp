/*
 * Runs a Direct3D 9 device on an OpenGL context: its creation, presentation, loss and reset,
 * scenes, clears and render targets. State changes are mostly recorded with dirty bits, and GL
 * work such as Clear applies what it needs first and marks stale what it disturbed. Present reads
 * the back buffer into memory and hands the pixels to the window. Once lost_ is set, Present
 * refuses until a Reset succeeds. Reset in turn requires that no default-pool resources and no
 * counted implicit references remain, then rebuilds the surfaces through MakeSwapChain, which
 * creation uses too.
 */
#include "platform/d3d9/Device.h"

#include "platform/d3d9/DeviceBuffer.h"
#include "platform/d3d9/DeviceHooks.h"
#include "platform/d3d9/DeviceStateBlock.h"
#include "platform/d3d9/DeviceSurface.h"
#include "platform/d3d9/DeviceTexture.h"
#include "platform/d3d9/EglX11Window.h"
#include "platform/d3d9/StateValues.h"
#include "platform/win/Windows.h"

#include <algorithm>

namespace {

// The rows of an identity matrix: with eye-linear generation each texture coordinate takes the
// matching eye-space component unchanged.
const GLfloat kEyePlanes[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

}  // namespace

HRESULT Device::Create(IDirect3D9* d3d, HWND window, const D3DPRESENT_PARAMETERS& pp, Device** out) {
    Device* device = new Device;
    const HRESULT result = device->Initialize(d3d, window, pp);
    // Failure goes through Release, so the destructor has to cope with a device that Initialize
    // left at any step, even one without a context. The caller's pointer is not written then.
    if (FAILED(result)) {
        device->Release();
        return result;
    }
    *out = device;
    return D3D_OK;
}

HRESULT Device::Initialize(IDirect3D9* d3d, HWND window, const D3DPRESENT_PARAMETERS& pp) {
    // The reference and the DeviceCreated count are taken before anything can fail, because the
    // destructor undoes both whenever d3d_ is set.
    d3d_ = d3d;
    d3d_->AddRef();
    d3d9detail::DeviceCreated();
    window_ = pp.hDeviceWindow ? pp.hDeviceWindow : window;
    if (!window_)
        return D3DERR_INVALIDCALL;
    context_ = EglContext::Create();
    if (!context_)
        return D3DERR_NOTAVAILABLE;
    // The context may offer more or fewer units than Direct3D has stages; loops over GL units have
    // to stop at this smaller number.
    units_ = std::min(context_->TextureUnits(), D3D9_MAX_TEXTURE_STAGES);

    glGenFramebuffers(1, &framebuffer_);
    glGenFramebuffers(1, &readFramebuffer_);
    glGenSamplers(D3D9_MAX_TEXTURE_STAGES, samplers_);
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    const uint32_t white = 0xFFFFFFFFu;
    // The default minifying filter wants mipmaps, so without this limit a texture with level 0
    // alone would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, &white);
    ResetGlDefaults();
    return MakeSwapChain(pp);
}

void Device::ResetGlDefaults() {
    // Rows are packed without padding. With GL's default alignment of 4, a row of three 16-bit
    // texels would be taken as 8 bytes instead of 6.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Direct3D's clockwise front faces are counter-clockwise once y is flipped into the framebuffer.
    glFrontFace(GL_CCW);
    // Direct3D takes the flat-shaded colour from a triangle's first vertex, while GL by default
    // uses the last.
    glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    // Adds the specular colour after texturing, so that textures do not darken highlights.
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    glMatrixMode(GL_MODELVIEW);
    // GL transforms eye planes by the inverse of the current modelview matrix when they are set,
    // so the identity must be loaded before the loop.
    glLoadIdentity();
    // Generation planes and the environment mode belong to the active unit, hence the walk over
    // all units in use and the return to unit 0 afterwards.
    for (int unit = 0; unit < units_; ++unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glTexGenfv(GL_S, GL_EYE_PLANE, kEyePlanes[0]);
        glTexGenfv(GL_T, GL_EYE_PLANE, kEyePlanes[1]);
        glTexGenfv(GL_R, GL_EYE_PLANE, kEyePlanes[2]);
        glTexGenfv(GL_Q, GL_EYE_PLANE, kEyePlanes[3]);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    }
    glActiveTexture(GL_TEXTURE0);
}

HRESULT Device::MakeSwapChain(const D3DPRESENT_PARAMETERS& pp) {
    D3DPRESENT_PARAMETERS params = pp;
    // Each zero side is filled in from the client area on its own: 0 x 480 in an 800 x 600 window
    // becomes 800 x 480. An empty client area still gives 1, so the surface has a size.
    if (params.BackBufferWidth == 0 || params.BackBufferHeight == 0) {
        RECT client{};
        if (!GetClientRect(window_, &client))
            return D3DERR_INVALIDCALL;
        if (params.BackBufferWidth == 0)
            params.BackBufferWidth = static_cast<UINT>(std::max<LONG>(client.right - client.left, 1));
        if (params.BackBufferHeight == 0)
            params.BackBufferHeight = static_cast<UINT>(std::max<LONG>(client.bottom - client.top, 1));
    }
    if (params.BackBufferFormat == D3DFMT_UNKNOWN)
        params.BackBufferFormat = D3DFMT_X8R8G8B8;
    if (params.BackBufferCount == 0)
        params.BackBufferCount = 1;
    if (params.EnableAutoDepthStencil && !IsDepthFormat(params.AutoDepthStencilFormat)) {
        return D3DERR_INVALIDCALL;
    }
    backBuffer_ = Surface::MakeColor(this, params.BackBufferWidth, params.BackBufferHeight, params.BackBufferFormat,
                                     Surface::Counting::Implicit);
    if (!backBuffer_)
        return D3DERR_INVALIDCALL;
    if (params.EnableAutoDepthStencil) {
        autoDepth_ = Surface::MakeDepth(this, params.BackBufferWidth, params.BackBufferHeight,
                                        params.AutoDepthStencilFormat, Surface::Counting::Implicit);
        if (!autoDepth_)
            return D3DERR_OUTOFVIDEOMEMORY;
    }
    params.hDeviceWindow = window_;
    // Stored only once the surfaces exist, with the defaults filled in; Reset reports these values
    // back to its caller.
    params_ = params;
    renderTarget_ = backBuffer_;
    depthStencil_ = autoDepth_;
    state_.SetDefaults(params.BackBufferWidth, params.BackBufferHeight);
    MarkStale(kDirtyAll);
    // One bit for each of the eight stages. Everything counts as unknown to GL after the state
    // went back to its defaults.
    dirtyStages_ = dirtySamplers_ = staleUnits_ = staleSamplers_ = 0xFF;
    arraysFvf_ = 0xFFFFFFFFu;
    // A window that is hidden now gets another chance at the next Reset. Until then Present does
    // without an X11 window.
    if (!x11Window_ && IsHostWindowVisible(window_)) {
        x11Window_ = EglX11Window::Create(window_);
    }
    return D3D_OK;
}

Device::~Device() {
    // Without a context no GL object or surface was made, so there is nothing to delete.
    if (context_) {
        // GL deletes names in the current context, so this device's context has to be current
        // first.
        MakeCurrent();
        // Both may point at the surfaces deleted next, so they are cleared before that.
        renderTarget_ = depthStencil_ = nullptr;
        delete backBuffer_;
        delete autoDepth_;
        backBuffer_ = autoDepth_ = nullptr;
        vertexStream_.Destroy();
        indexStream_.Destroy();
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteFramebuffers(1, &readFramebuffer_);
        glDeleteSamplers(D3D9_MAX_TEXTURE_STAGES, samplers_);
        glDeleteTextures(1, &whiteTexture_);
    }
    x11Window_.reset();
    context_.reset();
    // Null when Initialize never ran; otherwise this pairs with its AddRef and DeviceCreated.
    if (d3d_) {
        d3d_->Release();
        d3d9detail::DeviceDestroyed();
    }
}

ULONG Device::AddRef() { return ++refs_; }

ULONG Device::Release() {
    // Kept in a local because the member is gone once the device has deleted itself.
    const ULONG left = --refs_;
    if (left == 0)
        delete this;
    return left;
}

HRESULT Device::GetDirect3D(IDirect3D9** d3d) {
    if (!d3d)
        return D3DERR_INVALIDCALL;
    d3d_->AddRef();
    *d3d = d3d_;
    return D3D_OK;
}

// ---- Bookkeeping --------------------------------------------------------------------------------

void Device::OnResourceCreated(bool defaultPool) {
    ++counters_.liveResources;
    // Reset refuses while this count is above zero, so managed resources must not be counted here.
    if (defaultPool)
        ++counters_.liveDefaultPool;
}

// Has to get the same flag as at creation, or liveDefaultPool drifts and Reset refuses or proceeds
// wrongly.
void Device::OnResourceDestroyed(bool defaultPool) {
    --counters_.liveResources;
    if (defaultPool)
        --counters_.liveDefaultPool;
}

// Drops a resource from the current state and from every registered state block, so that a later
// LoadState cannot bring the pointer back. Arguments that do not apply are null.
void Device::Forget(const BaseTexture* texture, const VertexBuffer* buffer, const IndexBuffer* indices) {
    state_.Unbind(texture, buffer, indices);
    for (StateBlock* block : stateBlocks_)
        block->Saved().Unbind(texture, buffer, indices);
    if (texture)
        TouchTextureBindings();
    if (buffer)
        arraysFvf_ = 0xFFFFFFFFu;
}

// The back buffer is cleared before the render target is looked at. A lost custom target therefore
// falls back to the back buffer, while losing the back buffer itself leaves no target. Depth has
// no fallback and becomes null.
void Device::ForgetSurface(const Surface* surface) {
    if (surface == backBuffer_)
        backBuffer_ = nullptr;
    if (surface == autoDepth_)
        autoDepth_ = nullptr;
    if (surface == renderTarget_) {
        renderTarget_ = backBuffer_;
        dirty_ |= kDirtyTarget;
    }
    if (surface == depthStencil_) {
        depthStencil_ = nullptr;
        dirty_ |= kDirtyTarget;
    }
}

void Device::RemoveStateBlock(StateBlock* block) {
    // A block that is not in the list changes nothing.
    stateBlocks_.erase(std::remove(stateBlocks_.begin(), stateBlocks_.end(), block), stateBlocks_.end());
}

// Replaces the whole state without comparing, so everything is marked dirty. The render target and
// depth surface are separate members and stay bound.
void Device::LoadState(const DeviceState& state) {
    state_ = state;
    dirty_ = kDirtyAll;
    dirtyStages_ = dirtySamplers_ = 0xFF;
    arraysFvf_ = 0xFFFFFFFFu;
}

void Device::GetTargetSize(UINT& width, UINT& height) const {
    width = renderTarget_ ? renderTarget_->Width() : 0;
    height = renderTarget_ ? renderTarget_->Height() : 0;
}

// ---- Presentation, loss and reset ---------------------------------------------------------------

HRESULT Device::TestCooperativeLevel() {
    if (!lost_)
        return D3D_OK;
    // A display that is really gone is reported first and uses up none of the scripted polls.
    if (IsHostWindowDisplayLost(window_))
        return D3DERR_DEVICELOST;
    // With lostPolls_ at 2, two calls answer D3DERR_DEVICELOST and the third
    // D3DERR_DEVICENOTRESET, which tells the caller to try Reset.
    if (lostPolls_ > 0) {
        --lostPolls_;
        return D3DERR_DEVICELOST;
    }
    return D3DERR_DEVICENOTRESET;
}

HRESULT Device::Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                        const void* dirtyRegion) {
    // Only whole frames can be presented, so partial rectangles and dirty regions are refused.
    if (sourceRect || destRect || dirtyRegion)
        return D3DERR_INVALIDCALL;
    if (lost_)
        return D3DERR_DEVICELOST;
    HWND target = destWindowOverride ? destWindowOverride : window_;
    // The display went away under the window: the device is lost until it is back and reset.
    if (IsHostWindowDisplayLost(target)) {
        lost_ = true;
        // No polls are left over, so the device can be reset as soon as the display is back.
        lostPolls_ = 0;
        return D3DERR_DEVICELOST;
    }
    // A loss requested by HookLose happens once, and the frame of this call is not shown.
    if (loseAtNextPresent_) {
        loseAtNextPresent_ = false;
        lost_ = true;
        lostPolls_ = pendingLostPolls_;
        return D3DERR_DEVICELOST;
    }
    if (!backBuffer_)
        return D3DERR_INVALIDCALL;
    UINT width = 0, height = 0;
    backBuffer_->Read(presentPixels_, width, height);
    if (!StoreWindowFrame(target, presentPixels_.data(), static_cast<int>(width), static_cast<int>(height)))
        return D3DERR_INVALIDCALL;
    // The X11 window mirrors the device's own window, so a frame sent to an override window is
    // stored but not shown there.
    if (x11Window_ && target == window_)
        x11Window_->Show(presentPixels_.data(), width, height);
    ++counters_.presents;
    return D3D_OK;
}

HRESULT Device::Reset(D3DPRESENT_PARAMETERS* pp) {
    if (!pp)
        return D3DERR_INVALIDCALL;
    // This refusal uses up neither a poll nor a scripted result; polls go down in
    // TestCooperativeLevel alone.
    if ((lost_ && lostPolls_ > 0) || IsHostWindowDisplayLost(window_)) {
        lost_ = true;
        ++counters_.failedResets;
        return D3DERR_DEVICELOST;
    }
    HRESULT scripted = D3D_OK;
    // Each attempt that gets this far takes one scripted result. A success code does not force
    // success: the checks below still apply.
    if (!scriptedResets_.empty()) {
        scripted = scriptedResets_.front();
        scriptedResets_.pop_front();
    }
    // As Direct3D 9: a failed reset leaves the device lost, waiting for the next reset.
    auto fail = [this](HRESULT result) {
        lost_ = true;
        // With no polls left, TestCooperativeLevel answers D3DERR_DEVICENOTRESET at once while the
        // display is there.
        lostPolls_ = 0;
        ++counters_.failedResets;
        return result;
    };
    if (FAILED(scripted))
        return fail(scripted);
    // Checked before anything is torn down, so this failure keeps the old surfaces.
    if (counters_.liveDefaultPool > 0 || implicitReferences_ > 0)
        return fail(D3DERR_INVALIDCALL);

    MakeCurrent();
    // The bindings go first, as they may point at the surfaces about to be deleted. From here on a
    // failure no longer has the old back buffer to return to.
    renderTarget_ = depthStencil_ = nullptr;
    delete backBuffer_;
    delete autoDepth_;
    backBuffer_ = autoDepth_ = nullptr;
    D3DPRESENT_PARAMETERS params = *pp;
    if (!params.hDeviceWindow)
        params.hDeviceWindow = window_;
    window_ = params.hDeviceWindow;
    const HRESULT made = MakeSwapChain(params);
    if (FAILED(made))
        return fail(made);
    // The caller gets the values in use, so a width of 0 comes back as the client width.
    pp->BackBufferWidth = params_.BackBufferWidth;
    pp->BackBufferHeight = params_.BackBufferHeight;
    pp->BackBufferFormat = params_.BackBufferFormat;
    pp->BackBufferCount = params_.BackBufferCount;
    // A scene left open before the reset is dropped, so the next BeginScene succeeds.
    inScene_ = false;
    lost_ = false;
    loseAtNextPresent_ = false;
    ++counters_.resets;
    return D3D_OK;
}

HRESULT Device::GetBackBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface9** surface) {
    // Only buffer 0 of swap chain 0 can be had, whatever BackBufferCount says.
    if (!surface || swapChain != 0 || index != 0 || type != D3DBACKBUFFER_TYPE_MONO || !backBuffer_) {
        return D3DERR_INVALIDCALL;
    }
    backBuffer_->AddRef();
    *surface = backBuffer_;
    return D3D_OK;
}

// Loses the device now, or arms Present to do it. In the second case the poll count waits in
// pendingLostPolls_, so that it cannot affect a loss already under way.
void Device::HookLose(bool atNextPresent, int lostPolls) {
    if (atNextPresent) {
        loseAtNextPresent_ = true;
        pendingLostPolls_ = lostPolls;
    } else {
        lost_ = true;
        lostPolls_ = lostPolls;
    }
}

void Device::HookScriptResets(const std::vector<HRESULT>& results) {
    // Replaces any results still waiting from an earlier call.
    scriptedResets_.assign(results.begin(), results.end());
}

// ---- Scenes and clears --------------------------------------------------------------------------

HRESULT Device::BeginScene() {
    if (inScene_)
        return D3DERR_INVALIDCALL;
    inScene_ = true;
    return D3D_OK;
}

HRESULT Device::EndScene() {
    if (!inScene_)
        return D3DERR_INVALIDCALL;
    inScene_ = false;
    // A lost device still closes its scene but sends nothing to GL.
    if (!lost_) {
        MakeCurrent();
        glFlush();
    }
    return D3D_OK;
}

HRESULT Device::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) {
    if (count > 0 && !rects)
        return D3DERR_INVALIDCALL;
    if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && !depthStencil_)
        return D3DERR_INVALIDCALL;
    // Comes after the argument checks, so a lost device still reports bad arguments but otherwise
    // ignores the clear and succeeds.
    if (lost_ || flags == 0 || !renderTarget_)
        return D3D_OK;
    MakeCurrent();
    if (dirty_ & kDirtyTarget)
        BindTarget();

    // The cleared area: the viewport, within the scissor rectangle when that test is on.
    const D3DVIEWPORT9& vp = state_.viewport;
    LONG left = static_cast<LONG>(vp.X), top = static_cast<LONG>(vp.Y);
    LONG right = left + static_cast<LONG>(vp.Width), bottom = top + static_cast<LONG>(vp.Height);
    if (state_.renderStates[D3DRS_SCISSORTESTENABLE]) {
        // Intersects the two: a viewport from 100 to 300 and a scissor from 150 to 400 leave 150
        // to 300.
        left = std::max(left, state_.scissor.left);
        top = std::max(top, state_.scissor.top);
        right = std::min(right, state_.scissor.right);
        bottom = std::min(bottom, state_.scissor.bottom);
    }
    GLbitfield mask = 0;
    if (flags & D3DCLEAR_TARGET) {
        mask |= GL_COLOR_BUFFER_BIT;
        // glClear obeys the write masks, so colour, depth and stencil writes are each opened
        // first; otherwise the masks of an earlier draw could block the clear.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        GLfloat channels[4];
        UnpackColor(color, channels);
        glClearColor(channels[0], channels[1], channels[2], channels[3]);
    }
    if (flags & D3DCLEAR_ZBUFFER) {
        mask |= GL_DEPTH_BUFFER_BIT;
        glDepthMask(GL_TRUE);
        glClearDepth(std::clamp(z, 0.f, 1.f));
    }
    if (flags & D3DCLEAR_STENCIL) {
        mask |= GL_STENCIL_BUFFER_BIT;
        glStencilMask(0xFFFFFFFFu);
        glClearStencil(static_cast<GLint>(stencil));
    }
    // glClear ignores the viewport, so the scissor test is what confines it, even when the
    // application has that test off.
    glEnable(GL_SCISSOR_TEST);
    // Without rectangles there is one piece, the whole area worked out above.
    const DWORD pieces = count ? count : 1;
    for (DWORD i = 0; i < pieces; ++i) {
        LONG l = left, t = top, r = right, b = bottom;
        if (count) {
            l = std::max(l, rects[i].x1);
            t = std::max(t, rects[i].y1);
            r = std::min(r, rects[i].x2);
            b = std::min(b, rects[i].y2);
        }
        // Nothing of this rectangle lies inside the area. A negative width or height would also be
        // a GL error.
        if (l >= r || t >= b)
            continue;
        // The framebuffer holds rows top to bottom, so Direct3D rectangles are used as they are.
        glScissor(l, t, r - l, b - t);
        glClear(mask);
    }
    // The masks, clear scissor and scissor test no longer match state_, so they are marked for
    // setting again.
    MarkStale(kDirtyScissor | kDirtyColorWrite | kDirtyDepth | kDirtyStencil);
    return D3D_OK;
}

// ---- Render targets -----------------------------------------------------------------------------

void Device::BindTarget() {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    if (renderTarget_ && renderTarget_->Storage()) {
        TextureStorage* storage = renderTarget_->Storage();
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, storage->FaceTarget(renderTarget_->Face()),
                               storage->Name(), static_cast<GLint>(renderTarget_->Level()));
    } else {
        // Attaching texture 0 detaches the previous target, so nothing is drawn into it by
        // accident.
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              depthStencil_ ? depthStencil_->Renderbuffer() : 0);
    // Draw and read buffers are part of the framebuffer object, so they are set while it is bound.
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    dirty_ &= ~kDirtyTarget;
}

// Reads a whole level through a framebuffer of its own, which leaves the attachments of
// framebuffer_ alone. The context must already be current, and out must have room for all rows
// without padding.
void Device::ReadTargetPixels(const TextureStorage& storage, UINT face, UINT level, GLenum format, GLenum type,
                              void* out) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFramebuffer_);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, storage.FaceTarget(face), storage.Name(),
                           static_cast<GLint>(level));
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glReadPixels(0, 0, static_cast<GLsizei>(storage.LevelWidth(level)),
                 static_cast<GLsizei>(storage.LevelHeight(level)), format, type, out);
    // A texture still attached here would outlive its deletion, so it is detached before the
    // drawing framebuffer is bound for reading again.
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
}

HRESULT Device::SetRenderTarget(DWORD index, IDirect3DSurface9* surface) {
    // There is one render target: clearing a higher index succeeds, setting one fails.
    if (index > 0)
        return surface ? D3DERR_INVALIDCALL : D3D_OK;
    auto* target = static_cast<Surface*>(surface);
    if (!target || !target->Storage() || !target->Storage()->IsRenderTarget())
        return D3DERR_INVALIDCALL;
    // Held without a reference, so ForgetSurface has to hear of the surface before it goes away.
    renderTarget_ = target;
    // As Direct3D 9: a new target 0 resets the viewport and the scissor rectangle to the whole of it.
    state_.viewport = {0, 0, target->Width(), target->Height(), 0.f, 1.f};
    state_.scissor = {0, 0, static_cast<LONG>(target->Width()), static_cast<LONG>(target->Height())};
    dirty_ |= kDirtyTarget | kDirtyViewport | kDirtyProjection | kDirtyScissor;
    return D3D_OK;
}

HRESULT Device::GetRenderTarget(DWORD index, IDirect3DSurface9** surface) {
    if (!surface)
        return D3DERR_INVALIDCALL;
    if (index > 0 || !renderTarget_) {
        *surface = nullptr;
        return D3DERR_NOTFOUND;
    }
    renderTarget_->AddRef();
    *surface = renderTarget_;
    return D3D_OK;
}

// Null is allowed and unbinds depth; Clear then refuses the depth and stencil flags.
HRESULT Device::SetDepthStencilSurface(IDirect3DSurface9* surface) {
    auto* depth = static_cast<Surface*>(surface);
    if (depth && depth->GetKind() != Surface::Kind::Depth)
        return D3DERR_INVALIDCALL;
    depthStencil_ = depth;
    dirty_ |= kDirtyTarget;
    return D3D_OK;
}

HRESULT Device::GetDepthStencilSurface(IDirect3DSurface9** surface) {
    if (!surface)
        return D3DERR_INVALIDCALL;
    // Having no depth surface is an error code here, with the result set to null.
    if (!depthStencil_) {
        *surface = nullptr;
        return D3DERR_NOTFOUND;
    }
    depthStencil_->AddRef();
    *surface = depthStencil_;
    return D3D_OK;
}

HRESULT Device::GetRenderTargetData(IDirect3DSurface9* renderTarget, IDirect3DSurface9* destSurface) {
    auto* source = static_cast<Surface*>(renderTarget);
    auto* dest = static_cast<Surface*>(destSurface);
    // There is no scaling or conversion: the destination must be a plain surface of the same size
    // and format as the target.
    if (!source || !dest || !source->Storage() || dest->GetKind() != Surface::Kind::Plain ||
        source->Width() != dest->Width() || source->Height() != dest->Height() || source->Format() != dest->Format()) {
        return D3DERR_INVALIDCALL;
    }
    UINT pitch = 0;
    std::vector<uint8_t> bits;
    if (!source->Storage()->ReadLevelBits(source->Face(), source->Level(), bits, pitch)) {
        return D3DERR_INVALIDCALL;
    }
    std::vector<uint8_t>& out = dest->PlainBits();
    // The smaller size bounds the copy, so it stays inside both buffers.
    std::copy_n(bits.begin(), std::min(bits.size(), out.size()), out.begin());
    return D3D_OK;
}
