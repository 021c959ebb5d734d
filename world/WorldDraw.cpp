// A world's draw passes, inside the application's frame: the scene with its overlay, shadows and
// deferred objects, the screen texts, and the layer and screen textures on the application's sprite.

#include <algorithm>
#include <cmath>

#include "actors/ShadowManager.h"
#include "app/core/AppContext.h"
#include "app/core/AppFacts.h"
#include "app/core/IApp.h"
#include "app/core/ICanvas.h"
#include "app/core/IUIRenderer.h"
#include "files/ModelMgr.h"
#include "files/TextureRes.h"
#include "render/Canvas.h"
#include "render/ScreenTextBatch.h"
#include "world/World.h"

namespace {

// A point far beside the view projects beyond any pixel. Its text is kept, well off screen, at a
// place whose rectangle still fits the pixel type.
constexpr float kPixelLimit = 1.0e9f;

int32_t PixelOf(float value) { return static_cast<int32_t>(std::clamp(value, -kPixelLimit, kPixelLimit)); }

}  // namespace

void World::Render(Camera* camera) {
    if (!camera)
        return;
    currentCamera_ = camera;
    deferredPass_ = 0;
    NiCamera* view = camera->GetNiCamera();
    NiCullingProcess* culler = camera->GetCullingProcess();
    NiDX9Renderer* renderer = camera->GetRenderer();
    if (view && culler && renderer) {
        // Culling runs the actors' cull-time steps, which queue texts and deferred objects here.
        renderer->CullAndDraw(view, sceneRoot_, *culler);
        if (overlayDraw_)
            renderer->CullAndDraw(view, overlayNode_, *culler);
        if (ShadowManager* shadows = GetShadowManager())
            shadows->Render(view);
    }
    deferredPass_ = 1;
    if (view && culler && renderer) {
        for (size_t i = 0; i < deferred_.size(); ++i)
            renderer->CullAndDraw(view, deferred_[i], *culler);
    }
    deferred_.clear();
    DrawScreenTexts();
}

bool World::DeferDraw(NiAVObject* object) {
    if (deferredPass_ || !object)
        return false;
    deferred_.emplace_back(object);
    return true;
}

inline WorldTextItem* World::QueueScreenText(const float* point, const char* text, uint32_t colour) {
    const NiCamera* view = currentCamera_ ? currentCamera_->GetNiCamera() : nullptr;
    if (!view || !point)
        return nullptr;
    float sx, sy;  // written whenever the point projects
    if (view->WorldPtToScreenPt(NiPoint3(point[0], point[1], point[2]), sx, sy, 1e-5f) == NiCamera::SCREEN_BEHIND)
        return nullptr;

    // The window's size, whatever the camera draws into.
    const AppContext* context = AppContext::Get();
    const float width = context ? static_cast<float>(context->GetWindowWidth()) : 0.0f;
    const float height = context ? static_cast<float>(context->GetWindowHeight()) : 0.0f;
    const float x = width * sx;
    const float y = (1.0f - sy) * height;
    // One test for the common case, a pixel on or near the window; only a point that is not a
    // number has no pixel.
    int32_t column, row;
    if (std::fabs(x) <= kPixelLimit && std::fabs(y) <= kPixelLimit) {
        column = static_cast<int32_t>(x);
        row = static_cast<int32_t>(y);
    } else {
        if (x != x || y != y)
            return nullptr;
        column = PixelOf(x);
        row = PixelOf(y);
    }
    return &screenTexts_.Append(column, row, text, colour);
}

bool World::AddScreenText(const float* point, const char* text, uint32_t colour) {
    return QueueScreenText(point, text, colour) != nullptr;
}

void World::AddScreenTextShadowed(const float* point, const char* text, uint32_t colour, uint32_t shadowColour) {
    if (WorldTextItem* item = QueueScreenText(point, text, colour)) {
        item->shadow = 1;
        item->shadowColour = shadowColour;
    }
}

void World::DrawScreenTexts() {
    AppContext* context = AppContext::Get();
    IApp* app = context ? context->GetApp() : nullptr;
    Canvas* canvas = app ? static_cast<Canvas*>(app->GetCanvas()) : nullptr;
    if (!canvas) {
        screenTexts_.Clear();
        return;
    }
    DrawTextBatch(canvas->GetUIRenderer(), canvas->GetDefaultFontName());
}

void World::DrawTextBatch(IUIRenderer* renderer, const char* fontName) {
    if (renderer && fontName && *fontName && !screenTexts_.empty()) {
        screentext::DrawBatch(*renderer, fontName, screenTexts_,
                              [this](const WorldTextItem& item) { return screenTexts_.Text(item); });
    }
    screenTexts_.Clear();
}

IScreenTexture* World::CreateTexture(uint32_t layer, const char* file, TextureSet& set) {
    // Without a cache, or with the name cached as a model, there is no texture.
    ModelMgr* cache = ModelMgr::Get();
    if (!file || !cache)
        return nullptr;
    TextureRes* resource = cache->GetTextureRes(RES_TEXTURE, file);
    if (!resource)
        return nullptr;
    resource->Load();
    if (!resource->IsLoaded())
        return nullptr;
    const NiTexturingPropertyPtr texturing = resource->GetTexturingProperty();
    NiTexture* texture = texturing ? texturing->GetBaseTexture() : nullptr;
    if (!texture)
        return nullptr;
    const ScreenTexturePtr screenTexture = new ScreenTexture(static_cast<int32_t>(layer), texture);
    set.insert(screenTexture);
    return screenTexture;
}

IScreenTexture* World::CreateLayerTexture(uint32_t layer, const char* file) {
    if (layer > 2)
        return nullptr;
    return CreateTexture(layer, file, layerTextures_[layer]);
}

IScreenTexture* World::CreateScreenTexture(const char* file) { return CreateTexture(3, file, screenTextures_); }

void World::DestroyLayerTexture(IScreenTexture* texture) {
    if (!texture)
        return;
    ScreenTexture* screenTexture = static_cast<ScreenTexture*>(texture);
    const int32_t layer = screenTexture->GetLayer();
    if (layer < 0 || layer > 2)
        return;
    TextureSet& set = layerTextures_[layer];
    auto it = set.find(screenTexture);
    if (it != set.end())
        set.erase(it);
}

void World::DestroyScreenTexture(IScreenTexture* texture) {
    if (!texture)
        return;
    auto it = screenTextures_.find(static_cast<ScreenTexture*>(texture));
    if (it != screenTextures_.end())
        screenTextures_.erase(it);
}

void World::DrawTextures(const TextureSet* sets, size_t count) {
    if (AppFacts::IsDeviceLost())
        return;
    AppContext* context = AppContext::Get();
    ID3DXSprite* sprite = context ? context->GetSprite() : nullptr;
    NiDX9Renderer* renderer = context ? context->GetRenderer() : nullptr;
    IDirect3DDevice9* device = renderer ? renderer->GetD3DDevice() : nullptr;
    if (!sprite || !device)
        return;

    sprite->Begin(D3DXSPRITE_ALPHABLEND);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    for (size_t i = 0; i < count; ++i) {
        for (const ScreenTexturePtr& texture : sets[i])
            texture->Draw(sprite);
    }
    // On, whatever it was before.
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    sprite->End();
}

void World::DrawLayerTextures() { DrawTextures(layerTextures_, 3); }

void World::DrawScreenTextures() { DrawTextures(&screenTextures_, 1); }
