#pragma once
// A named camera: one engine camera with its culling process and visible array, a perspective
// projection or an orthographic top view, an orbit around a target point and a zoom with inertia
// between limits. The application's camera map holds it; the client holds the ICamera.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/core/ICamera.h"
#include "app/core/IRaster.h"
#include "platform/engine/core/NiObject.h"
#include "platform/engine/renderer/NiDX9Renderer.h"
#include "platform/engine/scene/NiCamera.h"
#include "platform/engine/scene/NiCullingProcess.h"
#include "platform/engine/scene/NiVisibleArray.h"
#include "render/TextItem.h"

class NiString2D;
class TiXmlElement;

class Camera : public ICamera, public NiObject {
    NiDeclareRTTI;

public:
    // raster: the target to draw into, held for as long as the camera lives (may be null: the
    // camera then never opens). renderer: the renderer that draws for it (may be null).
    Camera(const char* name, IRaster* raster, NiDX9Renderer* renderer);
    ~Camera() override;

    // The engine camera; null only when it could not be made.
    NiCamera* GetNiCamera() const { return camera_; }
    // Culls into the camera's visible array; null only when it could not be made.
    NiCullingProcess* GetCullingProcess() const { return cullingProcess_.get(); }
    NiVisibleArray* GetVisibleArray() const { return visibleArray_.get(); }
    NiDX9Renderer* GetRenderer() const { return renderer_; }
    const std::string& GetName() const { return name_; }

    // Perspective frustum from the stored projection over the whole target.
    void UpdateProjection();
    // Draws a 2D string on the current target, inside a frame while a target is open.
    void DrawString2D(NiString2D* string);
    // A camera element: "proj" (stored; the frustum is rebuilt only by the next projection
    // change), "trans" (placed at once), "move" (the elevation and distance reach the orbit at the
    // next SetOrbit or zoom step). A missing child or attribute leaves its values as they are.
    void ApplyConfig(const TiXmlElement* element);
    // The engine camera's rotation from the quaternion (w, x, y, z), used as it is: not normalised.
    void SetRotation(float x, float y, float z, float w);
    // Draws the queued texts through the canvas's UI renderer in its default font, and empties the
    // list, drawn or not.
    void DrawTexts();

    IRaster* GetRaster() override { return raster_; }
    bool BeginRender() override;
    void Update(float seconds) override;
    void EndRender() override;
    void ClearDepth() override;
    void RenderWorld(IWorld* world) override;
    void RenderScreenTextures(IWorld* world) override;
    void Reserved8() override {}
    void AddText(const char* text, int32_t x, int32_t y, int32_t value, uint32_t colour) override;
    void AddShadowText(const char* text, int32_t x, int32_t y, int32_t value, uint32_t colour,
                       uint32_t shadowColour) override;
    void Reserved11(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) override {}
    void RenderActor(PetActor* actor) override;
    void RenderWorldTexts(IWorld* world) override;
    void SetProjection(const ProjectionParams* params) override;
    ProjectionParams GetProjection() override;
    void SetPosition(const NiPoint3* position) override;
    NiPoint3 GetPosition() override;
    void LookAt(const NiPoint3* target) override;
    NiPoint3 GetDirection() override;
    NiPoint3 GetUp() override;
    void LookAtUp(const NiPoint3* target, const NiPoint3* up) override;
    void SetTopView(bool on) override;
    float GetTopViewSize() override { return topViewSize_; }
    void SetTopViewSize(float size) override;
    void MoveLocal(const NiPoint3* offset) override;
    void Rotate(float aroundUp, float aroundRight) override;
    void RequestSaveMap(const char* file) override;
    void SaveCutMapData(const char* file, int32_t leftTopPixelX, int32_t leftTopPixelY, int32_t leftTopWorldX,
                        int32_t leftTopWorldY, int32_t rightBottomPixelX, int32_t rightBottomPixelY,
                        int32_t rightBottomWorldX, int32_t rightBottomWorldY) override;
    bool IntersectRayPlane(const NiPoint3* origin, NiPoint3 direction, NiPoint3 a, NiPoint3 b, NiPoint3 c,
                           NiPoint3* hit, float* t) override;
    void RenderNavMesh(IWorld* world) override;
    void ShowNavCellIds(IWorld* world) override;
    PickRay GetPickRay(int32_t x, int32_t y, uint32_t width, uint32_t height) override;
    NiPoint3 ProjectRayOnLine(const NiPoint3* start, const NiPoint3* axis, const PickRay* ray) override;
    NiPoint3 ProjectRayOnPlane(const NiPoint3* start, const NiPoint3* normal, const PickRay* ray) override;
    void SetOrbit(float elevation, float heading, float distance) override;
    void GetOrbit(float* elevation, float* heading, float* distance) override;
    void Follow(const NiPoint3* target) override;
    void SetZoomLimits(float minAngle, float maxAngle, float minDistance, float maxDistance, float time) override;
    void ZoomIn() override;
    void ZoomOut() override;
    void Reserved41(uint32_t) override {}
    void LoadConfig(const char* file) override;
    bool WorldToScreen(const NiPoint3* point, float* x, float* y) override;

private:
    // Every change of the engine camera ends here.
    void UpdateCamera();
    // The pending screenshot of the window's back buffer, if one was requested; the request is
    // cleared in any case.
    void SaveRequestedScreenshot();

    std::vector<TextItem> textItems_;
    float topViewSize_ = 10000.0f;
    NiPoint3 orbitOffset_;
    std::string name_;
    NiPoint3 baseDirection_;
    IRaster* raster_;
    // Keeps the raster alive: the application's set may drop it while the camera still draws into it.
    NiObjectPtr rasterHold_;
    NiCameraPtr camera_;
    NiDX9RendererPtr renderer_;
    std::unique_ptr<NiVisibleArray> visibleArray_;
    std::unique_ptr<NiCullingProcess> cullingProcess_;
    float aspect_ = 1.0f;
    float fov_ = 45.0f;
    float near_ = 200.0f;
    float far_ = 20000.0f;
    float minAngle_ = 0.0f;
    float maxAngle_ = 0.0f;
    float angle_ = 0.0f;
    float minDistance_ = 0.0f;
    float maxDistance_ = 0.0f;
    float distance_ = 0.0f;
    float zoomTime_ = 0.0f;
    float angleVelocity_ = 0.0f;
    float angleDeceleration_ = 0.0f;
    float distanceVelocity_ = 0.0f;
    float distanceDeceleration_ = 0.0f;
    float heading_ = 0.0f;
    uint8_t saveRequest_ = 0;
    std::string saveFile_ = "SaveMap.jpg";
};

NiSmartPointer(Camera);
