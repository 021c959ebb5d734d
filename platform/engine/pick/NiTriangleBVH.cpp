/*
 * Finds where a ray meets a mesh's triangles, either through a tree of boxes or by testing each
 * triangle in turn. Build copies the usable triangles and splits them recursively into nodes, then
 * reorders the copies so that a leaf is a contiguous range. Raycast walks those nodes with a small
 * stack, while RaycastAll needs no tree and reads the mesh directly. Both pass candidates through
 * the same triangle test and the same rule for keeping hits, and both append to the caller's list.
 * A tree is a snapshot, so IsCurrent has to be asked before one is reused after the mesh may have
 * changed.
 */
#include "platform/engine/pick/NiTriangleBVH.h"

#include "platform/engine/math/NiRay.h"
#include "platform/engine/scene/NiTriShapeData.h"
#include "platform/engine/scene/NiTriangleWalk.h"

#include <algorithm>
#include <limits>

namespace {

bool TestTriangle(const NiPoint3& origin, const NiPoint3& direction, const NiPoint3& v0, const NiPoint3& v1,
                  const NiPoint3& v2, unsigned short index, bool bothFaces, NiTriangleBVH::Hit& hit) {
    float t, u, v;
    if (!NiRayIntersectTriangle(origin, direction, v0, v1, v2, bothFaces, t, u, v))
        return false;
    // The normal follows the corner winding and is not turned toward the ray, so with bothFaces a
    // back-face hit reports a normal pointing away from the origin.
    hit = {t, u, v, index, (v1 - v0).UnitCross(v2 - v0)};
    return true;
}

// Keeps the hit by the mode; true when the search may stop.
bool Record(const NiTriangleBVH::Hit& hit, NiTriangleBVH::Mode mode, std::vector<NiTriangleBVH::Hit>& hits,
            size_t start, float& tMax) {
    // The single kept hit lives at hits[start], leaving entries from before the call untouched.
    // Equal distances go to the lower triangle index, so the answer does not depend on the order
    // in which triangles are visited.
    if (mode == NiTriangleBVH::NEAREST) {
        if (hits.size() == start)
            hits.push_back(hit);
        else if (hit.t < hits[start].t || (hit.t == hits[start].t && hit.triangle < hits[start].triangle))
            hits[start] = hit;
        // Shrinking tMax is what lets the callers reject farther boxes and triangles; the other
        // modes leave it infinite.
        tMax = hits[start].t;
        return false;
    }
    hits.push_back(hit);
    // FIRST stops at whichever hit is found first, which need not be the nearest.
    return mode == NiTriangleBVH::FIRST;
}

}  // namespace

// The tree is allocated here and handed to the caller as a raw pointer. Without vertices or usable
// triangles it has no nodes, and Raycast then finds nothing.
NiTriangleBVH* NiTriangleBVH::Build(const NiTriBasedGeomData& data) {
    NiTriangleBVH* tree = new NiTriangleBVH;
    if (!tree)
        return nullptr;
    // These four values are the snapshot that IsCurrent compares.
    tree->m_uiRevision = data.GetRevisionID();
    tree->m_usActiveTriangles = data.GetActiveTriangleCount();
    tree->m_usActiveVertices = data.GetActiveVertexCount();
    tree->m_pkVertices = data.GetVertices();
    const NiPoint3* vertices = data.GetVertices();
    if (vertices) {
        tree->m_kTriangles.reserve(tree->m_usActiveTriangles);
        const unsigned short limit = tree->m_usActiveVertices;
        NiForEachTriangle(data, tree->m_usActiveTriangles,
                          [&](unsigned short i, unsigned short i0, unsigned short i1, unsigned short i2) {
                              // Triangles naming a vertex outside the active range are left out,
                              // so positions in m_kTriangles can differ from mesh indices. The
                              // original index i is stored for reporting hits.
                              if (i0 < limit && i1 < limit && i2 < limit)
                                  tree->m_kTriangles.push_back({vertices[i0], vertices[i1], vertices[i2], i});
                              return true;
                          });
    }
    // The tree is built over a permutation of the triangles, which are put in its order at the end.
    std::vector<NiPoint3> centroids;
    centroids.reserve(tree->m_kTriangles.size());
    for (const Triangle& triangle : tree->m_kTriangles)
        centroids.push_back((triangle.v0 + triangle.v1 + triangle.v2) * (1.0f / 3.0f));
    if (!tree->m_kTriangles.empty()) {
        std::vector<unsigned int> order(tree->m_kTriangles.size());
        for (unsigned int i = 0; i < order.size(); ++i)
            order[i] = i;
        // A starting size only; the node vector may still grow during the build.
        tree->m_kNodes.reserve(2 * tree->m_kTriangles.size() / LEAF_SIZE + 1);
        tree->BuildNode(0, static_cast<unsigned int>(order.size()), order, centroids);
        std::vector<Triangle> sorted;
        sorted.reserve(order.size());
        // This must follow BuildNode, which looks up triangles and centroids by their original
        // positions. Afterwards the first and count of a leaf index m_kTriangles directly.
        for (unsigned int i : order)
            sorted.push_back(tree->m_kTriangles[i]);
        tree->m_kTriangles.swap(sorted);
    }
    return tree;
}

// Builds the subtree over order[first, first + count) and returns its node's index. The count must
// be at least 1, since the boxes start from the first triangle.
unsigned int NiTriangleBVH::BuildNode(unsigned int first, unsigned int count, std::vector<unsigned int>& order,
                                      const std::vector<NiPoint3>& centroids) {
    unsigned int index = static_cast<unsigned int>(m_kNodes.size());
    // The node is addressed by index from here on, because the recursive calls push more nodes and
    // may move the storage.
    m_kNodes.push_back({});
    NiPoint3 lo = m_kTriangles[order[first]].v0, hi = lo;
    // Two boxes are grown: one around the corners, which the ray is tested against, and one around
    // the centroids, which only guides the split.
    NiPoint3 cLo = centroids[order[first]], cHi = cLo;
    for (unsigned int i = first; i < first + count; ++i) {
        const Triangle& triangle = m_kTriangles[order[i]];
        for (const NiPoint3* p : {&triangle.v0, &triangle.v1, &triangle.v2}) {
            lo = NiPoint3(std::min(lo.x, p->x), std::min(lo.y, p->y), std::min(lo.z, p->z));
            hi = NiPoint3(std::max(hi.x, p->x), std::max(hi.y, p->y), std::max(hi.z, p->z));
        }
        const NiPoint3& c = centroids[order[i]];
        cLo = NiPoint3(std::min(cLo.x, c.x), std::min(cLo.y, c.y), std::min(cLo.z, c.z));
        cHi = NiPoint3(std::max(cHi.x, c.x), std::max(cHi.y, c.y), std::max(cHi.z, c.z));
    }
    m_kNodes[index].boxMin = lo;
    m_kNodes[index].boxMax = hi;
    NiPoint3 extent = cHi - cLo;
    // When all centroids coincide no axis separates the triangles, so they stay together even if
    // the leaf exceeds LEAF_SIZE.
    if (count <= LEAF_SIZE || (extent.x == 0.0f && extent.y == 0.0f && extent.z == 0.0f)) {
        m_kNodes[index].first = first;
        m_kNodes[index].count = count;
        return index;
    }
    // Median split along the centroids' longest axis; ties broken by triangle index so the tree is
    // the same for the same data.
    int axis = extent.x >= extent.y && extent.x >= extent.z ? 0 : (extent.y >= extent.z ? 1 : 2);
    // Halving by count keeps the tree balanced whatever the triangles' spread: 9 triangles become
    // 4 and 5. nth_element only partitions around the median, which is all the split needs.
    unsigned int half = count / 2;
    std::nth_element(order.begin() + first, order.begin() + first + half, order.begin() + first + count,
                     [&](unsigned int a, unsigned int b) {
                         float ca = centroids[a][axis], cb = centroids[b][axis];
                         return ca < cb || (ca == cb && m_kTriangles[a].index < m_kTriangles[b].index);
                     });
    // The left child has to be built first: it then lands at index + 1, which Raycast assumes and
    // no field records.
    BuildNode(first, half, order, centroids);
    unsigned int right = BuildNode(first + half, count - half, order, centroids);
    // In an inner node, first holds the right child's index instead of a triangle position, and a
    // count of 0 marks the difference; leaves have a count of at least 1.
    m_kNodes[index].first = right;
    m_kNodes[index].count = 0;
    return index;
}

// Coordinates are not compared, so an edit made in place is noticed only through the revision.
bool NiTriangleBVH::IsCurrent(const NiTriBasedGeomData& data) const {
    return m_uiRevision == data.GetRevisionID() && m_usActiveTriangles == data.GetActiveTriangleCount() &&
           m_usActiveVertices == data.GetActiveVertexCount() && m_pkVertices == data.GetVertices();
}

// Returns the number of hits added by this call, at most 1 for NEAREST. In ALL mode they come in
// traversal order, neither by distance nor by triangle.
unsigned int NiTriangleBVH::Raycast(const NiPoint3& origin, const NiPoint3& direction, bool bothFaces, Mode mode,
                                    std::vector<Hit>& hits) const {
    size_t start = hits.size();
    if (m_kNodes.empty())
        return 0;
    // A zero direction component gives an infinite inverse here, which the box test handles.
    NiPoint3 inverse(1.0f / direction.x, 1.0f / direction.y, 1.0f / direction.z);
    float tMax = std::numeric_limits<float>::infinity();
    // A node is pushed only once the ray meets its box, with the distance where it enters.
    struct Pending {
        unsigned int node;
        float entry;
    };
    // Depth is at most about log2(65535 / LEAF_SIZE) levels; 64 entries are ample.
    Pending stack[64];
    unsigned int depth = 0;
    float rootEntry;
    if (!NiRayIntersectBox(origin, inverse, m_kNodes[0].boxMin, m_kNodes[0].boxMax, tMax, rootEntry))
        return 0;
    stack[depth++] = {0, rootEntry};
    while (depth > 0) {
        const Pending pending = stack[--depth];
        // A nearer hit found since the push may have put the box out of reach.
        if (pending.entry > tMax)
            continue;
        const Node& node = m_kNodes[pending.node];
        if (node.count > 0) {
            for (unsigned int i = node.first; i < node.first + node.count; ++i) {
                const Triangle& triangle = m_kTriangles[i];
                Hit hit;
                if (!TestTriangle(origin, direction, triangle.v0, triangle.v1, triangle.v2, triangle.index, bothFaces,
                                  hit))
                    continue;
                // Only strictly farther hits are dropped, so an equal distance still reaches the
                // tie-break in Record.
                if (mode == NEAREST && hit.t > tMax)
                    continue;
                if (Record(hit, mode, hits, start, tMax))
                    return static_cast<unsigned int>(hits.size() - start);
            }
            continue;
        }
        // Push the farther child first so the nearer one is searched next.
        unsigned int left = static_cast<unsigned int>(&node - m_kNodes.data()) + 1;
        unsigned int right = node.first;
        float leftEntry = std::numeric_limits<float>::infinity(), rightEntry = leftEntry;
        bool hitLeft =
            NiRayIntersectBox(origin, inverse, m_kNodes[left].boxMin, m_kNodes[left].boxMax, tMax, leftEntry);
        bool hitRight =
            NiRayIntersectBox(origin, inverse, m_kNodes[right].boxMin, m_kNodes[right].boxMax, tMax, rightEntry);
        // The stack is last in, first out. If left is entered at 2 and right at 5, right goes in
        // first and left is searched next; a NEAREST hit at 3 then discards right when it is
        // popped.
        if (hitLeft && hitRight) {
            bool leftFirst = leftEntry <= rightEntry;
            stack[depth++] = leftFirst ? Pending{right, rightEntry} : Pending{left, leftEntry};
            stack[depth++] = leftFirst ? Pending{left, leftEntry} : Pending{right, rightEntry};
        } else if (hitLeft) {
            stack[depth++] = {left, leftEntry};
        } else if (hitRight) {
            stack[depth++] = {right, rightEntry};
        }
    }
    return static_cast<unsigned int>(hits.size() - start);
}

unsigned int NiTriangleBVH::RaycastAll(const NiTriBasedGeomData& data, const NiPoint3& origin,
                                       const NiPoint3& direction, bool bothFaces, Mode mode, std::vector<Hit>& hits) {
    return RaycastAll(data, data.GetVertices(), origin, direction, bothFaces, mode, hits);
}

// The positions may differ from the mesh's own, for example deformed ones, but are indexed by the
// same triangles, so the array must cover the active vertex count.
unsigned int NiTriangleBVH::RaycastAll(const NiTriBasedGeomData& data, const NiPoint3* vertices, const NiPoint3& origin,
                                       const NiPoint3& direction, bool bothFaces, Mode mode, std::vector<Hit>& hits) {
    size_t start = hits.size();
    if (!vertices)
        return 0;
    float tMax = std::numeric_limits<float>::infinity();
    const unsigned short limit = data.GetActiveVertexCount();
    NiForEachTriangle(
        data, data.GetActiveTriangleCount(),
        [&](unsigned short i, unsigned short i0, unsigned short i1, unsigned short i2) {
            if (i0 >= limit || i1 >= limit || i2 >= limit)
                return true;
            Hit hit;
            if (!TestTriangle(origin, direction, vertices[i0], vertices[i1], vertices[i2], i, bothFaces, hit))
                return true;
            if (mode == NEAREST && hit.t > tMax)
                return true;
            // Returning false ends the walk, so the result of Record is inverted; the skipped
            // cases above return true to go on.
            return !Record(hit, mode, hits, start, tMax);
        });
    return static_cast<unsigned int>(hits.size() - start);
}
