#pragma once
// Plain records that pass between the client and the library. Positions are world units, z up.

#include <cstdint>

// One point of a path: the segment length runs from this point to the next one (the last point's
// length is not a segment).
struct PathPoint {
    float x;
    float y;
    float z;
    int32_t cell;  // navigation cell id
    float length;
};

// The client's buffer for a found path: count points, [at most 32].
struct PathPointList {
    static constexpr uint32_t kMaxPoints = 32;
    uint32_t count;
    PathPoint points[kMaxPoints];
};

// A position together with the navigation cell holding it (negative: not on the mesh).
struct WayPoint {
    float x;
    float y;
    float z;
    int32_t cell;
};

// A camera's projection: width / height, vertical field of view in degrees, near and far planes.
struct ProjectionParams {
    float aspect;
    float fov;
    float nearPlane;
    float farPlane;
};

// A world-space ray: origin, then direction.
struct PickRay {
    float originX;
    float originY;
    float originZ;
    float dirX;
    float dirY;
    float dirZ;
};

// The tag type word of an actor.
enum TagPointType : int32_t {
    TAG_NONE = -1,
    TAG_NPC_GENERATION = 0,
    TAG_MAP_CHANGE = 1,
    TAG_PET_ENTER = 2,
    TAG_ITEM_GENERATION = 3,
};

static_assert(sizeof(PathPoint) == 20 && sizeof(PathPointList) == 4 + 20 * 32);
static_assert(sizeof(WayPoint) == 16 && sizeof(ProjectionParams) == 16 && sizeof(PickRay) == 24);
