// The named cameras and the render targets.

#include "app/GameApp.h"

IRaster* GameApp::CreateRaster(uint32_t width, uint32_t height) {
    const RasterTexturePtr raster = new RasterTexture(width, height);
    if (!raster)
        return nullptr;
    renderTargets_.insert(raster);
    return raster;
}

// The client's pointer is only compared, never followed: after its destruction it may point at
// nothing. A camera that draws into the raster keeps it alive.
void GameApp::DestroyRaster(IRaster* raster) {
    for (auto entry = renderTargets_.begin(); entry != renderTargets_.end(); ++entry) {
        if (static_cast<IRaster*>(entry->Get()) == raster) {
            renderTargets_.erase(entry);
            return;
        }
    }
}

ICamera* GameApp::CreateCamera(const char* name, IRaster* target) {
    if (!name || GetCamera(name))
        return nullptr;
    const CameraPtr camera = new Camera(name, target, renderer_);
    // Without its engine camera it could do nothing.
    if (!camera || !camera->GetNiCamera())
        return nullptr;
    cameras_[name] = camera;
    return camera;
}

ICamera* GameApp::GetCamera(const char* name) {
    if (!name)
        return nullptr;
    const auto found = cameras_.find(name);
    return found != cameras_.end() ? found->second.Get() : nullptr;
}

// A filed camera is filed under its own name. The client's pointer is only compared, never
// followed: a camera destroyed before may be gone.
void GameApp::DestroyCamera(ICamera* camera) {
    for (auto entry = cameras_.begin(); entry != cameras_.end(); ++entry) {
        if (static_cast<ICamera*>(entry->second.Get()) == camera) {
            cameras_.erase(entry);
            return;
        }
    }
}
