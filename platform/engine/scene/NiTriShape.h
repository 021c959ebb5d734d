#pragma once
// Triangle geometry. NiTriBasedGeom is the base of every triangle form (the picker tests these);
// NiTriShape draws an indexed triangle list, and shapes derived from it are NiTriShapes too.

#include "platform/engine/scene/NiGeometry.h"
#include "platform/engine/scene/NiTriShapeData.h"

class NiTriBasedGeom : public NiGeometry {
    NiDeclareRTTI;

public:
    NiTriBasedGeomData* GetTriData() const { return static_cast<NiTriBasedGeomData*>(GetModelData()); }
    unsigned short GetTriangleCount() const { return GetTriData() ? GetTriData()->GetTriangleCount() : 0; }
    unsigned short GetActiveTriangleCount() const;

protected:
    explicit NiTriBasedGeom(NiTriBasedGeomData* data = nullptr) : NiGeometry(data) {}
};

NiSmartPointer(NiTriBasedGeom);

class NiTriShape : public NiTriBasedGeom {
    NiDeclareRTTI;
    NiDeclareClone(NiTriShape);

public:
    explicit NiTriShape(NiTriShapeData* data = nullptr);
    // Makes its data from the arrays (taking ownership; see NiTriShapeData).
    NiTriShape(unsigned short vertices, NiPoint3* vertex, NiPoint3* normal, NiColorA* color, NiPoint2* texture,
               unsigned short textureSets, unsigned short triangles, unsigned short* triList);

    NiTriShapeData* GetShapeData() const { return static_cast<NiTriShapeData*>(GetModelData()); }
    unsigned short* GetTriList() const { return GetShapeData() ? GetShapeData()->GetTriList() : nullptr; }
};

NiSmartPointer(NiTriShape);
