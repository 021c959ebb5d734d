#include "actors/GfxTrailEffect.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "actors/EffectDesc.h"
#include "platform/engine/core/NiMemory.h"
#include "platform/engine/math/NiColor.h"
#include "platform/engine/scene/NiAlphaProperty.h"
#include "platform/engine/scene/NiMaterialProperty.h"
#include "platform/engine/scene/NiNode.h"
#include "platform/engine/scene/NiStencilProperty.h"
#include "platform/engine/scene/NiTexturingProperty.h"
#include "platform/engine/scene/NiVertexColorProperty.h"
#include "platform/engine/scene/NiZBufferProperty.h"

namespace {

constexpr unsigned short kVertices = GfxTrailEffect::kRingSlots;
constexpr unsigned short kIndices = 120;
// The last quad's corners lie past the vertices: only 19 quads are drawn.
constexpr unsigned short kTriangles = 38;
constexpr float kFadePerPair = 0.05f;
// Per vertex, the fade of its pair along the ribbon.
constexpr std::array<float, kVertices> kFades = [] {
    std::array<float, kVertices> fades{};
    for (unsigned short k = 0; k < kVertices; ++k)
        fades[k] = 1.0f - kFadePerPair * float(k / 2);
    return fades;
}();
// From the top sample to the tail of the first pair, in the top node's frame.
const NiPoint3 kFirstTail(0.0f, -70.0f, 0.0f);

template <class Property>
void AttachWithFlags(NiAVObject& object, unsigned short flags) {
    Property* property = new Property;
    if (property) {
        property->SetFlags(flags);
        object.AttachProperty(property);
    }
}

}  // namespace

GfxTrailEffect::GfxTrailEffect(const EffectDesc* desc) {
    if (desc) {
        topNode_ = desc->firstNode;
        tailNode_ = desc->secondNode;
        textureName_ = desc->textureName;
    }
}

GfxTrailEffect::~GfxTrailEffect() = default;

bool GfxTrailEffect::CreateGeometry() {
    if (!topNode_ || !tailNode_ || shape_)
        return false;
    minimumSpeed_ = 25.0f;
    maximumSpeed_ = 800.0f;

    NiPoint3* vertices = NiAlloc<NiPoint3>(kVertices);
    NiPoint3* normals = NiAlloc<NiPoint3>(kVertices);
    NiPoint2* coordinates = NiAlloc<NiPoint2>(kVertices);
    NiColorA* colors = NiAlloc<NiColorA>(kVertices);
    unsigned short* indices = NiAlloc<unsigned short>(kIndices);
    const auto freeArrays = [&] {
        NiFree(vertices);
        NiFree(normals);
        NiFree(coordinates);
        NiFree(colors);
        NiFree(indices);
    };
    if (!vertices || !normals || !coordinates || !colors || !indices) {
        freeArrays();
        return false;
    }

    const NiPoint3 top = topNode_->GetWorldTranslate();
    for (int k = 0; k < kRingSlots; ++k) {
        const int pair = k / 2;
        vertices[k] = top;
        normals[k] = NiPoint3(1.0f, 0.0f, 0.0f);
        texCoords_[k] = NiPoint2(kFadePerPair * pair, float(k % 2));
        coordinates[k] = texCoords_[k];
        colors[k] = NiColorA(1.0f, 1.0f, 1.0f, kFades[size_t(k)]);
        speedFactors_[k] = 0.0f;
    }
    for (unsigned short j = 0; j < kMaxPairs; ++j) {
        const unsigned short corner = 2 * j;
        const unsigned short quad[6] = {corner,
                                        static_cast<unsigned short>(corner + 1),
                                        static_cast<unsigned short>(corner + 2),
                                        static_cast<unsigned short>(corner + 1),
                                        static_cast<unsigned short>(corner + 3),
                                        static_cast<unsigned short>(corner + 2)};
        for (int i = 0; i < 6; ++i)
            indices[6 * j + i] = quad[i];
    }

    head_ = 0;
    pairCount_ = 1;
    ring_[0] = top;
    ring_[1] = top + topNode_->GetWorldRotate() * kFirstTail;
    previousTop_ = top;

    const NiTriShapeDynamicDataPtr data = new NiTriShapeDynamicData(kVertices, vertices, normals, colors, coordinates,
                                                                    1, kTriangles, indices, kVertices, kTriangles);
    if (!data) {
        freeArrays();
        return false;
    }
    data->SetBound(NiBound(NiPoint3(0.0f, 0.0f, 0.0f), 10000.0f));
    NiTriShapePtr shape = new NiTriShape(data);
    if (!shape)
        return false;

    geometryGroup_ = NiGeometryGroupManager::CreateGroup(NiGeometryGroupManager::DYNAMIC);
    NiGeometryGroupManager::AddObjectToGroup(geometryGroup_, data);

    shape_ = shape;
    shape_->SetName("The Swoosh");
    SetupProperties();
    shape_->AttachProperty(new NiTexturingProperty(textureName_.c_str()));

    lastTime_ = 0.0f;
    Update(0.0f);
    shape_->Update(0.0f);
    shape_->UpdateEffects();
    shape_->UpdateProperties();
    return true;
}

void GfxTrailEffect::SetupProperties() {
    NiMaterialProperty* material = new NiMaterialProperty;
    if (material) {
        material->SetAlpha(1.0f);
        shape_->AttachProperty(material);
    }
    // Colours as the emissive source under emissive-only lighting.
    AttachWithFlags<NiVertexColorProperty>(*shape_, 0x10);
    // Blending on: source alpha over inverse source alpha.
    AttachWithFlags<NiAlphaProperty>(*shape_, 0xED);
    // Both faces drawn, stencil test off.
    AttachWithFlags<NiStencilProperty>(*shape_, 0x4D80);
    // Depth tested less-or-equal, not written.
    AttachWithFlags<NiZBufferProperty>(*shape_, 0xD);
}

void GfxTrailEffect::Update(float time) {
    if (!active_ || !shape_)
        return;

    // The new pair: appended while the ring fills, then written two slots before the head.
    int32_t slot;
    if (pairCount_ == kMaxPairs) {
        head_ -= 2;
        if (head_ < 0)
            head_ += kRingSlots;
        slot = head_;
    } else {
        slot = head_ + 2 * static_cast<int32_t>(pairCount_);
        ++pairCount_;
    }
    const NiPoint3 top = topNode_->GetWorldTranslate();
    ring_[slot] = top;
    ring_[slot + 1] = tailNode_->GetWorldTranslate();

    const float distance = (top - previousTop_).Length();
    const float elapsed = time - lastTime_;
    const float speed = elapsed < 0.001f ? 0.0f : distance / elapsed;
    float factor;
    if (speed < minimumSpeed_)
        factor = 0.0f;
    else if (speed > maximumSpeed_)
        factor = 1.0f;
    else
        factor = (speed - minimumSpeed_) / (maximumSpeed_ - minimumSpeed_);
    speedFactors_[slot] = factor;
    speedFactors_[slot + 1] = factor;
    lastTime_ = time;
    previousTop_ = top;

    NiTriShapeDynamicData* data = static_cast<NiTriShapeDynamicData*>(shape_->GetModelData());
    NiPoint3* vertices = data->GetVertices();
    NiColorA* colors = data->GetColors();
    const int32_t count = 2 * static_cast<int32_t>(pairCount_);
    // Vertex i shows ring slot head + i up to the ring's end, then the slots from 0 again, except
    // that the pair just past the end shows slots 38 and 39 (the newest pair again) in place of
    // slots 0 and 1. Its colour is the speed factor of slot (head + i) mod 40, faded by its pair.
    const int32_t inside = std::min(count, kRingSlots - head_);
    std::copy_n(ring_ + head_, inside, vertices);
    if (inside < count) {
        std::copy_n(ring_ + kRingSlots - 2, 2, vertices + inside);
        std::copy_n(ring_ + 2, count - inside - 2, vertices + inside + 2);
    }
    // Both runs start on a pair. The two vertices of a pair show the two slots of one sample, which
    // carry its one speed factor, and fade alike: one colour serves both.
    const auto shade = [&](int32_t first, int32_t n, const float* factors) {
        for (int32_t k = 0; k < n; k += 2) {
            const float g = factors[k];
            const NiColorA colour(g, g, g, g * kFades[size_t(first + k)]);
            colors[first + k] = colour;
            colors[first + k + 1] = colour;
        }
    };
    shade(0, inside, speedFactors_ + head_);
    shade(inside, count - inside, speedFactors_);
    std::copy_n(texCoords_, count, data->GetTextures());
    data->SetActiveTriangleCount(static_cast<unsigned short>(count - 2));
    data->SetActiveVertexCount(static_cast<unsigned short>(count));
    data->MarkAsChanged(NiGeometryData::VERTEX_MASK | NiGeometryData::COLOR_MASK | NiGeometryData::TEXTURE_MASK);

    // The ring holds world positions: undoing the attached node's world transform draws them there.
    if (attachedNode_) {
        const NiTransform inverse = attachedNode_->GetWorldTransform().Inverse();
        shape_->SetRotate(inverse.m_Rotate);
        shape_->SetTranslate(inverse.m_Translate);
        shape_->SetScale(std::fabs(inverse.m_fScale));
    }
    data->ComputeBound();
    shape_->Update(0.0f);
}

void GfxTrailEffect::AttachTo(NiNode* node) {
    if (!node || !shape_)
        return;
    node->AttachChild(shape_);
    attachedNode_ = node;
}

void GfxTrailEffect::Start() {
    if (active_)
        return;
    pairCount_ = 1;
    head_ = 0;
    active_ = 1;
}

void GfxTrailEffect::Stop() { active_ = 0; }

bool GfxTrailEffect::IsActive() const { return active_ != 0; }
