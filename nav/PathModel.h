#pragma once
// A world's navigation model: it keeps the level's terrain for picking and the navigation view,
// builds the navigation mesh from the terrain's triangles, files it in a spatial database and links
// it, and answers ground heights, terrain picks, snapping, reachability and paths of at most 32
// points. Positions are world units, z up. A model without terrain finds nothing.

#include <memory>
#include <vector>

#include "app/core/SharedRecords.h"
#include "nav/NavMesh.h"
#include "nav/PathQueries.h"
#include "nav/WorldDB.h"
#include "platform/engine/core/NiObject.h"
#include "platform/engine/pick/NiPick.h"
#include "platform/engine/scene/NiAVObject.h"
#include "platform/engine/scene/NiNode.h"

class NiCamera;
class NiCullingProcess;
class Path;

class PathModel : public NiObject {
    NiDeclareRTTI;

public:
    PathModel();
    ~PathModel() override;

    // Takes the terrain (a reference), marks it wireframe and white, and builds, files and links
    // the navigation mesh from its triangles. A null terrain changes nothing.
    void SetTerrain(NiAVObject* terrain);
    NavMesh* GetNavMesh() const { return mesh_.get(); }
    NiAVObject* GetTerrain() const { return terrain_; }

    // The navigation view: the terrain, which shows as a white wireframe, culled for the camera and
    // drawn by the renderer. Nothing without terrain or renderer.
    void Draw(NiCamera* camera, NiCullingProcess& culler);

    // The terrain height under (x, y), picked down from 2000.0; 0.0 where nothing is hit.
    float GetHeight(float x, float y);
    // The nearest terrain point along the ray; false (hit untouched) when nothing is hit.
    bool PickRay(const ::PickRay& ray, NiPoint3& hit);

    bool SnapToMesh(WayPoint& w, const NiPoint3& p) { return queries_.SnapToMesh(w, p); }
    bool SearchInRect(const WayPoint& start, const WayPoint& end, float minX, float maxX, float minY, float maxY,
                      float width) {
        return queries_.SearchInRect(start, end, minX, maxX, minY, maxY, width);
    }
    bool IsReachableInRect(const NiPoint3& a, const NiPoint3& b, float minX, float maxX, float minY, float maxY) {
        return queries_.IsReachableInRect(a, b, minX, maxX, minY, maxY);
    }
    bool FindWayPoints(const WayPoint& start, const WayPoint& end, std::vector<WayPoint>& ways, float width) {
        return queries_.FindWayPoints(start, end, ways, width);
    }
    bool FindPath(const NiPoint3& start, const NiPoint3& end, Path& path) {
        return queries_.FindPath(start, end, path);
    }
    bool FindPathVia(const NiPoint3& start, const NiPoint3& via, const NiPoint3& end, Path& path) {
        return queries_.FindPathVia(start, via, end, path);
    }
    bool FindPathPoints(const NiPoint3& start, const NiPoint3& end, PathPointList& list) {
        return queries_.FindPathPoints(start, end, list);
    }

private:
    // Adds the cells of every triangle shape met in a depth-first walk, skipping app-culled
    // children; each shape empties the mesh first, so the last shape's triangles remain.
    static void BuildCells(NiAVObject* object, NavMesh& mesh);
    // The engine's update at time 0 with controllers, then bounds, properties and effects.
    static void UpdateAtStart(NiAVObject* object);
    bool Pick(const NiPoint3& origin, const NiPoint3& direction, NiPoint3& hit);

    NiAVObjectPtr terrain_;
    NiNodePtr display_;
    NiPick picker_;
    std::unique_ptr<NavMesh> mesh_;
    std::unique_ptr<GFX::WorldDB> database_;
    PathQueries queries_;
};

NiSmartPointer(PathModel);
