/*
 * Splits a scene's geometry in two: whatever does not blend is drawn during registration, while
 * blending geometry waits in a queue that the finish step sorts and draws. Sort copies the queue
 * into two parallel arrays, items and depths, which SortObjectsByDepth reorders together. The
 * queue holds bare pointers, so queued geometry must stay alive until the finish. The base class's
 * finish has to run last, because it drops the camera that the sort reads.
 */
#include "platform/engine/renderer/NiBackToFrontAccumulator.h"

#include "platform/engine/renderer/NiDX9Renderer.h"
#include "platform/engine/scene/NiAlphaProperty.h"
#include "platform/engine/scene/NiCamera.h"
#include "platform/engine/scene/NiGeometry.h"
#include "platform/engine/scene/NiPropertyState.h"
#include "platform/engine/scene/NiVisibleArray.h"

#include <utility>

NiImplementRTTI(NiBackToFrontAccumulator, NiAccumulator);

NiBackToFrontAccumulator::NiBackToFrontAccumulator() = default;

NiBackToFrontAccumulator::~NiBackToFrontAccumulator() {
    NiFree(m_ppkItems);
    NiFree(m_pfDepths);
}

void NiBackToFrontAccumulator::RegisterObjectArray(NiVisibleArray& array) {
    NiDX9Renderer* renderer = GetRenderer();
    const unsigned int count = array.GetCount();
    for (unsigned int i = 0; i < count; ++i) {
        NiGeometry* geometry = array.GetAt(i);
        const NiPropertyState* state = geometry->GetPropertyState();
        // Geometry without a property state or without an alpha property counts as opaque.
        const NiAlphaProperty* alpha = state ? state->GetAlpha() : nullptr;
        if (alpha && alpha->GetAlphaBlending())
            m_kQueue.push_back(geometry);
        else if (renderer)
            renderer->RenderImmediate(geometry);
    }
}

void NiBackToFrontAccumulator::FinishAccumulating() {
    Sort();
    NiDX9Renderer* renderer = GetRenderer();
    const auto count = static_cast<unsigned int>(m_kQueue.size());
    // This test tells whether Sort got its memory: after a failed reservation the capacity is
    // still below the count.
    if (renderer && count <= m_uiMaxItems) {
        // The test comes before the decrement, so the unsigned index cannot wrap: a count of 3
        // visits 2, 1, 0 and stops.
        for (unsigned int i = count; i-- > 0;)
            renderer->RenderImmediate(m_ppkItems[i]);
    } else if (renderer) {
        for (NiGeometry* geometry : m_kQueue)
            renderer->RenderImmediate(geometry);
    }
    m_kQueue.clear();
    NiAccumulator::FinishAccumulating();
}

void NiBackToFrontAccumulator::Sort() {
    const auto count = static_cast<unsigned int>(m_kQueue.size());
    if (count == 0 || !ReserveItems(count))
        return;
    // Without a camera every depth is 0 and the queue's order stands unsorted.
    const NiPoint3 direction = m_pkCamera ? m_pkCamera->GetWorldDirection() : NiPoint3(0.0f, 0.0f, 0.0f);
    for (unsigned int i = 0; i < count; ++i) {
        NiGeometry* geometry = m_kQueue[i];
        const NiPoint3& center = geometry->GetWorldBound().GetCenter();
        m_ppkItems[i] = geometry;
        // The camera's position is left out because it would shift every depth equally. With
        // direction (1, 0, 0), centres at x 5 and 9 get depths 5 and 9, and the one at 9 is drawn
        // first.
        m_pfDepths[i] = center.x * direction.x + center.y * direction.y + center.z * direction.z;
    }
    if (m_pkCamera)
        SortObjectsByDepth(0, static_cast<int>(count) - 1);
}

void NiBackToFrontAccumulator::SortObjectsByDepth(int left, int right) {
    // Short ranges are left to the insertion sort below, which is quicker on them than partitioning.
    constexpr int kShortRange = 16;
    // The difference is one less than the number of elements, so 17 elements go to the insertion
    // sort and 18 are still partitioned.
    while (right - left > kShortRange) {
        // The median of the first, middle and last depths: sorted or reversed input stays n log n.
        const int middle = left + (right - left) / 2;
        const float a = m_pfDepths[left], b = m_pfDepths[middle], c = m_pfDepths[right];
        // Depths 3, 9 and 5 give a < b, not b < c, then a < c, so the pivot is c, 5.
        const float pivot = a < b ? (b < c ? b : (a < c ? c : a)) : (a < c ? a : (b < c ? c : b));
        int i = left;
        int j = right;
        while (i <= j) {
            while (m_pfDepths[i] < pivot)
                ++i;
            while (m_pfDepths[j] > pivot)
                --j;
            // Equality is let through so that a lone middle element swaps with itself and both
            // indices move past each other; otherwise the loop would not end.
            if (i <= j) {
                std::swap(m_pfDepths[i], m_pfDepths[j]);
                std::swap(m_ppkItems[i], m_ppkItems[j]);
                ++i;
                --j;
            }
        }
        // Recurse into the smaller side and loop over the larger, so the depth stays logarithmic.
        if (j - left < right - i) {
            SortObjectsByDepth(left, j);
            left = i;
        } else {
            SortObjectsByDepth(i, right);
            right = j;
        }
    }
    // Equal depths keep their order here, but the partitioning above may already have exchanged
    // them, so the sort as a whole is not stable.
    for (int i = left + 1; i <= right; ++i) {
        const float depth = m_pfDepths[i];
        NiGeometry* item = m_ppkItems[i];
        int j = i - 1;
        for (; j >= left && m_pfDepths[j] > depth; --j) {
            m_pfDepths[j + 1] = m_pfDepths[j];
            m_ppkItems[j + 1] = m_ppkItems[j];
        }
        m_pfDepths[j + 1] = depth;
        m_ppkItems[j + 1] = item;
    }
}

bool NiBackToFrontAccumulator::ReserveItems(unsigned int count) {
    if (count <= m_uiMaxItems)
        return true;
    NiGeometry** items = NiAlloc<NiGeometry*>(count);
    float* depths = NiAlloc<float>(count);
    if (!items || !depths) {
        NiFree(items);
        NiFree(depths);
        return false;
    }
    // The old contents are not carried over, since Sort refills both arrays from the queue
    // straight after reserving.
    NiFree(m_ppkItems);
    NiFree(m_pfDepths);
    m_ppkItems = items;
    m_pfDepths = depths;
    m_uiMaxItems = count;
    return true;
}

// The queue and the arrays are not copied: two sorters sharing the blocks would both free them.
void NiBackToFrontAccumulator::CopyMembers(NiBackToFrontAccumulator* dest, NiCloningProcess& cloning) {
    NiAccumulator::CopyMembers(dest, cloning);
}
