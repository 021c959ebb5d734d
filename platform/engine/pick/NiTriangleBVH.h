#pragma once
// A bounding-volume hierarchy over a triangle data's active triangles in model space, for ray picks
// that are not linear in the triangles. Triangles that name a vertex past the active vertices are
// left out. The tree copies the corners it needs, so it stays valid until the data changes; the
// data rebuilds it when its revision, counts or arrays differ from the ones it was built from.

#include "platform/engine/core/NiMemory.h"
#include "platform/engine/math/NiPoint3.h"

#include <vector>

class NiTriBasedGeomData;

class NiTriangleBVH : public NiMemObject {
public:
    enum Mode {
        FIRST,    // stop at the first hit found (near boxes are searched first)
        NEAREST,  // only the nearest hit
        ALL       // every hit
    };
    struct Hit {
        float t;                  // ray parameter
        float u, v;               // barycentric weights of corners 1 and 2
        unsigned short triangle;  // index in the data
        NiPoint3 normal;          // unit front-face normal, model space
    };

    // Null when an allocation fails.
    static NiTriangleBVH* Build(const NiTriBasedGeomData& data);
    bool IsCurrent(const NiTriBasedGeomData& data) const;

    // Hits of the ray (model space), appended to hits in the order found; with bothFaces false only
    // front faces count. Returns how many were appended.
    unsigned int Raycast(const NiPoint3& origin, const NiPoint3& direction, bool bothFaces, Mode mode,
                         std::vector<Hit>& hits) const;

    unsigned int GetTriangleCount() const { return static_cast<unsigned int>(m_kTriangles.size()); }

    // The same hits by testing every active triangle of the data, without a tree.
    static unsigned int RaycastAll(const NiTriBasedGeomData& data, const NiPoint3& origin, const NiPoint3& direction,
                                   bool bothFaces, Mode mode, std::vector<Hit>& hits);
    // The same with the data's triangles over other corner positions, one per vertex of the data
    // (a skin's deformed vertices).
    static unsigned int RaycastAll(const NiTriBasedGeomData& data, const NiPoint3* vertices, const NiPoint3& origin,
                                   const NiPoint3& direction, bool bothFaces, Mode mode, std::vector<Hit>& hits);

private:
    struct Triangle {
        NiPoint3 v0, v1, v2;
        unsigned short index;
    };
    struct Node {
        NiPoint3 boxMin, boxMax;
        unsigned int first;  // leaf: first triangle; inner: index of the right child (left is next)
        unsigned int count;  // triangles of a leaf; 0 for an inner node
    };
    static constexpr unsigned int LEAF_SIZE = 4;

    NiTriangleBVH() = default;
    // Builds the node over order[first, first + count), rearranging that range; order holds
    // indices of m_kTriangles and centroids.
    unsigned int BuildNode(unsigned int first, unsigned int count, std::vector<unsigned int>& order,
                           const std::vector<NiPoint3>& centroids);

    std::vector<Triangle> m_kTriangles;
    std::vector<Node> m_kNodes;
    // What the tree was built from.
    unsigned int m_uiRevision = 0;
    unsigned short m_usActiveTriangles = 0;
    unsigned short m_usActiveVertices = 0;
    const NiPoint3* m_pkVertices = nullptr;
};
