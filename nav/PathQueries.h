#pragma once
// The path model's questions over a navigation mesh: snapping points onto it, reachability inside a
// rectangle and paths of at most 32 points. Positions are world units, z up. Without a mesh, or on
// an empty one, nothing snaps.

#include <vector>

#include "app/core/SharedRecords.h"
#include "platform/engine/math/NiPoint3.h"

class NavMesh;
class Path;

class PathQueries {
public:
    // Every path query passes this width; it has no effect.
    static constexpr float kPathWidth = 40.0f;

    explicit PathQueries(NavMesh* mesh = nullptr) : mesh_(mesh) {}

    void SetMesh(NavMesh* mesh) { mesh_ = mesh; }
    NavMesh* GetMesh() const { return mesh_; }

    // The point on the cell below p (projected onto its plane), or else the centroid of the nearest
    // cell; false (w untouched) when there is none.
    bool SnapToMesh(WayPoint& w, const NiPoint3& p);
    // The rectangle-limited search between two snapped points; false for cells off the mesh.
    bool SearchInRect(const WayPoint& start, const WayPoint& end, float minX, float maxX, float minY, float maxY,
                      float width);
    // Whether b can be reached from a inside the rectangle; false for one point, or a point that
    // does not snap.
    bool IsReachableInRect(const NiPoint3& a, const NiPoint3& b, float minX, float maxX, float minY, float maxY);
    // The pruned way points from start to end; true with an empty list when there is no route,
    // false only without cells or with a start off the mesh.
    bool FindWayPoints(const WayPoint& start, const WayPoint& end, std::vector<WayPoint>& ways, float width);
    // Fills path [at most 32 points]; true with no points when a point does not snap or no route
    // exists, false (path empty) beyond 32 points.
    bool FindPath(const NiPoint3& start, const NiPoint3& end, Path& path);
    // The same through via; both legs join at it.
    bool FindPathVia(const NiPoint3& start, const NiPoint3& via, const NiPoint3& end, Path& path);
    // Fills the client's buffer [room for 32 points]; false leaves it untouched.
    bool FindPathPoints(const NiPoint3& start, const NiPoint3& end, PathPointList& list);

private:
    bool HasCells() const;
    // Way points between two points when both snap; false only when FindWayPoints fails.
    bool WayPointsBetween(const NiPoint3& start, const NiPoint3& end, std::vector<WayPoint>& ways);

    NavMesh* mesh_;
    std::vector<WayPoint> ways_;
    std::vector<WayPoint> secondLeg_;
};
