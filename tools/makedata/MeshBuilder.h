#pragma once
// Triangle meshes built in code and turned into engine shapes: boxes, cylinders, cones, ellipsoids,
// domes and quads, each with outward normals and texture coordinates, front faces counter-clockwise
// seen from outside. Points are model units, z up.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/math/NiColor.h"
#include "platform/engine/math/NiPoint2.h"
#include "platform/engine/math/NiPoint3.h"
#include "platform/engine/math/NiTransform.h"
#include "platform/engine/scene/NiTriShape.h"

class NiProperty;

namespace sampledata {

struct Mesh {
    std::vector<NiPoint3> positions;
    std::vector<NiPoint3> normals;
    std::vector<NiPoint2> uvs;
    std::vector<uint32_t> corners;  // three per triangle

    uint32_t VertexCount() const { return static_cast<uint32_t>(positions.size()); }
    uint32_t TriangleCount() const { return static_cast<uint32_t>(corners.size() / 3); }
    uint32_t AddVertex(const NiPoint3& position, const NiPoint3& normal, const NiPoint2& uv);
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    // The mesh's vertices moved by the transform (normals turned with it), appended.
    void Append(const Mesh& other, const NiTransform& transform);
};

// The axis-aligned box from low to high; each face's texture coordinates are its world extent
// times uvScale.
void AddBox(Mesh& mesh, const NiPoint3& low, const NiPoint3& high, float uvScale);
// A quad p0 p1 p2 p3, counter-clockwise seen from its front, with one face normal; twoSided adds the
// back face too.
void AddQuad(Mesh& mesh, const NiPoint3& p0, const NiPoint3& p1, const NiPoint3& p2, const NiPoint3& p3,
             const NiPoint2& uv0, const NiPoint2& uv2, bool twoSided = false);
// Along +z from base: a cylinder with both caps, a cone with its base cap.
void AddCylinder(Mesh& mesh, const NiPoint3& base, float radius, float height, int sides);
void AddCone(Mesh& mesh, const NiPoint3& base, float radius, float height, int sides);
// An ellipsoid of the three radii around centre; u runs around z, v from the bottom to the top.
void AddEllipsoid(Mesh& mesh, const NiPoint3& centre, const NiPoint3& radii, int rings, int segments);
// The inside of a sphere's upper part, seen from its centre, reaching below the horizon by
// belowHorizon radians.
void AddDome(Mesh& mesh, float radius, int rings, int segments, float belowHorizon);

// The engine shape of the mesh. Throws when it holds more than 65,535 vertices or triangles.
NiTriShape* MakeShape(const Mesh& mesh, const char* name);

// A textured surface. The base map is named by its path from the work folder, which every loader
// finds as it stands, whichever folder it reads the scene from.
NiProperty* TextureProperty(const std::string& fileName);
// A lit material; its name, when given, picks the shader of that name.
NiProperty* MaterialProperty(const NiColor& ambient, const NiColor& diffuse, const NiColor& emissive, float alpha,
                             const char* shaderName = nullptr);

}  // namespace sampledata
