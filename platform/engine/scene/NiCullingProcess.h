#pragma once
// Culls a scene for a camera into a visible array: an object that is app-culled, or whose world
// bound lies wholly outside one of the camera's six frustum planes, is skipped with its subtree;
// every other object gets OnVisible. OnVisible may call back in (cull other objects, the same ones
// again, or run a whole nested Process for another camera): the process keeps no state across
// those calls but its camera, planes and array, which a nested Process saves and restores.

#include "platform/engine/math/NiPlane.h"

class NiAVObject;
class NiCamera;
class NiVisibleArray;

class NiCullingProcess {
public:
    // The array receives the visible geometry; it is not owned.
    explicit NiCullingProcess(NiVisibleArray* visibleSet);
    virtual ~NiCullingProcess();
    NiCullingProcess(const NiCullingProcess&) = delete;
    NiCullingProcess& operator=(const NiCullingProcess&) = delete;

    // Culls the scene for the camera into the array (or into this process's own array when null).
    // The array is not emptied first. Uses world data as of the last update.
    virtual void Process(const NiCamera* camera, NiAVObject* scene, NiVisibleArray* visibleSet = nullptr);
    // Culls one object with the current camera: tests it and calls OnVisible when it passes.
    virtual void Cull(NiAVObject* object);
    // Whether the object passes (not app-culled, bound not wholly outside).
    bool IsVisible(const NiAVObject* object) const;

    const NiCamera* GetCamera() const { return m_pkCamera; }
    NiVisibleArray* GetVisibleSet() const { return m_pkVisibleSet; }
    void SetVisibleSet(NiVisibleArray* visibleSet) { m_pkVisibleSet = visibleSet; }

private:
    void SetPlanes(const NiCamera& camera);

    const NiCamera* m_pkCamera = nullptr;
    NiVisibleArray* m_pkVisibleSet;
    NiPlane m_akPlanes[6];
};
