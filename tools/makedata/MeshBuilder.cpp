/*
 * Builds triangle meshes in plain growing arrays and copies them into engine objects at the end.
 * The shape functions append to whatever the mesh already holds, so several parts can share one
 * mesh; those that number their own vertices note the vertex count on entry and offset their
 * indices by it. The ellipsoid and the dome lay out rows of vertices and leave the triangles to
 * one shared grid routine, while the box is six quads. MakeShape narrows the finished mesh to
 * 16-bit indices, and the two property functions make the surface settings separately from the
 * geometry.
 */
#include "tools/makedata/MeshBuilder.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

#include "platform/engine/core/NiMemory.h"
#include "platform/engine/images/NiSourceTexture.h"
#include "platform/engine/scene/NiMaterialProperty.h"
#include "platform/engine/scene/NiTexturingProperty.h"

namespace sampledata {

namespace {

constexpr float kPi = 3.14159265358979f;

// Two triangles per cell of a grid of rows x segments cells whose (segments + 1)-vertex rows start
// at first, bottom row first; inward winds them to face the other way.
void AddGridTriangles(Mesh& mesh, uint32_t first, int rows, int segments, bool inward) {
    const uint32_t row = segments + 1;
    for (int r = 0; r < rows; ++r)
        for (int s = 0; s < segments; ++s) {
            // The corners run a, b along the lower row and d, c above them. With first 10 and 4
            // segments a row has 5 vertices, so r = 1, s = 2 gives a = 17, b = 18, c = 23, d = 22.
            const uint32_t a = first + r * row + s, b = a + 1, c = a + row + 1, d = a + row;
            if (inward) {
                mesh.AddTriangle(a, c, b);
                mesh.AddTriangle(a, d, c);
            } else {
                mesh.AddTriangle(a, b, c);
                mesh.AddTriangle(a, c, d);
            }
        }
}

}  // namespace

// Grows the three arrays together, so one index always means the same vertex in each of them. The
// returned index is what AddTriangle expects.
uint32_t Mesh::AddVertex(const NiPoint3& position, const NiPoint3& normal, const NiPoint2& uv) {
    positions.push_back(position);
    normals.push_back(normal);
    uvs.push_back(uv);
    return VertexCount() - 1;
}

// The indices are taken unchecked, and their order decides which side is the front.
void Mesh::AddTriangle(uint32_t a, uint32_t b, uint32_t c) { corners.insert(corners.end(), {a, b, c}); }

// Normals take just the rotation and are brought back to unit length, so moving does not bend
// them. The other mesh must not be this one, because its size is read again on each pass while
// this one grows.
void Mesh::Append(const Mesh& other, const NiTransform& transform) {
    // Taken before any vertex is added, since the other mesh counts its corners from 0: with 8
    // vertices already here, its corner 2 becomes 10.
    const uint32_t base = VertexCount();
    for (uint32_t i = 0; i < other.VertexCount(); ++i)
        AddVertex(transform * other.positions[i], (transform.m_Rotate * other.normals[i]).UnitVector(), other.uvs[i]);
    for (uint32_t corner : other.corners)
        corners.push_back(base + corner);
}

void AddQuad(Mesh& mesh, const NiPoint3& p0, const NiPoint3& p1, const NiPoint3& p2, const NiPoint3& p3,
             const NiPoint2& uv0, const NiPoint2& uv2, bool twoSided) {
    // Only p0, p1 and p2 set the normal, so they must not lie on one line, and p3 is expected in
    // their plane.
    const NiPoint3 normal = (p1 - p0).UnitCross(p2 - p0);
    // The two given corners are opposite ones, and the others mix their coordinates: uv0 (0, 2)
    // and uv2 (3, 0) give uv1 (3, 2) and uv3 (0, 0).
    const NiPoint2 uv1(uv2.x, uv0.y), uv3(uv0.x, uv2.y);
    const uint32_t a = mesh.AddVertex(p0, normal, uv0);
    const uint32_t b = mesh.AddVertex(p1, normal, uv1);
    const uint32_t c = mesh.AddVertex(p2, normal, uv2);
    const uint32_t d = mesh.AddVertex(p3, normal, uv3);
    mesh.AddTriangle(a, b, c);
    mesh.AddTriangle(a, c, d);
    // The back needs its own four vertices because a vertex holds one normal. Its triangles swap
    // their last two corners to face the other way.
    if (twoSided) {
        const uint32_t e = mesh.AddVertex(p0, -normal, uv0);
        const uint32_t f = mesh.AddVertex(p1, -normal, uv1);
        const uint32_t g = mesh.AddVertex(p2, -normal, uv2);
        const uint32_t h = mesh.AddVertex(p3, -normal, uv3);
        mesh.AddTriangle(e, g, f);
        mesh.AddTriangle(e, h, g);
    }
}

void AddBox(Mesh& mesh, const NiPoint3& low, const NiPoint3& high, float uvScale) {
    const float x0 = low.x, y0 = low.y, z0 = low.z, x1 = high.x, y1 = high.y, z1 = high.z;
    // Scaling by size keeps the texture density equal on all faces: an edge 4 units long at
    // uvScale 0.5 spans 0 to 2.
    const float sx = (x1 - x0) * uvScale, sy = (y1 - y0) * uvScale, sz = (z1 - z0) * uvScale;
    // Each face counter-clockwise seen from outside.
    AddQuad(mesh, {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, {0, 0}, {sx, sy});  // top
    AddQuad(mesh, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}, {x0, y0, z0}, {0, 0}, {sx, sy});  // bottom
    // On the four side faces v is 0 at the top edge and sz at the bottom, which is why the first
    // pair holds sz.
    AddQuad(mesh, {x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}, {0, sz}, {sx, 0});  // -y
    AddQuad(mesh, {x1, y1, z0}, {x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {0, sz}, {sx, 0});  // +y
    AddQuad(mesh, {x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}, {0, sz}, {sy, 0});  // +x
    AddQuad(mesh, {x0, y1, z0}, {x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {0, sz}, {sy, 0});  // -x
}

// The wall and each cap have separate vertices, so the rim keeps a hard edge in the lighting. In
// all this adds 4 * (sides + 1) vertices: 36 for 8 sides.
void AddCylinder(Mesh& mesh, const NiPoint3& base, float radius, float height, int sides) {
    const uint32_t first = mesh.VertexCount();
    // The loop includes i == sides, repeating the first column's place with u = 1. Without it the
    // last side would run its texture backwards from near 1 to 0.
    for (int i = 0; i <= sides; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(sides);
        const NiPoint3 out(std::cos(a), std::sin(a), 0.0f);
        const float u = static_cast<float>(i) / static_cast<float>(sides);
        mesh.AddVertex(base + out * radius, out, {u, 1.0f});
        mesh.AddVertex(base + out * radius + NiPoint3(0, 0, height), out, {u, 0.0f});
    }
    for (int i = 0; i < sides; ++i) {
        // Each column added a bottom vertex and then a top one, so bottoms sit at even offsets
        // from first and tops at odd ones.
        const uint32_t b0 = first + 2 * i, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
        mesh.AddTriangle(b0, b1, t1);
        mesh.AddTriangle(b0, t1, t0);
    }
    for (int cap = 0; cap < 2; ++cap) {
        const float z = cap ? height : 0.0f;
        const NiPoint3 normal(0, 0, cap ? 1.0f : -1.0f);
        const uint32_t centre = mesh.AddVertex(base + NiPoint3(0, 0, z), normal, {0.5f, 0.5f});
        const uint32_t ring = mesh.VertexCount();
        for (int i = 0; i < sides; ++i) {
            const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(sides);
            mesh.AddVertex(base + NiPoint3(std::cos(a) * radius, std::sin(a) * radius, z), normal,
                           {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        }
        for (int i = 0; i < sides; ++i) {
            // The cap's texture coordinates depend on position alone, so the ring needs no
            // repeated vertex and wraps round: with 6 sides, i = 5 joins ring + 5 to ring + 0.
            const uint32_t a = ring + i, b = ring + (i + 1) % sides;
            if (cap)
                mesh.AddTriangle(centre, a, b);
            else
                mesh.AddTriangle(centre, b, a);
        }
    }
}

void AddCone(Mesh& mesh, const NiPoint3& base, float radius, float height, int sides) {
    // The upward part of the wall's normal for an outward part of 1, so height must not be 0.
    // Radius 3 and height 4 give 0.75, which normalizes to 0.8 outward and 0.6 up, at right angles
    // to the wall.
    const float slope = radius / height;
    const uint32_t first = mesh.VertexCount();
    for (int i = 0; i <= sides; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(sides);
        const NiPoint3 out(std::cos(a), std::sin(a), 0.0f);
        const NiPoint3 normal = (out + NiPoint3(0, 0, slope)).UnitVector();
        const float u = static_cast<float>(i) / static_cast<float>(sides);
        mesh.AddVertex(base + out * radius, normal, {u, 1.0f});
        // The tip is stored once per column, because each column has its own normal and u there.
        mesh.AddVertex(base + NiPoint3(0, 0, height), normal, {u, 0.0f});
    }
    // One triangle per side is enough, as the upper vertices of neighbouring columns share one
    // point.
    for (int i = 0; i < sides; ++i)
        mesh.AddTriangle(first + 2 * i, first + 2 * i + 2, first + 2 * i + 1);
    const uint32_t centre = mesh.AddVertex(base, {0, 0, -1}, {0.5f, 0.5f});
    const uint32_t ring = mesh.VertexCount();
    for (int i = 0; i < sides; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(sides);
        mesh.AddVertex(base + NiPoint3(std::cos(a) * radius, std::sin(a) * radius, 0), {0, 0, -1},
                       {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int i = 0; i < sides; ++i)
        mesh.AddTriangle(centre, ring + (i + 1) % sides, ring + i);
}

// Adds (rings + 1) * (segments + 1) vertices. Each pole is a whole row gathered at one point, so
// one of the two triangles in every cell touching it has no area.
void AddEllipsoid(Mesh& mesh, const NiPoint3& centre, const NiPoint3& radii, int rings, int segments) {
    const uint32_t first = mesh.VertexCount();
    for (int r = 0; r <= rings; ++r) {
        const float v = static_cast<float>(r) / static_cast<float>(rings);
        const float polar = kPi * (v - 0.5f);  // -pi/2 at the bottom
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            const float a = 2.0f * kPi * u;
            const NiPoint3 unit(std::cos(polar) * std::cos(a), std::cos(polar) * std::sin(a), std::sin(polar));
            const NiPoint3 position(unit.x * radii.x, unit.y * radii.y, unit.z * radii.z);
            // Dividing by the radii, where the position multiplies by them, keeps the normal at
            // right angles to a stretched surface. No radius may be 0.
            const NiPoint3 normal = NiPoint3(unit.x / radii.x, unit.y / radii.y, unit.z / radii.z).UnitVector();
            mesh.AddVertex(centre + position, normal, {u, 1.0f - v});
        }
    }
    AddGridTriangles(mesh, first, rings, segments, false);
}

void AddDome(Mesh& mesh, float radius, int rings, int segments, float belowHorizon) {
    const uint32_t first = mesh.VertexCount();
    for (int r = 0; r <= rings; ++r) {
        const float v = static_cast<float>(r) / static_cast<float>(rings);
        // Runs from -belowHorizon at v = 0 to straight up at v = 1, so 0.2 starts the lowest row
        // 0.2 radians under the horizon.
        const float elevation = -belowHorizon + (kPi / 2 + belowHorizon) * v;
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            const float a = 2.0f * kPi * u;
            const NiPoint3 unit(std::cos(elevation) * std::cos(a), std::cos(elevation) * std::sin(a),
                                std::sin(elevation));
            // The dome is centred on the origin and its normals point back there, matching the
            // inward winding below. The texture's u goes from 0 to 4 in one turn.
            mesh.AddVertex(unit * radius, -unit, {u * 4.0f, 1.0f - v});
        }
    }
    AddGridTriangles(mesh, first, rings, segments, true);
}

NiTriShape* MakeShape(const Mesh& mesh, const char* name) {
    // Checked before the casts below, which would otherwise silently drop the high bits of a
    // larger count.
    if (mesh.VertexCount() > 0xFFFF || mesh.TriangleCount() > 0xFFFF)
        throw std::runtime_error(std::string("the mesh ") + name + " is too large for one shape");
    const unsigned short vertices = static_cast<unsigned short>(mesh.VertexCount());
    const unsigned short triangles = static_cast<unsigned short>(mesh.TriangleCount());
    NiPoint3* positions = NiAlloc<NiPoint3>(vertices);
    NiPoint3* normals = NiAlloc<NiPoint3>(vertices);
    NiPoint2* uvs = NiAlloc<NiPoint2>(vertices);
    unsigned short* list = NiAlloc<unsigned short>(triangles * 3u);
    for (unsigned int i = 0; i < vertices; ++i) {
        positions[i] = mesh.positions[i];
        normals[i] = mesh.normals[i];
        uvs[i] = mesh.uvs[i];
    }
    for (size_t i = 0; i < mesh.corners.size(); ++i)
        list[i] = static_cast<unsigned short>(mesh.corners[i]);
    NiTriShape* shape = new NiTriShape(vertices, positions, normals, nullptr, uvs, 1, triangles, list);
    shape->SetName(name);
    return shape;
}

NiProperty* TextureProperty(const std::string& fileName) {
    return new NiTexturingProperty(NiSourceTexture::CreateDeferred(fileName.c_str()));
}

NiProperty* MaterialProperty(const NiColor& ambient, const NiColor& diffuse, const NiColor& emissive, float alpha,
                             const char* shaderName) {
    NiMaterialProperty* material = new NiMaterialProperty;
    material->SetAmbientColor(ambient);
    material->SetDiffuseColor(diffuse);
    // Black specular leaves the surface without highlights.
    material->SetSpecularColor(NiColor(0, 0, 0));
    material->SetEmittance(emissive);
    material->SetAlpha(alpha);
    if (shaderName)
        material->SetName(shaderName);
    return material;
}

}  // namespace sampledata
