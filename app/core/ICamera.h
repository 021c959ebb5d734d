#pragma once
// A named camera as the client holds it, made by IApp::CreateCamera. Operations are declared in
// table order; the destructor comes first. Angles of the orbit, its limits and the field of view
// are degrees, Rotate takes radians; positions are world units, z up. The application owns the
// camera: the client never deletes it.

#include <cstdint>

#include "app/core/SharedRecords.h"
#include "platform/engine/math/NiPoint3.h"

class IRaster;
class IWorld;
class PetActor;

class ICamera {
public:
    virtual ~ICamera() = default;
    // The render target given at creation (null when none was given).
    virtual IRaster* GetRaster() = 0;
    // Opens the raster and makes this camera current; false when the raster did not open, and
    // the client then skips the camera for this frame.
    virtual bool BeginRender() = 0;
    // Advances the zoom by seconds; the camera moves at the next Follow.
    virtual void Update(float seconds) = 0;
    // Draws the camera's queued texts, closes the raster, then takes a requested screenshot.
    virtual void EndRender() = 0;
    // Clears depth only, inside a frame while a target is open.
    virtual void ClearDepth() = 0;
    // The world's scene with this camera, and its screen texts.
    virtual void RenderWorld(IWorld* world) = 0;
    // The world's textures of layers 0 to 2.
    virtual void RenderScreenTextures(IWorld* world) = 0;
    virtual void Reserved8() = 0;
    // Text (GBK) centred on the window pixel (x, y) at this camera's next EndRender, in the canvas's
    // default font; value is not used. Dropped undrawn while the canvas has no font.
    virtual void AddText(const char* text, int32_t x, int32_t y, int32_t value, uint32_t colour) = 0;
    // The same with a one-pixel outline in the shadow colour.
    virtual void AddShadowText(const char* text, int32_t x, int32_t y, int32_t value, uint32_t colour,
                               uint32_t shadowColour) = 0;
    virtual void Reserved11(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e) = 0;
    // Culls and draws the actor's scene at once with this camera.
    virtual void RenderActor(PetActor* actor) = 0;
    // The world's queued screen texts only.
    virtual void RenderWorldTexts(IWorld* world) = 0;
    // Perspective with these values; leaves the top view.
    virtual void SetProjection(const ProjectionParams* params) = 0;
    // The stored values, in the top view too.
    virtual ProjectionParams GetProjection() = 0;
    virtual void SetPosition(const NiPoint3* position) = 0;
    virtual NiPoint3 GetPosition() = 0;
    // Looks at the target with world up (0, 0, 1).
    virtual void LookAt(const NiPoint3* target) = 0;
    virtual NiPoint3 GetDirection() = 0;
    virtual NiPoint3 GetUp() = 0;
    // Keeps the rotation when the target is the position or up is along the view.
    virtual void LookAtUp(const NiPoint3* target, const NiPoint3* up) = 0;
    // On: looks straight down with an orthographic view of the top-view size, world +x to the top
    // and -y to the right. Off: back to the perspective projection.
    virtual void SetTopView(bool on) = 0;
    virtual float GetTopViewSize() = 0;
    // Half height of the top view in world units; switches the top view on.
    virtual void SetTopViewSize(float size) = 0;
    // x to the camera's right, y up, z forward.
    virtual void MoveLocal(const NiPoint3* offset) = 0;
    // Radians: positive aroundUp turns the view left, positive aroundRight tilts it up. Never rolls.
    virtual void Rotate(float aroundUp, float aroundRight) = 0;
    // At the next EndRender the window's back buffer is saved as JPEG (whatever the extension)
    // under file, relative to the current directory; null keeps the last name ("SaveMap.jpg").
    virtual void RequestSaveMap(const char* file) = 0;
    // The map tools' "CutMapData" XML file, under the name as given; nothing when any value is 0.
    virtual void SaveCutMapData(const char* file, int32_t leftTopPixelX, int32_t leftTopPixelY, int32_t leftTopWorldX,
                                int32_t leftTopWorldY, int32_t rightBottomPixelX, int32_t rightBottomPixelY,
                                int32_t rightBottomWorldX, int32_t rightBottomWorldY) = 0;
    // The ray against the unbounded plane through a, b and c: t is written in every case (0 for a
    // ray along the plane), hit only for a hit; t = 0 counts as one.
    virtual bool IntersectRayPlane(const NiPoint3* origin, NiPoint3 direction, NiPoint3 a, NiPoint3 b, NiPoint3 c,
                                   NiPoint3* hit, float* t) = 0;
    // The world's terrain as a white wireframe.
    virtual void RenderNavMesh(IWorld* world) = 0;
    // Each navigation cell this camera sees gets its number as a yellow screen text of the world.
    virtual void ShowNavCellIds(IWorld* world) = 0;
    // x, y: window pixels from the top-left corner of a width x height window.
    // A window of no size gives the centre ray.
    virtual PickRay GetPickRay(int32_t x, int32_t y, uint32_t width, uint32_t height) = 0;
    // Drags: the offset that carries start to the point of the line (start, axis), or of the plane
    // through start, that the ray points at; zero when the ray runs along it.
    virtual NiPoint3 ProjectRayOnLine(const NiPoint3* start, const NiPoint3* axis, const PickRay* ray) = 0;
    virtual NiPoint3 ProjectRayOnPlane(const NiPoint3* start, const NiPoint3* normal, const PickRay* ray) = 0;
    // Degrees and world units: the offset from the orbit's target that the next Follow uses.
    virtual void SetOrbit(float elevation, float heading, float distance) = 0;
    // Writes each output that is not null.
    virtual void GetOrbit(float* elevation, float* heading, float* distance) = 0;
    // Places the camera on its orbit around the target and looks at it.
    virtual void Follow(const NiPoint3* target) = 0;
    // Elevation and distance ranges of the zoom and its time in seconds; ignored when a value is
    // negative or a range is empty.
    virtual void SetZoomLimits(float minAngle, float maxAngle, float minDistance, float maxDistance, float time) = 0;
    // Starts a zoom toward the near, low end; ZoomOut toward the far, high end.
    virtual void ZoomIn() = 0;
    virtual void ZoomOut() = 0;
    virtual void Reserved41(uint32_t a) = 0;
    // A camera element file under the data path: projection, placement, elevation and distance
    // with their limits. A file that does not load changes nothing.
    virtual void LoadConfig(const char* file) = 0;
    // Fractions of the render target, x from the left and y from the bottom; false for a point
    // behind the camera or beside the view.
    virtual bool WorldToScreen(const NiPoint3* point, float* x, float* y) = 0;
};
