#pragma once
// Ray picks against a scene. Settings are per picker; the defaults collect every hit, sort them
// nearest first, test triangles, report world coordinates, accept front faces only and do not skip
// app-culled objects. The traversal is deterministic: children in slot order, depth first; an
// object whose world bound the ray misses is skipped with its subtree before any triangle test,
// and triangle geometry is searched through its data's cached tree; skinned geometry is tested at
// its deformed positions, where its bones put it now. Picks use the world data of the last update.
// Lines are never hit.

#include "platform/engine/math/NiPoint3.h"
#include "platform/engine/scene/NiAVObject.h"

#include <vector>

class NiNode;
class NiTriBasedGeom;

class NiPick {
public:
    enum PickType { FIND_ALL = 0, FIND_FIRST = 1 };
    enum SortType { SORT = 0, NO_SORT = 1 };
    enum IntersectType { BOUND_INTERSECT = 0, TRIANGLE_INTERSECT = 1 };
    enum CoordinateType { MODEL_COORDINATES = 0, WORLD_COORDINATES = 1 };

    // One hit. The object is held by the record.
    class Record {
    public:
        NiAVObject* GetAVObject() const { return m_spObject; }
        // Where the ray met the object, and the unit normal of the face (or bound) it met, in the
        // picker's coordinates.
        const NiPoint3& GetIntersection() const { return m_kIntersect; }
        const NiPoint3& GetNormal() const { return m_kNormal; }
        // Distance from the ray's origin, in world units.
        float GetDistance() const { return m_fDistance; }
        // The triangle's index in its data; 0 for bound hits.
        unsigned short GetTriangleIndex() const { return m_usTriangle; }

    private:
        friend class NiPick;
        NiAVObjectPtr m_spObject;
        NiPoint3 m_kIntersect;
        NiPoint3 m_kNormal;
        float m_fDistance = 0.0f;
        unsigned short m_usTriangle = 0;
    };

    // The hits of the last pick. Its storage starts at the initial size and grows by the step.
    class Results {
    public:
        Results(unsigned int initialSize, unsigned int growBy);
        unsigned int GetSize() const { return static_cast<unsigned int>(m_kRecords.size()); }
        // Null past the size.
        Record* GetAt(unsigned int index) { return index < m_kRecords.size() ? &m_kRecords[index] : nullptr; }
        const Record* GetAt(unsigned int index) const {
            return index < m_kRecords.size() ? &m_kRecords[index] : nullptr;
        }
        Record* operator[](unsigned int index) { return GetAt(index); }
        unsigned int GetAllocatedSize() const { return m_uiAllocated; }
        unsigned int GetGrowBy() const { return m_uiGrowBy; }

    private:
        friend class NiPick;
        Record& Add();
        void Clear() { m_kRecords.clear(); }

        std::vector<Record> m_kRecords;
        unsigned int m_uiAllocated;
        unsigned int m_uiGrowBy;
    };

    explicit NiPick(unsigned int resultsInitialSize = 0, unsigned int resultsGrowBy = 8);
    ~NiPick();
    NiPick(const NiPick&) = delete;
    NiPick& operator=(const NiPick&) = delete;

    void SetPickType(PickType type) { m_ePickType = type; }
    PickType GetPickType() const { return m_ePickType; }
    void SetSortType(SortType type) { m_eSortType = type; }
    SortType GetSortType() const { return m_eSortType; }
    void SetIntersectType(IntersectType type) { m_eIntersectType = type; }
    IntersectType GetIntersectType() const { return m_eIntersectType; }
    void SetCoordinateType(CoordinateType type) { m_eCoordinateType = type; }
    CoordinateType GetCoordinateType() const { return m_eCoordinateType; }
    // Front faces only (the default), or both.
    void SetFrontOnly(bool frontOnly) { m_bFrontOnly = frontOnly; }
    bool GetFrontOnly() const { return m_bFrontOnly; }
    // Whether app-culled objects and their subtrees are skipped (not by default).
    void SetObserveAppCullFlag(bool observe) { m_bObserveAppCullFlag = observe; }
    bool GetObserveAppCullFlag() const { return m_bObserveAppCullFlag; }

    // Holds a reference on the target and releases the previous one.
    void SetTarget(NiAVObject* target) { m_spTarget = target; }
    NiAVObject* GetTarget() const { return m_spTarget; }

    // Picks along the ray (the direction used as given, not normalised). The results are replaced,
    // or added to with append. True when the pick hit something; a ray of zero length, or with a
    // coordinate that is not finite, hits nothing.
    bool PickObjects(const NiPoint3& origin, const NiPoint3& direction, bool append = false);
    const Results& GetResults() const { return m_kResults; }
    Results& GetResults() { return m_kResults; }
    // Drops the results and their references.
    void ClearResultsArray() { m_kResults.Clear(); }

private:
    // Whether the ray may meet the object or its subtree (app culling, world bound).
    bool MayReach(const NiAVObject* object) const;
    // Searches an object the ray may reach; true when the search should stop (first hit found).
    bool PickObject(NiAVObject* object);
    // Searches the children the ray may reach, in slot order.
    bool PickChildren(const NiNode* node);
    bool PickTriangles(NiTriBasedGeom* geometry);
    bool PickBound(NiAVObject* object);

    NiAVObjectPtr m_spTarget;
    Results m_kResults;
    PickType m_ePickType = FIND_ALL;
    SortType m_eSortType = SORT;
    IntersectType m_eIntersectType = TRIANGLE_INTERSECT;
    CoordinateType m_eCoordinateType = WORLD_COORDINATES;
    bool m_bFrontOnly = true;
    bool m_bObserveAppCullFlag = false;

    // The current ray.
    NiPoint3 m_kOrigin;
    NiPoint3 m_kDirection;
    float m_fDirectionLength = 0.0f;
};
