/*
 * Keeps a growing table of shadow quads and draws them straight through the renderer. Init empties
 * the table and builds one textured template; Add takes a free index, clones the template through
 * the process-wide manager pointer and places the clone; Update moves it by that index and Render
 * draws the filled slots. Add before Init still hands out an index, but that shadow has no quad
 * and draws nothing. An index either belongs to a filled slot or waits once in the free queue.
 */
#include "actors/ShadowManager.h"

#include <cmath>

#include "app/core/GeometryUtil.h"
#include "platform/engine/core/NiFixedString.h"
#include "platform/engine/core/NiMemory.h"
#include "platform/engine/images/NiSourceTexture.h"
#include "platform/engine/math/NiMatrix3.h"
#include "platform/engine/math/NiPoint2.h"
#include "platform/engine/math/NiPoint3.h"
#include "platform/engine/renderer/NiDX9Renderer.h"
#include "platform/engine/scene/NiAlphaProperty.h"
#include "platform/engine/scene/NiMaterialProperty.h"
#include "platform/engine/scene/NiTexturingProperty.h"
#include "platform/engine/scene/NiWireframeProperty.h"
#include "platform/engine/scene/NiZBufferProperty.h"

namespace {

ShadowManager* g_shadowManager = nullptr;

// Size of the first table and of each growth, so the slot count is 0 or a multiple of 10.
constexpr uint32_t kSlotBatch = 10;

// The square from (-1, -1) to (1, 1) in the plane z = 0, facing +z, with one texture set.
NiTriShape* MakeQuad() {
    // The shape takes over these arrays, so they come from the engine allocator and are freed here
    // only when an allocation failed and no shape was made.
    NiPoint3* vertex = NiAlloc<NiPoint3>(4);
    NiPoint2* uv = NiAlloc<NiPoint2>(4);
    unsigned short* triangles = NiAlloc<unsigned short>(6);
    if (!vertex || !uv || !triangles) {
        NiFree(vertex);
        NiFree(uv);
        NiFree(triangles);
        return nullptr;
    }
    // Corners 0, 1, 2 run counter-clockwise seen from +z: the edges (0, -2) and (2, -2) have a
    // cross product of +4 along z. The texture's v grows downwards, so the upper left corner takes
    // (0, 0).
    vertex[0] = NiPoint3(-1.0f, 1.0f, 0.0f);
    vertex[1] = NiPoint3(-1.0f, -1.0f, 0.0f);
    vertex[2] = NiPoint3(1.0f, -1.0f, 0.0f);
    vertex[3] = NiPoint3(1.0f, 1.0f, 0.0f);
    uv[0] = NiPoint2(0.0f, 0.0f);
    uv[1] = NiPoint2(0.0f, 1.0f);
    uv[2] = NiPoint2(1.0f, 1.0f);
    uv[3] = NiPoint2(1.0f, 0.0f);
    const unsigned short list[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i)
        triangles[i] = list[i];
    NiTriShape* quad = new NiTriShape(4, vertex, nullptr, nullptr, uv, 1, 2, triangles);
    if (quad && quad->GetModelData())
        quad->GetModelData()->ComputeBound();
    return quad;
}

}  // namespace

uint32_t ShadowSlot::CreateGeometry() {
    if (quad_)
        return 9;
    // The template comes from the process-wide manager, not from the one whose Add is running, so
    // the two must be the same object.
    const ShadowManager* manager = GetShadowManager();
    NiTriShape* shared = manager ? manager->GetSharedQuad() : nullptr;
    // Without the shared quad a shadow stays empty rather than cloning nothing.
    if (shared)
        quad_ = static_cast<NiTriShape*>(shared->Clone());
    return 0;
}

void ShadowSlot::ReleaseGeometry() { quad_ = nullptr; }

// The template spans -1 to 1, so its scale is half the side: a size of 50, or of -50, gives a
// square 100 units wide. Without rescale the size is ignored and the last scale stays.
uint32_t ShadowSlot::Place(const NiPoint3& position, const NiPoint3& normal, float size, bool rescale) {
    if (!quad_)
        return 0;
    quad_->SetRotate(FacingRotation(normal));
    quad_->SetTranslate(position);
    if (rescale)
        quad_->SetScale(std::fabs(size));
    // The clone hangs under no parent node whose update would reach it, so its new local transform
    // is carried into the world transform here; otherwise it would be drawn at its old place.
    quad_->UpdateEffects();
    quad_->UpdateWorldBound();
    quad_->Update(0.0f);
    return 0;
}

void ShadowSlot::Render(NiDX9Renderer* renderer) {
    if (renderer && quad_)
        renderer->RenderImmediate(quad_);
}

ShadowManager::ShadowManager() { g_shadowManager = this; }

ShadowManager::~ShadowManager() {
    Clear();
    // A manager constructed later has taken over the pointer, and destroying this one must not
    // clear it.
    if (g_shadowManager == this)
        g_shadowManager = nullptr;
    sharedQuad_ = nullptr;
}

uint32_t ShadowManager::Init(const NiFixedString* textureFile, const NiPoint3* offset, const NiPoint3* normal,
                             const float* size) {
    Reset();
    return BuildQuad(textureFile, offset, normal, size);
}

uint32_t ShadowManager::BuildQuad(const NiFixedString* textureFile, const NiPoint3* offset, const NiPoint3* normal,
                                  const float* size) {
    // The texture: 32-bit true colour, smooth alpha, mip maps.
    if (!textureFile || !textureFile->Exists())
        return 5;
    const NiTexture::FormatPrefs prefs(NiTexture::FormatPrefs::TRUE_COLOR_32, NiTexture::FormatPrefs::SMOOTH,
                                       NiTexture::FormatPrefs::YES);
    NiSourceTexturePtr texture = NiSourceTexture::Create(textureFile->c_str(), prefs);
    if (!texture)
        return 5;

    NiTriShapePtr quad = MakeQuad();
    if (!quad)
        return 5;
    // Stored before the checks below, so a return of 1 still leaves a template for Add to clone.
    // Both pointers name one object, so the properties attached next reach it too.
    sharedQuad_ = quad;

    // Modulated texture, blended by its alpha, depth-tested without writing, emissive white at 0.8.
    NiTexturingPropertyPtr texturing = new NiTexturingProperty(texture);
    texturing->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
    quad->AttachProperty(texturing);
    NiAlphaPropertyPtr alpha = new NiAlphaProperty;
    alpha->SetFlags(0xED);
    quad->AttachProperty(alpha);
    NiZBufferPropertyPtr depth = new NiZBufferProperty;
    depth->SetFlags(0xD);
    quad->AttachProperty(depth);
    NiMaterialPropertyPtr material = new NiMaterialProperty;
    material->SetEmittance(NiColor(1.0f, 1.0f, 1.0f));
    material->SetAlpha(0.8f);
    quad->AttachProperty(material);
    NiWireframePropertyPtr wireframe = new NiWireframeProperty;
    wireframe->SetWireframe(false);
    quad->AttachProperty(wireframe);

    if (!normal || !offset || !size)
        return 1;
    // The tolerance applies to the squared length: (0, 0, 1) passes with 1, while (0, 0, 1.01)
    // gives 1.0201 and is refused. The negated form also refuses NaN.
    const float lengthSquared = normal->SqrLength();
    if (!(lengthSquared > 0.99f && lengthSquared < 1.01f))
        return 1;
    quad->SetRotate(FacingRotation(*normal));
    quad->SetTranslate(*offset);

    if (!(*size > 0.0f))
        return 1;
    quad->SetScale(std::fabs(*size));
    quad->UpdateProperties();
    quad->UpdateEffects();
    quad->UpdateWorldBound();
    quad->Update(0.0f);
    return 0;
}

uint32_t ShadowManager::Reset() {
    // Has to come first: it empties the free queue, and indices pushed onto one that still held
    // some could be given out twice.
    Clear();
    slots_.resize(kSlotBatch, nullptr);
    for (uint32_t i = 0; i < kSlotBatch; ++i)
        freeIndices_.push_back(static_cast<int32_t>(i));
    return 0;
}

uint32_t ShadowManager::Clear() {
    for (ShadowSlot*& slot : slots_) {
        if (!slot)
            continue;
        slot->ReleaseGeometry();
        delete slot;
        slot = nullptr;
    }
    // With no slots left, an index handed out earlier is out of range until the table is filled
    // again; then the same number can name another shadow.
    slots_.clear();
    freeIndices_.clear();
    sharedQuad_ = nullptr;
    return 0;
}

// Takes the index that has waited longest. From a fresh table ten calls give 0 to 9; the eleventh
// finds the queue empty, grows the slots from 10 to 20, queues 10 to 19 and returns 10. The caller
// must fill the slot, since the index has already left the queue.
int32_t ShadowManager::AllocIndex() {
    if (freeIndices_.empty()) {
        const size_t first = slots_.size();
        slots_.resize(first + kSlotBatch, nullptr);
        for (size_t i = first; i < first + kSlotBatch; ++i)
            freeIndices_.push_back(static_cast<int32_t>(i));
    }
    const int32_t index = freeIndices_.front();
    freeIndices_.pop_front();
    return index;
}

int32_t ShadowManager::Add(const NiPoint3* position, const NiPoint3* normal, const float* size) {
    if (!position || !normal || !size)
        return -1;
    const int32_t index = AllocIndex();
    ShadowSlot* slot = new ShadowSlot;
    slots_[static_cast<size_t>(index)] = slot;
    slot->CreateGeometry();
    // Rescale is set because the clone starts with the template's scale, 200 as GameApp sets it
    // up, which the shadow's own size must replace.
    slot->Place(*position, *normal, *size, true);
    return index;
}

uint32_t ShadowManager::Update(uint32_t index, const NiPoint3* position, const NiPoint3* normal, const float* size,
                               bool rescale) {
    if (index >= slots_.size())
        return 0;
    ShadowSlot* slot = slots_[index];
    if (!slot || !position || !normal || !size)
        return 1;
    return slot->Place(*position, *normal, *size, rescale);
}

uint32_t ShadowManager::Remove(uint32_t index) {
    if (index >= slots_.size() || !slots_[index])
        return 1;
    slots_[index]->ReleaseGeometry();
    delete slots_[index];
    slots_[index] = nullptr;
    // With 4 to 9 free, removing 3 makes the next Add return 4, and 3 follows after 9. The null
    // check above keeps a second Remove from queueing the index again, which would give two
    // shadows one slot.
    freeIndices_.push_back(static_cast<int32_t>(index));
    return 0;
}

uint32_t ShadowManager::Render(NiCamera* camera) {
    NiDX9Renderer* renderer = NiDX9Renderer::GetRenderer();
    if (!renderer || !camera)
        return 1;
    // The immediate draws below use the camera data held by the renderer, so this precedes the
    // loop.
    renderer->SetCameraData(camera);
    for (ShadowSlot* slot : slots_) {
        if (slot)
            slot->Render(renderer);
    }
    return 0;
}

ShadowManager* GetShadowManager() { return g_shadowManager; }
