/*
 * Splits each visible array into opaque geometry, drawn on the spot, and blending geometry, kept
 * in the inherited queue until Sort orders it. Sort reads that queue and fills two parallel
 * arrays, m_ppkItems and m_pfDepths, where one index means one geometry. Registration therefore
 * has to come before Sort, and the camera must be set by then for the depths to mean anything.
 */
#include "render/KivAlphaAccumulator.h"

#include "platform/engine/renderer/NiDX9Renderer.h"
#include "platform/engine/scene/NiAlphaProperty.h"
#include "platform/engine/scene/NiCamera.h"
#include "platform/engine/scene/NiGeometry.h"
#include "platform/engine/scene/NiPropertyState.h"
#include "platform/engine/scene/NiVisibleArray.h"

NiImplementRTTI(KivAlphaAccumulator, NiBackToFrontAccumulator);
NiImplementCreateClone(KivAlphaAccumulator);

void KivAlphaAccumulator::CopyMembers(KivAlphaAccumulator* dest, NiCloningProcess& cloning) {
    // The base copies its own members; the two flags belong to this class and are copied here.
    NiBackToFrontAccumulator::CopyMembers(dest, cloning);
    dest->observeNoSortHint_ = observeNoSortHint_;
    dest->sortByClosestPoint_ = sortByClosestPoint_;
}

bool KivAlphaAccumulator::LoadBinary(NiStream& stream) { return NiBackToFrontAccumulator::LoadBinary(stream); }

bool KivAlphaAccumulator::LinkObject(NiStream& stream) { return NiBackToFrontAccumulator::LinkObject(stream); }

bool KivAlphaAccumulator::RegisterStreamables(NiStream& stream) {
    return NiBackToFrontAccumulator::RegisterStreamables(stream);
}

bool KivAlphaAccumulator::SaveBinary(NiStream& stream) { return NiBackToFrontAccumulator::SaveBinary(stream); }

bool KivAlphaAccumulator::IsEqual(NiObject* other) { return NiBackToFrontAccumulator::IsEqual(other); }

void KivAlphaAccumulator::RegisterObjectArray(NiVisibleArray& array) { RegisterObjects(array); }

void KivAlphaAccumulator::RegisterObjects(NiVisibleArray& array) {
    NiDX9Renderer* renderer = GetRenderer();
    const unsigned int count = array.GetCount();
    for (unsigned int i = 0; i < count; ++i) {
        NiGeometry* geometry = array.GetAt(i);
        // A geometry registered before its properties were propagated has none to read.
        const NiPropertyState* state = geometry->GetPropertyState();
        const NiAlphaProperty* alpha = state ? state->GetAlpha() : nullptr;
        // Without a renderer an opaque geometry is skipped, not queued, so the queue holds
        // blending geometry only.
        if (alpha && (alpha->GetFlags() & NiAlphaProperty::BLEND_MASK) != 0)
            m_kQueue.push_back(geometry);
        else if (renderer)
            renderer->RenderImmediate(geometry);
    }
}

void KivAlphaAccumulator::Sort() {
    const auto count = static_cast<unsigned int>(m_kQueue.size());
    if (count == 0)
        return;
    // Arrays that cannot grow leave the queue to be drawn in its own order.
    if (!ReserveItems(count))
        return;
    // Without a camera there is no viewing direction: every depth is 0 and the queue's order stands.
    const NiPoint3 d = m_pkCamera ? m_pkCamera->GetWorldRotate().GetCol(0) : NiPoint3(0.0f, 0.0f, 0.0f);
    for (unsigned int i = 0; i < count; ++i) {
        NiGeometry* geometry = m_kQueue[i];
        const NiBound& bound = geometry->GetWorldBound();
        const NiPoint3& c = bound.GetCenter();
        m_ppkItems[i] = geometry;
        // The camera's position is not subtracted: it would shift every depth by the same amount
        // and leave the order unchanged. With d = (1, 0, 0), a centre at (10, 3, 0) has depth 10,
        // and a radius of 4 makes its closest-point depth 6.
        float depth = c.y * d.y + c.x * d.x + c.z * d.z;
        if (sortByClosestPoint_)
            depth -= bound.GetRadius();
        m_pfDepths[i] = depth;
    }
    // Both bounds are inclusive, so three items sort as 0 to 2.
    if (m_pkCamera)
        SortObjectsByDepth(0, static_cast<int>(count) - 1);
}
