/*
 * Makes a Direct3D 9 device on a window, steps frames on it and carries it through loss and reset.
 * Create publishes a renderer through a file-wide pointer once it is initialised, and the
 * destructor withdraws it. The frame steps share m_bSceneOpen: begin sets it, end clears it and
 * display refuses while it is set. The separate m_eFrameState, written by whoever runs the frame,
 * decides whether a render-target group may be used. A reset asks the callbacks, has the
 * registered objects give up their device resources, resets, restores them in reverse order and
 * calls the callbacks again.
 */
#include "platform/engine/renderer/NiDX9Renderer.h"

#include "platform/engine/core/NiTestCallLog.h"
#include "platform/engine/renderer/NiAccumulator.h"
#include "platform/engine/renderer/NiDX9RendererHookState.h"
#include "platform/engine/renderer/NiRenderTargetGroup.h"
#include "platform/engine/scene/NiPropertyState.h"
#include "platform/win/WinUser.h"

#include <algorithm>

NiImplementRTTI(NiDX9Renderer, NiObject);

namespace {

NiDX9Renderer* g_pkCurrentRenderer = nullptr;

// The two notification lists hold (function, data) pairs of different function types.
template <class Entry, class Func>
void AddNotification(std::vector<Entry>& list, Func func, void* data) {
    if (!func)
        return;
    // Both halves must match, so one function may be listed several times with different data.
    const auto same = [&](const Entry& entry) { return entry.func == func && entry.data == data; };
    if (std::none_of(list.begin(), list.end(), same))
        list.push_back({func, data});
}

template <class Entry, class Func>
bool RemoveNotification(std::vector<Entry>& list, Func func, void* data) {
    const auto it = std::find_if(list.begin(), list.end(),
                                 [&](const Entry& entry) { return entry.func == func && entry.data == data; });
    if (it == list.end())
        return false;
    // One erase is enough because adding refuses duplicates, and it keeps the calling order of the
    // rest.
    list.erase(it);
    return true;
}

}  // namespace

NiDX9Renderer::NiDX9Renderer() = default;

NiDX9Renderer* NiDX9Renderer::Create(HWND window) {
    NiTestCallLogRecord("NiDX9Renderer::Create");
    if (NiDX9RendererHooks::ConsumeCreateFailure() || !window)
        return nullptr;
    NiDX9Renderer* renderer = new NiDX9Renderer;
    if (!renderer)
        return nullptr;
    // Initialize may stop halfway; the destructor copes because it tests the device and Direct3D
    // pointers before releasing them.
    if (!renderer->Initialize(window)) {
        delete renderer;
        return nullptr;
    }
    // Published only after initialisation succeeded, so a failed creation leaves the earlier
    // renderer current.
    g_pkCurrentRenderer = renderer;
    renderer->InstallTexturePreparation();
    return renderer;
}

NiDX9Renderer* NiDX9Renderer::GetRenderer() {
    return NiDX9RendererHooks::IsNoCurrentRenderer() ? nullptr : g_pkCurrentRenderer;
}

bool NiDX9Renderer::Initialize(HWND window) {
    RECT client{};
    if (!GetClientRect(window, &client))
        return false;
    m_hWnd = window;
    m_pkD3D9 = Direct3DCreate9(D3D_SDK_VERSION);
    if (!m_pkD3D9)
        return false;

    // An empty client area, as with a minimised window, still gives a back buffer of 1 by 1.
    m_kPresentParams.BackBufferWidth = static_cast<UINT>(std::max<LONG>(client.right - client.left, 1));
    m_kPresentParams.BackBufferHeight = static_cast<UINT>(std::max<LONG>(client.bottom - client.top, 1));
    m_kPresentParams.BackBufferFormat = D3DFMT_X8R8G8B8;
    m_kPresentParams.BackBufferCount = 1;
    m_kPresentParams.MultiSampleType = D3DMULTISAMPLE_NONE;
    // Discard leaves the back buffer's contents undefined after a present, so each frame must be
    // drawn in full.
    m_kPresentParams.SwapEffect = D3DSWAPEFFECT_DISCARD;
    m_kPresentParams.hDeviceWindow = window;
    m_kPresentParams.Windowed = TRUE;
    m_kPresentParams.EnableAutoDepthStencil = TRUE;
    m_kPresentParams.AutoDepthStencilFormat = D3DFMT_D24S8;
    m_kPresentParams.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    // The multithreaded flag is not passed, so Direct3D does not guard the device against calls
    // from several threads.
    if (FAILED(m_pkD3D9->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                      &m_kPresentParams, &m_pkD3DDevice9))) {
        m_pkD3DDevice9 = nullptr;
        return false;
    }
    // The default group comes last because it needs the device; if it fails, Create deletes the
    // renderer and the destructor releases the device.
    m_spDefaultRenderTargetGroup = NiRenderTargetGroup::CreateDefault(this);
    return m_spDefaultRenderTargetGroup != nullptr;
}

NiDX9Renderer::~NiDX9Renderer() {
    NiTestCallLogRecord("NiDX9Renderer::~NiDX9Renderer");
    // A renderer created later may have taken the pointer over, and destroying this one must not
    // clear it.
    if (g_pkCurrentRenderer == this)
        g_pkCurrentRenderer = nullptr;
    RemoveTexturePreparation();
    m_pkCurrentRenderTargetGroup = nullptr;
    // Goes through SetSorter so that a sorter kept alive elsewhere loses its pointer to this
    // renderer.
    SetSorter(nullptr);
    m_pkCurrentCamera = nullptr;
    m_spCurrentCameraHold = nullptr;
    m_spDefaultRenderTargetGroup = nullptr;
    // Objects that outlive the renderer keep their own device references and forget it.
    for (NiDX9DeviceObject* object : m_kDeviceObjects)
        object->OnRendererGone();
    m_kDeviceObjects.clear();
    if (m_pkD3DDevice9)
        m_pkD3DDevice9->Release();
    if (m_pkD3D9)
        m_pkD3D9->Release();
}

unsigned int NiDX9Renderer::GetBackBufferWidth() const { return m_kPresentParams.BackBufferWidth; }

unsigned int NiDX9Renderer::GetBackBufferHeight() const { return m_kPresentParams.BackBufferHeight; }

// ---- Reset ----------------------------------------------------------------------------------------

bool NiDX9Renderer::Recreate(unsigned int width, unsigned int height) {
    NiTestCallLogRecord("NiDX9Renderer::Recreate(width, height)");
    NiDX9RendererHooks::CountRecreate(true);
    // A copy is changed, so the stored parameters still describe the device if the reset is
    // refused or fails.
    D3DPRESENT_PARAMETERS params = m_kPresentParams;
    params.BackBufferWidth = width;
    params.BackBufferHeight = height;
    return ResetDevice(params);
}

bool NiDX9Renderer::Recreate() {
    NiTestCallLogRecord("NiDX9Renderer::Recreate()");
    NiDX9RendererHooks::CountRecreate(false);
    D3DPRESENT_PARAMETERS params = m_kPresentParams;
    return ResetDevice(params);
}

bool NiDX9Renderer::ResetDevice(D3DPRESENT_PARAMETERS& params) {
    if (!m_pkD3DDevice9)
        return false;
    // A refusal returns before any object has given anything up, so the device stays usable as it
    // was.
    if (!NotifyReset(true))
        return false;

    // The device keeps nothing across a reset: no scene, no target in use, no default-pool object.
    m_pkCurrentRenderTargetGroup = nullptr;
    // Sorting a copy keeps the registration order intact and lets callbacks alter the list. Phases
    // 1, 0, 1 become 0, 1, 1 for giving up and run 1, 1, 0 for restoring; the stable sort keeps
    // registration order within a phase. The copy holds bare pointers, so none of these objects
    // may be destroyed before the restore loop ends.
    std::vector<NiDX9DeviceObject*> objects = m_kDeviceObjects;
    std::stable_sort(objects.begin(), objects.end(), [](const NiDX9DeviceObject* a, const NiDX9DeviceObject* b) {
        return a->GetResetPhase() < b->GetResetPhase();
    });
    for (NiDX9DeviceObject* object : objects)
        object->OnDeviceLost();

    // Reset fails while any default-pool resource is still held. After a failure the objects stay
    // given up and the lost flag makes BeginFrame refuse until a later reset succeeds. That later
    // attempt calls OnDeviceLost on them again, so it must tolerate a second call.
    if (FAILED(m_pkD3DDevice9->Reset(&params))) {
        m_bDeviceLost = true;
        return false;
    }
    m_kPresentParams = params;
    m_bSceneOpen = false;
    m_bDeviceLost = false;

    bool restored = true;
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        restored = (*it)->OnDeviceReset() && restored;
    // A freshly reset device has no frame open, whatever state the frame was left in.
    m_eFrameState = FRAMESTATE_OUTSIDE_FRAME;

    // Runs even when an object could not be restored, and after the frame state is set, so
    // callbacks see the renderer outside a frame.
    const bool notified = NotifyReset(false);
    return restored && notified;
}

bool NiDX9Renderer::NotifyReset(bool beforeReset) {
    bool accepted = true;
    // A callback may remove itself or others: walk a copy.
    const std::vector<ResetNotification> notifications = m_kResetNotifications;
    for (const ResetNotification& notification : notifications)
        accepted = notification.func(beforeReset, notification.data) && accepted;
    return accepted;
}

void NiDX9Renderer::NotifyLostDevice() {
    const std::vector<LostDeviceNotification> notifications = m_kLostDeviceNotifications;
    // The callback's return value is ignored: a loss cannot be refused.
    for (const LostDeviceNotification& notification : notifications)
        notification.func(notification.data);
}

void NiDX9Renderer::RegisterDeviceObject(NiDX9DeviceObject* object) {
    // An object is listed at most once, so it gets one call per reset step and one unregister
    // removes it.
    if (object && std::find(m_kDeviceObjects.begin(), m_kDeviceObjects.end(), object) == m_kDeviceObjects.end())
        m_kDeviceObjects.push_back(object);
}

void NiDX9Renderer::UnregisterDeviceObject(NiDX9DeviceObject* object) {
    m_kDeviceObjects.erase(std::remove(m_kDeviceObjects.begin(), m_kDeviceObjects.end(), object),
                           m_kDeviceObjects.end());
}

// ---- Notification lists ---------------------------------------------------------------------------

void NiDX9Renderer::AddResetNotificationFunc(ResetNotificationFunc func, void* data) {
    NiTestCallLogRecord("NiDX9Renderer::AddResetNotificationFunc");
    AddNotification(m_kResetNotifications, func, data);
}

bool NiDX9Renderer::RemoveResetNotificationFunc(ResetNotificationFunc func, void* data) {
    return RemoveNotification(m_kResetNotifications, func, data);
}

void NiDX9Renderer::AddLostDeviceNotificationFunc(LostDeviceNotificationFunc func, void* data) {
    NiTestCallLogRecord("NiDX9Renderer::AddLostDeviceNotificationFunc");
    AddNotification(m_kLostDeviceNotifications, func, data);
}

bool NiDX9Renderer::RemoveLostDeviceNotificationFunc(LostDeviceNotificationFunc func, void* data) {
    return RemoveNotification(m_kLostDeviceNotifications, func, data);
}

void NiDX9Renderer::SetBackgroundColor(const NiColor& color) {
    NiTestCallLogRecord("NiDX9Renderer::SetBackgroundColor");
    m_kBackgroundColor = color;
}

// ---- Sorter ---------------------------------------------------------------------------------------

void NiDX9Renderer::SetSorter(NiAccumulator* sorter) {
    if (sorter)
        NiTestCallLogRecord("NiDX9Renderer::SetSorter");
    // The old sorter is detached before the assignment, which may drop its last reference. The
    // back pointer is cleared only if it still names this renderer, since another one may have
    // taken the sorter meanwhile. Setting the same sorter again clears the pointer and then
    // restores it.
    if (m_spSorter && m_spSorter->m_pkRenderer == this)
        m_spSorter->m_pkRenderer = nullptr;
    m_spSorter = sorter;
    if (sorter)
        sorter->m_pkRenderer = this;
}

NiAccumulator* NiDX9Renderer::GetSorter() const { return m_spSorter; }

// ---- Frame steps ----------------------------------------------------------------------------------

bool NiDX9Renderer::IsDeviceLost() const {
    // Our own flag holds until a reset succeeds. The device query also catches a loss not yet met
    // by a present, and a device that is back but still needs its reset counts as lost too.
    return m_bDeviceLost || !m_pkD3DDevice9 || m_pkD3DDevice9->TestCooperativeLevel() != D3D_OK;
}

bool NiDX9Renderer::BeginFrame() {
    NiTestCallLogRecord("NiDX9Renderer::BeginFrame");
    if (NiDX9RendererHooks::ConsumeStepFailure(NiDX9RendererTestStep::BEGIN_FRAME))
        return false;
    if (m_bSceneOpen || IsDeviceLost())
        return false;
    if (FAILED(m_pkD3DDevice9->BeginScene()))
        return false;
    m_bSceneOpen = true;
    return true;
}

bool NiDX9Renderer::EndFrame() {
    NiTestCallLogRecord("NiDX9Renderer::EndFrame");
    if (NiDX9RendererHooks::ConsumeStepFailure(NiDX9RendererTestStep::END_FRAME))
        return false;
    if (!m_bSceneOpen)
        return false;
    // The bookkeeping is cleared before EndScene, so even if that call fails the next BeginFrame
    // is not refused over an open scene.
    m_pkCurrentRenderTargetGroup = nullptr;
    m_bSceneOpen = false;
    return SUCCEEDED(m_pkD3DDevice9->EndScene());
}

bool NiDX9Renderer::DisplayFrame() {
    NiTestCallLogRecord("NiDX9Renderer::DisplayFrame");
    if (NiDX9RendererHooks::ConsumeStepFailure(NiDX9RendererTestStep::DISPLAY_FRAME))
        return false;
    if (!m_pkD3DDevice9 || m_bSceneOpen)
        return false;
    const HRESULT result = m_pkD3DDevice9->Present(nullptr, nullptr, nullptr, nullptr);
    // Other failures only fail the step; they neither set the lost flag nor run the callbacks.
    if (result == D3DERR_DEVICELOST) {
        // Heard once per loss: a device already known lost tells nobody again.
        if (!m_bDeviceLost) {
            // Set before the callbacks run, so that IsDeviceLost already answers true inside them.
            m_bDeviceLost = true;
            NiTestCallLogRecord("NiDX9Renderer::DeviceLost");
            NotifyLostDevice();
        }
        return false;
    }
    return SUCCEEDED(result);
}

// ---- Render-target groups -------------------------------------------------------------------------

NiRenderTargetGroup* NiDX9Renderer::GetDefaultRenderTargetGroup() const { return m_spDefaultRenderTargetGroup; }

bool NiDX9Renderer::BeginUsingRenderTargetGroup(NiRenderTargetGroup* group, unsigned int clearMask) {
    if (m_eFrameState != FRAMESTATE_INSIDE_FRAME && m_eFrameState != FRAMESTATE_INSIDE_OFFSCREEN_FRAME)
        return false;
    // Groups do not nest: the one in use must be ended first. A group of another renderer is
    // refused because its surfaces belong to that renderer's device.
    if (m_pkCurrentRenderTargetGroup || !group || !group->IsValid() || group->m_pkRenderer != this)
        return false;
    // Setting target 0 also resets the viewport to the whole target, so the clear below is not
    // confined to an earlier camera's viewport.
    if (FAILED(m_pkD3DDevice9->SetRenderTarget(0, group->GetColorSurface())))
        return false;
    m_pkD3DDevice9->SetDepthStencilSurface(group->GetDepthStencilSurface());
    // Must precede the clear, which does nothing without a current group.
    m_pkCurrentRenderTargetGroup = group;
    ClearBuffer(clearMask);
    return true;
}

bool NiDX9Renderer::BeginUsingDefaultRenderTargetGroup(unsigned int clearMask) {
    return BeginUsingRenderTargetGroup(m_spDefaultRenderTargetGroup, clearMask);
}

bool NiDX9Renderer::EndUsingRenderTargetGroup() {
    if (!m_pkCurrentRenderTargetGroup)
        return true;
    // What is drawn outside any group (the UI, the client's own draws) belongs in the window, not in
    // the texture a group drew into last.
    NiRenderTargetGroup* window = m_spDefaultRenderTargetGroup;
    // If the window's own group was in use, the device already draws there and needs no switch.
    if (m_pkCurrentRenderTargetGroup != window && window && window->IsValid()) {
        m_pkD3DDevice9->SetRenderTarget(0, window->GetColorSurface());
        m_pkD3DDevice9->SetDepthStencilSurface(window->GetDepthStencilSurface());
    }
    m_pkCurrentRenderTargetGroup = nullptr;
    return true;
}

void NiDX9Renderer::ClearBuffer(unsigned int clearMask) {
    if (!m_pkCurrentRenderTargetGroup)
        return;
    DWORD flags = 0;
    if (clearMask & CLEAR_BACKBUFFER)
        flags |= D3DCLEAR_TARGET;
    // Direct3D fails the whole clear when depth or stencil is asked for without such a buffer.
    // Dropping those flags keeps the colour clear working: mask 7 then becomes the target flag
    // alone.
    if (m_pkCurrentRenderTargetGroup->GetDepthStencilSurface()) {
        if (clearMask & CLEAR_ZBUFFER)
            flags |= D3DCLEAR_ZBUFFER;
        if (clearMask & CLEAR_STENCIL)
            flags |= D3DCLEAR_STENCIL;
    }
    // Reached with 0 for an empty mask, or for a depth-only mask on a group without a depth
    // surface.
    if (flags == 0)
        return;
    // The colour macro keeps only the low 8 bits of each scaled channel, so an unclamped 1.5 would
    // become 382 and wrap to 126.
    const auto channel = [](float value) { return std::clamp(value, 0.0f, 1.0f); };
    const D3DCOLOR color = D3DCOLOR_COLORVALUE(channel(m_kBackgroundColor.r), channel(m_kBackgroundColor.g),
                                               channel(m_kBackgroundColor.b), 1.0f);
    // No rectangles means the whole viewport; depth is cleared to 1, the far end, and stencil to
    // 0.
    m_pkD3DDevice9->Clear(0, nullptr, flags, color, 1.0f, 0);
}

// ---- Renderer lock --------------------------------------------------------------------------------

NiCriticalSection& NiDX9Renderer::GetRendererLock() {
    // Built on the first call and shared by all renderers, so it can be taken before one exists
    // and after it is gone.
    static NiCriticalSection s_kLock;
    return s_kLock;
}
