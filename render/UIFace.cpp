/*
 * Builds a quad textured with a render target and draws an ordered list of elements into that
 * target. The constructor makes the target before the quad, because the quad's texturing property
 * is given the target texture as it is built. Redraw works only while dirty_ is set: it opens the
 * target, runs one UI frame through the elements and refreshes the quad. The list holds raw
 * pointers that the face owns from AddElement until RemoveElement or Release deletes them.
 */
#include "render/UIFace.h"

#include <algorithm>

#include "app/core/AppContext.h"
#include "app/core/GeometryUtil.h"
#include "platform/engine/core/NiMemory.h"
#include "platform/engine/math/NiPoint2.h"
#include "platform/engine/renderer/NiDX9Renderer.h"
#include "platform/engine/scene/NiAlphaProperty.h"
#include "platform/engine/scene/NiMaterialProperty.h"
#include "platform/engine/scene/NiTexturingProperty.h"
#include "platform/engine/scene/NiWireframeProperty.h"
#include "platform/engine/scene/NiZBufferProperty.h"
#include "render/UIFaceTextElement.h"
#include "ui/gbUIRenderer.h"

namespace GFX {

namespace {

NiDX9Renderer* ApplicationRenderer() {
    AppContext* context = AppContext::Get();
    return context ? context->GetRenderer() : nullptr;
}

// The quad's property, effect and bound updates, then its update at time 0.
void RefreshQuad(NiTriShape& quad) {
    quad.UpdateProperties();
    quad.UpdateEffects();
    quad.UpdateWorldBound();
    quad.Update(0.0f);
}

// Strictly less, as the standard sort and search need. Equal keys compare false both ways, which
// lets both callers keep such elements in the order they were added.
bool ByOrder(const IUIFaceElement* a, const IUIFaceElement* b) { return a->GetOrder() < b->GetOrder(); }

}  // namespace

CUIFace::CUIFace(float quadWidth, float quadHeight, const NiPoint3* centre, const NiPoint3* normal,
                 uint32_t targetWidth, uint32_t targetHeight) {
    CreateTarget(targetWidth, targetHeight);
    BuildQuad(quadWidth, quadHeight, centre, normal);
}

CUIFace::~CUIFace() { Release(); }

void CUIFace::CreateTarget(uint32_t width, uint32_t height) {
    targetWidth_ = width;
    targetHeight_ = height;
    NiDX9Renderer* renderer = ApplicationRenderer();
    // A texture that already exists is kept whatever size is asked for; only the group below is
    // made anew on each call.
    if (!targetTexture_) {
        const NiTexture::FormatPrefs prefs(NiTexture::FormatPrefs::TRUE_COLOR_32, NiTexture::FormatPrefs::SMOOTH,
                                           NiTexture::FormatPrefs::NO);
        targetTexture_ = NiRenderedTexture::Create(width, height, renderer, prefs);
    }
    targetGroup_ = NiRenderTargetGroup::Create(targetTexture_, renderer);
}

void CUIFace::BuildQuad(float width, float height, const NiPoint3* centre, const NiPoint3* normal) {
    // The square in the plane z = 0, facing +z, with the whole texture on it.
    NiPoint3* vertex = NiAlloc<NiPoint3>(4);
    NiPoint2* uv = NiAlloc<NiPoint2>(4);
    unsigned short* triangles = NiAlloc<unsigned short>(6);
    // One allocation may fail after another succeeded, so all three are handed back. quad_ keeps
    // its earlier value, and the other methods test it before use.
    if (!vertex || !uv || !triangles) {
        NiFree(vertex);
        NiFree(uv);
        NiFree(triangles);
        return;
    }
    const float w = width / 2.0f;
    const float h = height / 2.0f;
    // Upper left, lower left, lower right, upper right: counter-clockwise seen from +z. A width of
    // 4 gives x from -2 to 2. In the texture coordinates v grows downwards, so the top edge takes
    // v = 0.
    vertex[0] = NiPoint3(-w, h, 0.0f);
    vertex[1] = NiPoint3(-w, -h, 0.0f);
    vertex[2] = NiPoint3(w, -h, 0.0f);
    vertex[3] = NiPoint3(w, h, 0.0f);
    uv[0] = NiPoint2(0.0f, 0.0f);
    uv[1] = NiPoint2(0.0f, 1.0f);
    uv[2] = NiPoint2(1.0f, 1.0f);
    uv[3] = NiPoint2(1.0f, 0.0f);
    const unsigned short list[6] = {0, 1, 2, 0, 2, 3};
    std::copy(list, list + 6, triangles);
    // Past this call the function no longer frees the three arrays.
    quad_ = new NiTriShape(4, vertex, nullptr, nullptr, uv, 1, 2, triangles);
    if (!quad_)
        return;
    if (quad_->GetModelData())
        quad_->GetModelData()->ComputeBound();

    // The target modulated by the lit colour, blended by its alpha, depth-tested and written,
    // emissive white, filled.
    NiTexturingPropertyPtr texturing = new NiTexturingProperty(targetTexture_);
    texturing->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
    quad_->AttachProperty(texturing);
    NiAlphaPropertyPtr alpha = new NiAlphaProperty;
    alpha->SetFlags(0xED);
    quad_->AttachProperty(alpha);
    NiZBufferPropertyPtr depth = new NiZBufferProperty;
    depth->SetFlags(0xF);
    quad_->AttachProperty(depth);
    NiMaterialPropertyPtr material = new NiMaterialProperty;
    material->SetEmittance(NiColor(1.0f, 1.0f, 1.0f));
    material->SetAlpha(1.0f);
    quad_->AttachProperty(material);
    NiWireframePropertyPtr wireframe = new NiWireframeProperty;
    wireframe->SetWireframe(false);
    quad_->AttachProperty(wireframe);

    // Without a placement the quad still exists with its properties, at the origin; its first
    // refresh then comes from Redraw.
    if (!centre || !normal)
        return;
    const float lengthSquared = normal->SqrLength();
    // The limits apply to the squared length, so lengths from about 0.995 to 1.005 pass; (0, 0,
    // 1.1) gives 1.21 and is refused. Written as a negated test so that a NaN is refused too.
    if (!(lengthSquared > 0.99f && lengthSquared < 1.01f))
        return;
    quad_->SetRotate(FacingRotation(*normal));
    quad_->SetTranslate(*centre);
    RefreshQuad(*quad_);
}

int32_t CUIFace::AddElement(IUIFaceElement* element) {
    if (!element)
        return 0;
    // Ids count up from 0 and are not reused after a removal, so an old id can't come to mean a
    // newer element.
    element->SetId(nextId_++);
    // The search needs a list already in order, and inserting at its result keeps it so. With keys
    // 1, 5, 5, 9 a new 5 goes just before the 9.
    const auto after = std::upper_bound(elements_.begin(), elements_.end(), element, ByOrder);
    elements_.insert(after, element);
    return 1;
}

int32_t CUIFace::AddTextElement(const char* text, const char* font, uint32_t colour, const RECT& rectangle,
                                uint32_t format, uint32_t flags, int32_t order) {
    CUIFaceTextElement* element = new CUIFaceTextElement(text, font, colour, rectangle, format, flags, order);
    if (!AddElement(element))
        return -1;
    return element->GetId();
}

void CUIFace::RemoveElement(int32_t id) {
    const auto it = std::find_if(elements_.begin(), elements_.end(),
                                 [id](const IUIFaceElement* element) { return element->GetId() == id; });
    if (it == elements_.end())
        return;
    delete *it;
    // The erase works from the position alone; the deleted element is not read again.
    elements_.erase(it);
}

void CUIFace::SortElements() { std::stable_sort(elements_.begin(), elements_.end(), ByOrder); }

void CUIFace::Redraw(gbUIRenderer* renderer) {
    if (!dirty_)
        return;
    SortElements();
    NiDX9Renderer* engine = ApplicationRenderer();
    // A released UI renderer is not drawn with; the changes then stay undrawn, as after a target
    // that could not be begun.
    if (renderer && engine && targetGroup_ &&
        engine->BeginUsingRenderTargetGroup(targetGroup_, NiDX9Renderer::CLEAR_ALL)) {
        renderer->BeginFrame();
        renderer->Reserved37();
        for (IUIFaceElement* element : elements_)
            element->Draw(*renderer);
        renderer->Reserved38();
        renderer->EndFrame();
        if (quad_)
            RefreshQuad(*quad_);
        engine->EndUsingRenderTargetGroup();
    }
    dirty_ = 0;
}

// Runs from the destructor and may also be called earlier: the pointers are then null and the list
// empty, so a second call deletes nothing.
void CUIFace::Release() {
    quad_ = nullptr;
    targetGroup_ = nullptr;
    targetTexture_ = nullptr;
    for (IUIFaceElement* element : elements_)
        delete element;
    elements_.clear();
}

}  // namespace GFX
