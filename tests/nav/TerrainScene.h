#pragma once
// Terrains as engine scenes: triangle shapes made from triangle lists, under a node "terrain".

#include <vector>

#include "platform/engine/scene/NiNode.h"
#include "platform/engine/scene/NiTriShape.h"
#include "tests/nav/MeshFixtures.h"

namespace navtest {

// One triangle shape over the triangles (at most 65535, sharing equal vertices), carrying a
// material property unless told otherwise.
NiTriShapePtr MakeShape(const std::vector<Triangle>& triangles, bool withMaterial = true);

// A node named "terrain" with the shapes as its children, in order.
NiNodePtr MakeTerrain(const std::vector<NiAVObject*>& children);

}  // namespace navtest
