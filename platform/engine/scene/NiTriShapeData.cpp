/*
 * Keeps triangle counts, an indexed triangle list and a lazily built pick tree on top of the
 * vertex data held by NiGeometryData. The total count bounds index lookups, and the active count
 * is clamped to it. Cloning climbs a chain of CopyMembers calls in which the base part is copied
 * first, and the pick tree stays out of it. The index array given to a constructor is released
 * with NiFree, so it must come from the matching allocator.
 */
#include "platform/engine/scene/NiTriShapeData.h"

#include "platform/engine/pick/NiTriangleBVH.h"

#include <algorithm>

NiImplementRTTI(NiTriBasedGeomData, NiGeometryData);
NiImplementRTTI(NiTriShapeData, NiTriBasedGeomData);
NiImplementCreateClone(NiTriShapeData)
NiImplementRTTI(NiTriShapeDynamicData, NiTriShapeData);
NiImplementCreateClone(NiTriShapeDynamicData)

NiTriBasedGeomData::NiTriBasedGeomData(unsigned short vertices, NiPoint3* vertex, NiPoint3* normal, NiColorA* color,
                                       NiPoint2* texture, unsigned short textureSets, unsigned short triangles)
    : NiGeometryData(vertices, vertex, normal, color, texture, textureSets),
      m_usTriangles(triangles),
      m_usActiveTriangles(triangles) {}

NiTriBasedGeomData::~NiTriBasedGeomData() { delete m_pkPickTree; }

// Asking for 500 active triangles on data with 300 gives 300, so the active count cannot pass the
// indices that exist.
void NiTriBasedGeomData::SetActiveTriangleCount(unsigned short count) {
    m_usActiveTriangles = std::min(count, m_usTriangles);
}

// The tree is a mutable cache, which lets a const call replace it. A rebuild deletes the previous
// tree, so a pointer from an earlier call must not be kept across a change to the data.
const NiTriangleBVH* NiTriBasedGeomData::GetPickTree() const {
    if (m_pkPickTree && m_pkPickTree->IsCurrent(*this))
        return m_pkPickTree;
    delete m_pkPickTree;
    m_pkPickTree = NiTriangleBVH::Build(*this);
    return m_pkPickTree;
}

// The pick tree is not copied: each object deletes its own, so a shared pointer would be deleted
// twice. The clone builds one when first asked.
void NiTriBasedGeomData::CopyMembers(NiTriBasedGeomData* dest, NiCloningProcess& cloning) {
    NiGeometryData::CopyMembers(dest, cloning);
    dest->m_usTriangles = m_usTriangles;
    dest->m_usActiveTriangles = m_usActiveTriangles;
}

// A null triList forces the triangle count to zero, whatever count was passed, so
// GetTriangleIndices returns before it touches the null array.
NiTriShapeData::NiTriShapeData(unsigned short vertices, NiPoint3* vertex, NiPoint3* normal, NiColorA* color,
                               NiPoint2* texture, unsigned short textureSets, unsigned short triangles,
                               unsigned short* triList)
    : NiTriBasedGeomData(vertices, vertex, normal, color, texture, textureSets, triList ? triangles : 0),
      m_pusTriList(triList) {}

NiTriShapeData::~NiTriShapeData() { NiFree(m_pusTriList); }

bool NiTriShapeData::GetTriangleIndices(unsigned short i, unsigned short& i0, unsigned short& i1,
                                        unsigned short& i2) const {
    // The bound is the total count, not the active one, so inactive triangles can still be read.
    // On false the three outputs are left unset.
    if (i >= m_usTriangles)
        return false;
    // Three consecutive indices make a triangle: i = 2 reads entries 6, 7 and 8.
    const unsigned short* corners = m_pusTriList + 3u * i;
    i0 = corners[0];
    i1 = corners[1];
    i2 = corners[2];
    return true;
}

void NiTriShapeData::CopyMembers(NiTriShapeData* dest, NiCloningProcess& cloning) {
    NiTriBasedGeomData::CopyMembers(dest, cloning);
    dest->m_pusTriList = NiCopyArray(m_pusTriList, GetTriListLength());
    // The base call has already copied the counts, so without an index array they are cleared
    // again; otherwise the clone would claim triangles it has no indices for.
    if (!dest->m_pusTriList)
        dest->m_usTriangles = dest->m_usActiveTriangles = 0;
}

NiTriShapeDynamicData::NiTriShapeDynamicData(unsigned short vertices, NiPoint3* vertex, NiPoint3* normal,
                                             NiColorA* color, NiPoint2* texture, unsigned short textureSets,
                                             unsigned short triangles, unsigned short* triList,
                                             unsigned short activeVertices, unsigned short activeTriangles)
    : NiTriShapeData(vertices, vertex, normal, color, texture, textureSets, triangles, triList) {
    SetConsistency(VOLATILE);
    // The base constructor has to set the totals first, because the active triangle count is
    // clamped against them. With a null triList that total is zero, and so is the active count.
    SetActiveVertexCount(activeVertices);
    SetActiveTriangleCount(activeTriangles);
    ComputeBound();
}

// This class adds no fields, so the base copy, which includes the active triangle count, is
// enough.
void NiTriShapeDynamicData::CopyMembers(NiTriShapeDynamicData* dest, NiCloningProcess& cloning) {
    NiTriShapeData::CopyMembers(dest, cloning);
}
