#pragma once
// Detour's mesh over a height-field terrain, one polygon per triangle, in square tiles: the peer of
// the navigation benchmarks. Detour works y-up: world (x, y, z) is Detour (x, z, y).

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <vector>

#include "tests/nav/MeshFixtures.h"

namespace navbench {

struct Detour {
    ~Detour();
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
};

void ToDetour(const NiPoint3& p, float* out);

// The mesh over the field's triangles (those Triangles() gives), in tiles of tileQuads x tileQuads
// quads [a tile indexes at most 65535 vertices and polygons, and spans at most 65535 units]; null
// when Detour refuses it. The query is not made.
std::unique_ptr<Detour> BuildDetourMesh(const navtest::HeightField& field,
                                        const std::vector<navtest::Triangle>& triangles, int tileQuads);

// Makes d's query with a pool of nodes search nodes; false when Detour refuses it.
bool InitDetourQuery(Detour& d, int nodes);

}  // namespace navbench
