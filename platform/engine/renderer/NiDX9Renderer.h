#pragma once
// The engine's renderer over the Direct3D 9 device. It owns the device made on the client's window,
// brackets frames (begin, end, display), carries device loss and reset to the objects that asked to
// hear of them, and draws the scene graph: cameras, render-target groups, the sorter slot and the
// immediate draw of one geometry. Everything but the renderer lock is for the client's thread only,
// the thread that created the renderer.

#include "platform/d3d9/d3d9.h"
#include "platform/engine/core/NiObject.h"
#include "platform/engine/files/NiCriticalSection.h"
#include "platform/engine/math/NiColor.h"
#include "platform/win/WinTypes.h"

#include <vector>

class NiAccumulator;
class NiAVObject;
class NiCamera;
class NiCullingProcess;
class NiGeometry;
class NiGeometryData;
class NiLines;
class NiPoint3;
class NiRenderTargetGroup;
class NiRenderedTexture;
class NiSourceTexture;
class NiTexture;
class NiTexturingProperty;
class NiTriBasedGeom;
class NiVisibleArray;
class NiDX9DeviceObject;
class NiPropertyState;
class NiDynamicEffectState;

NiSmartPointer(NiAccumulator);
NiSmartPointer(NiRenderTargetGroup);
NiSmartPointer(NiDX9Renderer);

class NiDX9Renderer : public NiObject {
    NiDeclareRTTI;

public:
    // Frame states. Whoever runs the frame writes them; cameras and render targets read them.
    enum FrameState {
        FRAMESTATE_OUTSIDE_FRAME = 0,
        FRAMESTATE_INSIDE_FRAME = 1,
        FRAMESTATE_INSIDE_OFFSCREEN_FRAME = 2,
        FRAMESTATE_WAITING_FOR_DISPLAY = 3,
    };
    // Clear masks: colour (to the background colour), stencil and depth.
    enum ClearFlags {
        CLEAR_BACKBUFFER = 1,
        CLEAR_STENCIL = 2,
        CLEAR_ZBUFFER = 4,
        CLEAR_ALL = 7,
    };

    // Called with true before and false after every device reset; a false return fails the reset.
    using ResetNotificationFunc = bool (*)(bool beforeReset, void* data);
    // Called once when the display step finds the device lost.
    using LostDeviceNotificationFunc = bool (*)(void* data);

    // Makes a device on the window: one back buffer at the window's client size, with a depth and
    // stencil buffer. The new renderer becomes the current one. Null when no device can be made.
    static NiDX9Renderer* Create(HWND window);
    // The current renderer: the last one created, until it is destroyed; null when there is none.
    static NiDX9Renderer* GetRenderer();

    ~NiDX9Renderer() override;

    // The device; valid while the renderer lives. Callers add their own reference to keep it.
    IDirect3DDevice9* GetD3DDevice() const { return m_pkD3DDevice9; }
    HWND GetWindow() const { return m_hWnd; }
    unsigned int GetBackBufferWidth() const;
    unsigned int GetBackBufferHeight() const;

    // Resets the device at a new back-buffer size (0 takes the window's client size), or with the
    // current parameters. The reset notifications run around the reset; the renderer's own device
    // objects (rendered textures, render-target groups) are given up before it and made again after
    // it. On success the frame state is outside a frame. False when a notification refused, the
    // device could not be reset or an object could not be made again.
    bool Recreate(unsigned int width, unsigned int height);
    bool Recreate();

    // Notification lists: called in the order added; adding a pair already present does nothing.
    void AddResetNotificationFunc(ResetNotificationFunc func, void* data);
    bool RemoveResetNotificationFunc(ResetNotificationFunc func, void* data);
    void AddLostDeviceNotificationFunc(LostDeviceNotificationFunc func, void* data);
    bool RemoveLostDeviceNotificationFunc(LostDeviceNotificationFunc func, void* data);

    // The colour of every colour clear; channels 0 to 1.
    void SetBackgroundColor(const NiColor& color);
    void GetBackgroundColor(NiColor& color) const { color = m_kBackgroundColor; }
    const NiColor& GetBackgroundColor() const { return m_kBackgroundColor; }

    // Every drawn visible array passes through the sorter; null draws each geometry at once.
    void SetSorter(NiAccumulator* sorter);
    NiAccumulator* GetSorter() const;

    FrameState GetFrameState() const { return m_eFrameState; }
    void SetFrameState(FrameState state) { m_eFrameState = state; }
    // Frames displayed, as counted by whoever runs the frame.
    unsigned int GetFrameID() const { return m_uiFrameID; }
    void SetFrameID(unsigned int frameID) { m_uiFrameID = frameID; }
    void IncrementFrameID() { ++m_uiFrameID; }

    // Frame steps. Begin opens the device's scene (refused while the device is lost or a scene is
    // open); end closes it; display presents the back buffer and, when that finds the device lost,
    // runs the lost-device list and fails. Each returns success.
    bool BeginFrame();
    bool EndFrame();
    bool DisplayFrame();
    // Whether the device is lost (found so by the display step or by the device).
    bool IsDeviceLost() const;

    // Later draws use the camera's transform, frustum and viewport on the current target.
    void SetCameraData(NiCamera* camera);
    NiCamera* GetCurrentCamera() const { return m_pkCurrentCamera; }

    // Render-target groups. The default group draws into the window's back buffer.
    NiRenderTargetGroup* GetDefaultRenderTargetGroup() const;
    // Makes the group current and clears it with the mask. Refused outside a frame (state 1 or 2),
    // while another group is in use, or for a null or unusable group.
    bool BeginUsingRenderTargetGroup(NiRenderTargetGroup* group, unsigned int clearMask);
    bool BeginUsingDefaultRenderTargetGroup(unsigned int clearMask);
    // Back to no group, the device drawing into the window's back buffer again; harmless when
    // none is in use.
    bool EndUsingRenderTargetGroup();
    bool IsRenderTargetGroupActive() const { return m_pkCurrentRenderTargetGroup != nullptr; }
    NiRenderTargetGroup* GetCurrentRenderTargetGroup() const { return m_pkCurrentRenderTargetGroup; }
    // Clears the current target (within the viewport) with the mask; nothing when no group is in use.
    void ClearBuffer(unsigned int clearMask);

    // Culls the scene for the camera into the culling process's visible array and draws the array.
    void CullAndDraw(NiCamera* camera, NiAVObject* scene, NiCullingProcess& culler);
    // Draws a visible array through the sorter (start with the current camera, register, finish),
    // or each geometry at once when there is no sorter.
    void DrawVisibleArray(NiVisibleArray& visible);
    // Draws one geometry now with its property state, effects and world transform. Triangles
    // wound counter-clockwise as the camera sees them are front faces; back faces are culled
    // unless the stencil property draws both.
    void RenderImmediate(NiGeometry* geometry);
    // Device states for drawing screen-space vertices (XYZRHW) with a texture modulated by the
    // vertex colour, blended by alpha: no lighting, depth, fog, stencil or culling.
    void ApplyScreenSpaceStates(IDirect3DBaseTexture9* texture);

    // The renderer lock: held while renderer copies of textures are made. Recursive.
    static NiCriticalSection& GetRendererLock();

    // Makes the renderer copy of a source texture if it has none (client's thread). False when the
    // copy could not be made; the texture then draws as no texture.
    bool PrepareTexture(NiSourceTexture* texture);
    // The device texture to draw a texture with, making a source texture's copy on first request;
    // null when it has none.
    IDirect3DBaseTexture9* GetD3DTexture(NiTexture* texture);

    // Device objects of this renderer that must be given up before a reset and made again after it.
    void RegisterDeviceObject(NiDX9DeviceObject* object);
    void UnregisterDeviceObject(NiDX9DeviceObject* object);

private:
    NiDX9Renderer();
    bool Initialize(HWND window);
    bool ResetDevice(D3DPRESENT_PARAMETERS& params);
    bool NotifyReset(bool beforeReset);
    // Renderer copies of source textures (NiDX9RendererTextures.cpp): this renderer makes them
    // from its creation until its destruction.
    void InstallTexturePreparation();
    void RemoveTexturePreparation();
    void NotifyLostDevice();

    struct ResetNotification {
        ResetNotificationFunc func;
        void* data;
    };
    struct LostDeviceNotification {
        LostDeviceNotificationFunc func;
        void* data;
    };

    IDirect3D9* m_pkD3D9 = nullptr;
    IDirect3DDevice9* m_pkD3DDevice9 = nullptr;
    HWND m_hWnd = nullptr;
    D3DPRESENT_PARAMETERS m_kPresentParams{};

    NiColor m_kBackgroundColor{0.0f, 0.0f, 0.0f};
    NiAccumulatorPtr m_spSorter;
    FrameState m_eFrameState = FRAMESTATE_OUTSIDE_FRAME;
    unsigned int m_uiFrameID = 0;
    bool m_bSceneOpen = false;
    bool m_bDeviceLost = false;

    std::vector<ResetNotification> m_kResetNotifications;
    std::vector<LostDeviceNotification> m_kLostDeviceNotifications;

    NiRenderTargetGroupPtr m_spDefaultRenderTargetGroup;
    NiRenderTargetGroup* m_pkCurrentRenderTargetGroup = nullptr;
    NiCamera* m_pkCurrentCamera = nullptr;
    NiObjectPtr m_spCurrentCameraHold;  // keeps the current camera alive

    std::vector<NiDX9DeviceObject*> m_kDeviceObjects;

    // Drawing (NiDX9RendererDraw.cpp).
    void ApplyProperties(const NiPropertyState& state, bool hasNormals, bool hasColors);
    void ApplyLights(const NiDynamicEffectState* effects);
    void ApplyMaterialShader(const NiPropertyState& state);
    void ApplyTextures(const NiPropertyState& state, const NiDynamicEffectState* effects, unsigned short textureSets);
    // Each true when it took the stage.
    bool ApplyBaseMap(const NiTexturingProperty* texturing, unsigned short textureSets, DWORD stage);
    bool ApplyProjectedTexture(const NiDynamicEffectState* effects, DWORD stage);
    void DrawGeometryData(NiGeometry* geometry);
    UINT FillVertices(const NiGeometryData& data, const NiPoint3* positions, const NiPoint3* normals);
    void DrawLines(const NiLines& lines, unsigned short vertices, UINT stride);
    void DrawTriangles(const NiTriBasedGeom& triangles, unsigned short vertices, UINT stride);

    D3DMATRIX m_kInverseView{};
    float m_fFogFar = 1000.0f;
    unsigned int m_uiLightsEnabled = 0;
    NiPointer<NiPropertyState> m_spDefaultProperties;
    std::vector<unsigned char> m_kVertexScratch;
    std::vector<unsigned short> m_kIndexScratch;
};

// Something the renderer made on the device in the default pool: it gives its device objects up
// before a reset and makes them again after it, and is told when the renderer goes first.
class NiDX9DeviceObject {
public:
    virtual ~NiDX9DeviceObject() = default;
    // Releases every default-pool device object it holds.
    virtual void OnDeviceLost() = 0;
    // Makes them again; false when it could not.
    virtual bool OnDeviceReset() = 0;
    // The renderer is going: the object keeps its own device references and forgets the renderer.
    virtual void OnRendererGone() = 0;
    // Lower phases are given up first and made again last (groups before the textures they use).
    virtual int GetResetPhase() const = 0;
};
