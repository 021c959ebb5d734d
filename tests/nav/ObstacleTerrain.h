#pragma once
// A large hilly terrain with obstacles, and random points on its largest connected part.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "nav/NavMesh.h"
#include "nav/Rect2D.h"
#include "tests/nav/MeshFixtures.h"

namespace navtest {

// quads x quads quads of size units centred on the origin, over hills, with rectangular pits and
// long walls broken by gaps cut out: about 100,000 triangles at the default size.
HeightField ObstacleTerrain(int quads = 230, float size = 64.0f, uint32_t seed = 7);

// The sector a path model lays over the field's triangles: twice their bounding sphere's radius on
// each side of its centre.
GFX::Rect2D SectorAround(const std::vector<Triangle>& triangles);

// count points inside cells of the mesh's largest linked component (a fixed pseudo-random draw).
std::vector<NiPoint3> PointsOnLargestComponent(const NavMesh& mesh, size_t count, uint32_t seed);

}  // namespace navtest
