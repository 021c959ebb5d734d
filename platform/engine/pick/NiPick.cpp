#include "platform/engine/pick/NiPick.h"

#include "platform/engine/pick/NiTriangleBVH.h"
#include "platform/engine/scene/NiNode.h"
#include "platform/engine/scene/NiTriShape.h"
#include "platform/engine/skin/NiSkinInstance.h"

#include <algorithm>
#include <cmath>

namespace {

// Below this many triangles a tree costs more than it saves.
constexpr unsigned short TREE_MIN_TRIANGLES = 32;
// Relative difference of ray parameters below which two hits of one shape are one point.
constexpr float SAME_POINT_TOLERANCE = 1e-5f;
// Four lanes of floats and of comparison results: a node's children are tested against the ray
// four at a time, since most are rejected by their bound alone.
typedef float Float4 __attribute__((vector_size(16)));
typedef int Mask4 __attribute__((vector_size(16)));

bool IsFinite(const NiPoint3& point) {
    return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
}

// Nearest first, equal distances in the order found. A pick usually finds a handful of hits, where
// insertion sort is fastest and, unlike std::stable_sort, asks for no buffer.
template <typename Iterator>
void SortByDistance(Iterator first, Iterator last) {
    constexpr long SHORT_RUN = 16;
    if (last - first > SHORT_RUN) {
        std::stable_sort(first, last, [](const auto& a, const auto& b) { return a.GetDistance() < b.GetDistance(); });
        return;
    }
    for (Iterator next = first; next != last; ++next) {
        auto record = std::move(*next);
        Iterator hole = next;
        for (; hole != first && record.GetDistance() < (hole - 1)->GetDistance(); --hole)
            *hole = std::move(*(hole - 1));
        *hole = std::move(record);
    }
}

}  // namespace

NiPick::Results::Results(unsigned int initialSize, unsigned int growBy)
    : m_uiAllocated(initialSize), m_uiGrowBy(growBy == 0 ? 1 : growBy) {
    m_kRecords.reserve(initialSize);
}

NiPick::Record& NiPick::Results::Add() {
    if (m_kRecords.size() == m_uiAllocated) {
        m_uiAllocated += m_uiGrowBy;
        m_kRecords.reserve(m_uiAllocated);
    }
    return m_kRecords.emplace_back();
}

NiPick::NiPick(unsigned int resultsInitialSize, unsigned int resultsGrowBy)
    : m_kResults(resultsInitialSize, resultsGrowBy) {}

NiPick::~NiPick() = default;

bool NiPick::PickObjects(const NiPoint3& origin, const NiPoint3& direction, bool append) {
    if (!append)
        m_kResults.Clear();
    unsigned int before = m_kResults.GetSize();
    m_fDirectionLength = direction.Length();
    // A ray that is not a number fails every comparison, and a failed comparison reads as a hit in
    // the bound and triangle tests: a ground query at NaN would return NaN as the height.
    if (!m_spTarget || m_fDirectionLength == 0.0f || !IsFinite(origin) || !IsFinite(direction))
        return false;
    m_kOrigin = origin;
    m_kDirection = direction;
    if (MayReach(m_spTarget))
        PickObject(m_spTarget);
    if (m_eSortType == SORT) {
        SortByDistance(m_kResults.m_kRecords.begin() + before, m_kResults.m_kRecords.end());
    }
    return m_kResults.GetSize() > before;
}

bool NiPick::MayReach(const NiAVObject* object) const {
    if (m_bObserveAppCullFlag && object->GetAppCulled())
        return false;
    // An empty bound (nothing below, or never updated) cannot reject.
    const NiBound& bound = object->GetWorldBound();
    float entry;
    return bound.IsEmpty() || bound.IntersectRay(m_kOrigin, m_kDirection, entry);
}

bool NiPick::PickChildren(const NiNode* node) {
    // A child that is missing or app-culled gets an empty bound's lane and is skipped.
    static const NiBound none;
    const unsigned int count = node->GetArrayCount();
    const float a = m_kDirection.SqrLength();
    for (unsigned int first = 0; first < count; first += 4) {
        NiAVObject* children[4] = {};
        const NiBound* bounds[4] = {&none, &none, &none, &none};
        for (unsigned int k = 0; k < 4 && first + k < count; ++k) {
            NiAVObject* child = node->GetAt(first + k);
            if (!child || (m_bObserveAppCullFlag && child->GetAppCulled()))
                continue;
            children[k] = child;
            bounds[k] = &child->GetWorldBound();
        }
        const NiPoint3 &c0 = bounds[0]->GetCenter(), &c1 = bounds[1]->GetCenter(), &c2 = bounds[2]->GetCenter(),
                       &c3 = bounds[3]->GetCenter();
        const Float4 r = {bounds[0]->GetRadius(), bounds[1]->GetRadius(), bounds[2]->GetRadius(),
                          bounds[3]->GetRadius()};
        // MayReach's test for four children at once, each lane computing what NiBound::IntersectRay
        // computes, in its order: the same roundings, so the same answers.
        const Float4 ox = m_kOrigin.x - Float4{c0.x, c1.x, c2.x, c3.x};
        const Float4 oy = m_kOrigin.y - Float4{c0.y, c1.y, c2.y, c3.y};
        const Float4 oz = m_kOrigin.z - Float4{c0.z, c1.z, c2.z, c3.z};
        const Float4 c = (ox * ox + oy * oy + oz * oz) - r * r;
        const Float4 b = ox * m_kDirection.x + oy * m_kDirection.y + oz * m_kDirection.z;
        const Float4 discriminant = b * b - a * c;
        const Mask4 reach = (r <= 0.0f) | (c <= 0.0f) | (~(b >= 0.0f) & ~(discriminant < 0.0f));
        if (!(reach[0] | reach[1] | reach[2] | reach[3]))
            continue;
        for (unsigned int k = 0; k < 4; ++k) {
            if (children[k] && reach[k] && PickObject(children[k]))
                return true;
        }
    }
    return false;
}

bool NiPick::PickObject(NiAVObject* object) {
    if (NiNode* node = NiDynamicCast(NiNode, object))
        return PickChildren(node);
    NiTriBasedGeom* geometry = NiDynamicCast(NiTriBasedGeom, object);
    if (!geometry)
        return false;
    if (m_eIntersectType == BOUND_INTERSECT)
        return PickBound(geometry);
    return PickTriangles(geometry);
}

bool NiPick::PickTriangles(NiTriBasedGeom* geometry) {
    NiTriBasedGeomData* data = geometry->GetTriData();
    const NiTransform& world = geometry->GetWorldTransform();
    if (!data || world.m_fScale == 0.0f)
        return false;
    // The ray in model space; its parameter t is the same in both spaces.
    float inverseScale = 1.0f / world.m_fScale;
    NiPoint3 origin = world.m_Rotate.TransposeTimes(m_kOrigin - world.m_Translate) * inverseScale;
    NiPoint3 direction = world.m_Rotate.TransposeTimes(m_kDirection) * inverseScale;

    NiTriangleBVH::Mode mode = m_ePickType == FIND_FIRST ? NiTriangleBVH::FIRST : NiTriangleBVH::ALL;
    std::vector<NiTriangleBVH::Hit> hits;
    // A skinned geometry is tested where its bones put it, as the renderer draws it; its corners
    // move every frame, so no tree is kept for them.
    const NiPoint3* positions = data->GetVertices();
    if (geometry->GetExtraDataSize() != 0 && NiSkinInstance::GetSkinInstance(geometry)) {
        const NiPoint3* normals = nullptr;
        NiSkinInstance::GetDeformedVertices(*geometry, positions, normals);
    }
    const NiTriangleBVH* tree = nullptr;
    if (positions == data->GetVertices() && data->GetConsistency() != NiGeometryData::VOLATILE &&
        data->GetActiveTriangleCount() >= TREE_MIN_TRIANGLES)
        tree = data->GetPickTree();
    if (tree)
        tree->Raycast(origin, direction, !m_bFrontOnly, mode, hits);
    else
        NiTriangleBVH::RaycastAll(*data, positions, origin, direction, !m_bFrontOnly, mode, hits);
    // Hits of one shape in triangle order, so that the unsorted list does not depend on the tree.
    // A ray through an edge or corner shared by several triangles meets one surface point: it is
    // kept once, for the lowest triangle.
    if (mode == NiTriangleBVH::ALL) {
        std::sort(hits.begin(), hits.end(),
                  [](const NiTriangleBVH::Hit& a, const NiTriangleBVH::Hit& b) { return a.triangle < b.triangle; });
        std::vector<NiTriangleBVH::Hit> distinct;
        for (const NiTriangleBVH::Hit& hit : hits) {
            bool repeated = std::any_of(distinct.begin(), distinct.end(), [&](const NiTriangleBVH::Hit& kept) {
                return std::fabs(kept.t - hit.t) <= SAME_POINT_TOLERANCE * std::max(1.0f, std::fabs(hit.t));
            });
            if (!repeated)
                distinct.push_back(hit);
        }
        hits.swap(distinct);
    }
    for (const NiTriangleBVH::Hit& hit : hits) {
        Record& record = m_kResults.Add();
        record.m_spObject = geometry;
        record.m_fDistance = hit.t * m_fDirectionLength;
        record.m_usTriangle = hit.triangle;
        if (m_eCoordinateType == WORLD_COORDINATES) {
            record.m_kIntersect = m_kOrigin + m_kDirection * hit.t;
            record.m_kNormal = world.m_Rotate * hit.normal;
        } else {
            record.m_kIntersect = origin + direction * hit.t;
            record.m_kNormal = hit.normal;
        }
    }
    return !hits.empty() && m_ePickType == FIND_FIRST;
}

bool NiPick::PickBound(NiAVObject* object) {
    const NiBound& bound = object->GetWorldBound();
    float t;
    if (bound.IsEmpty() || !bound.IntersectRay(m_kOrigin, m_kDirection, t))
        return false;
    Record& record = m_kResults.Add();
    record.m_spObject = object;
    record.m_fDistance = t * m_fDirectionLength;
    NiPoint3 point = m_kOrigin + m_kDirection * t;
    NiPoint3 normal = (point - bound.GetCenter()).UnitVector();
    if (m_eCoordinateType == WORLD_COORDINATES) {
        record.m_kIntersect = point;
        record.m_kNormal = normal;
    } else {
        const NiTransform& world = object->GetWorldTransform();
        float inverseScale = world.m_fScale == 0.0f ? 0.0f : 1.0f / world.m_fScale;
        record.m_kIntersect = world.m_Rotate.TransposeTimes(point - world.m_Translate) * inverseScale;
        record.m_kNormal = world.m_Rotate.TransposeTimes(normal);
    }
    return m_ePickType == FIND_FIRST;
}
