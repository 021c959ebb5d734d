#pragma once
// The sorter slot of the renderer. For each scene the renderer draws, it starts the sorter with the
// scene's camera, hands it every array of visible geometry and finishes it; a sorter draws each
// geometry at once or keeps it for the finish.

#include "platform/engine/core/NiObject.h"

class NiCamera;
class NiDX9Renderer;
class NiVisibleArray;

class NiAccumulator : public NiObject {
    NiDeclareRTTI;

public:
    ~NiAccumulator() override = default;

    // Start of a scene: records the camera.
    virtual void StartAccumulating(const NiCamera* camera);
    // End of the scene: whatever was kept is drawn; the camera is forgotten.
    virtual void FinishAccumulating();
    // One array of visible geometry of the scene.
    virtual void RegisterObjectArray(NiVisibleArray& array) = 0;

    const NiCamera* GetCamera() const { return m_pkCamera; }
    // The renderer whose sorter this is, which draws the geometry; null while in no renderer's slot.
    NiDX9Renderer* GetRenderer() const { return m_pkRenderer; }

protected:
    NiAccumulator() = default;
    void CopyMembers(NiAccumulator* dest, NiCloningProcess& cloning);

    const NiCamera* m_pkCamera = nullptr;

private:
    friend class NiDX9Renderer;
    NiDX9Renderer* m_pkRenderer = nullptr;
};

NiSmartPointer(NiAccumulator);
