/*
 * Implements the triangle-list and triangle-strip shapes over their common base, including the
 * type information and cloning of all three classes' family. The shapes keep their geometry in a
 * data object, so their own code mostly hands that object to the base.
 */
#include "platform/engine/scene/NiTriShape.h"

#include "platform/engine/scene/NiTriStrips.h"

NiImplementRTTI(NiTriBasedGeom, NiGeometry);
NiImplementRTTI(NiTriShape, NiTriBasedGeom);
NiImplementCreateClone(NiTriShape)
NiImplementRTTI(NiTriStrips, NiTriBasedGeom);
NiImplementCreateClone(NiTriStrips)

unsigned short NiTriBasedGeom::GetActiveTriangleCount() const {
    // A shape without data counts as having no triangles.
    return GetTriData() ? GetTriData()->GetActiveTriangleCount() : 0;
}

NiTriShape::NiTriShape(NiTriShapeData* data) : NiTriBasedGeom(data) {}

NiTriShape::NiTriShape(unsigned short vertices, NiPoint3* vertex, NiPoint3* normal, NiColorA* color, NiPoint2* texture,
                       unsigned short textureSets, unsigned short triangles, unsigned short* triList)
    : NiTriBasedGeom(new NiTriShapeData(vertices, vertex, normal, color, texture, textureSets, triangles, triList)) {
    // The data owns the arrays; without it nobody would free them.
    if (!GetModelData()) {
        // The arrays must come from the allocator that NiFree belongs to. When the data exists,
        // this block is skipped and the arrays stay with it.
        NiFree(vertex);
        NiFree(normal);
        NiFree(color);
        NiFree(texture);
        NiFree(triList);
    }
}

// Adds nothing to the base copy, as NiTriShape declares no data members of its own.
void NiTriShape::CopyMembers(NiTriShape* dest, NiCloningProcess& cloning) {
    NiTriBasedGeom::CopyMembers(dest, cloning);
}

NiTriStrips::NiTriStrips(NiTriStripsData* data) : NiTriBasedGeom(data) {}

void NiTriStrips::CopyMembers(NiTriStrips* dest, NiCloningProcess& cloning) {
    NiTriBasedGeom::CopyMembers(dest, cloning);
}
