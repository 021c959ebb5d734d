#pragma once
// The world as a camera draws it: its scene and screen texts, the textures of its three layers, a
// screen text queued at a world point, and its path model. render/ may not include world/; World
// implements this, and a camera finds it behind the IWorld the client hands over.

#include <cstdint>

class Camera;
class IWorld;
class PathModel;

class CameraWorld {
public:
    // The world behind the client's handle, or null for null or a world of no known kind.
    static CameraWorld* Of(IWorld* world);

    // Draws the scene for the camera, which becomes the world's current camera, and then its
    // queued screen texts.
    virtual void Render(Camera* camera) = 0;
    // Draws and empties the queued screen texts.
    virtual void DrawScreenTexts() = 0;
    // Draws the textures of layers 0, 1 and 2.
    virtual void DrawLayerTextures() = 0;
    // Queues text centred where the point (three floats) shows with the world's current camera;
    // false when it does not project.
    virtual bool AddScreenText(const float* point, const char* text, uint32_t colour) = 0;
    // Made empty on first use.
    virtual PathModel* GetPathModel() = 0;

protected:
    ~CameraWorld() = default;
};
