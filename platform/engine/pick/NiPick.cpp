#include "platform/engine/pick/NiPick.h"

#include "platform/engine/pick/NiTriangleBVH.h"
#include "platform/engine/scene/NiNode.h"
#include "platform/engine/scene/NiTriShape.h"

#include <algorithm>
#include <cmath>

namespace {

// Below this many triangles a tree costs more than it saves.
constexpr unsigned short TREE_MIN_TRIANGLES = 32;
// Relative difference of ray parameters below which two hits of one shape are one point.
constexpr float SAME_POINT_TOLERANCE = 1e-5f;

bool IsFinite(const NiPoint3& point) {
    return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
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
    PickObject(m_spTarget);
    if (m_eSortType == SORT) {
        std::stable_sort(m_kResults.m_kRecords.begin() + before, m_kResults.m_kRecords.end(),
                         [](const Record& a, const Record& b) { return a.m_fDistance < b.m_fDistance; });
    }
    return m_kResults.GetSize() > before;
}

bool NiPick::PickObject(NiAVObject* object) {
    if (m_bObserveAppCullFlag && object->GetAppCulled())
        return false;
    // An empty bound (nothing below, or never updated) cannot reject.
    const NiBound& bound = object->GetWorldBound();
    float entry;
    if (!bound.IsEmpty() && !bound.IntersectRay(m_kOrigin, m_kDirection, entry))
        return false;
    if (NiNode* node = NiDynamicCast(NiNode, object)) {
        for (unsigned int slot = 0; slot < node->GetArrayCount(); ++slot) {
            NiAVObject* child = node->GetAt(slot);
            if (child && PickObject(child))
                return true;
        }
        return false;
    }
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
    const NiTriangleBVH* tree = nullptr;
    if (data->GetConsistency() != NiGeometryData::VOLATILE && data->GetActiveTriangleCount() >= TREE_MIN_TRIANGLES)
        tree = data->GetPickTree();
    if (tree)
        tree->Raycast(origin, direction, !m_bFrontOnly, mode, hits);
    else
        NiTriangleBVH::RaycastAll(*data, origin, direction, !m_bFrontOnly, mode, hits);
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
