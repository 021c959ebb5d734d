#pragma once
// Triangle data. NiTriBasedGeomData is the base of every triangle form and counts triangles (the
// active count is how many are drawn and picked); NiTriShapeData is an indexed triangle list;
// NiTriShapeDynamicData is one whose arrays are rewritten in place, volatile by default.

#include "platform/engine/scene/NiGeometryData.h"

class NiTriangleBVH;

class NiTriBasedGeomData : public NiGeometryData {
    NiDeclareRTTI;

public:
    unsigned short GetTriangleCount() const { return m_usTriangles; }
    unsigned short GetActiveTriangleCount() const { return m_usActiveTriangles; }
    // Clamped to the triangle count.
    void SetActiveTriangleCount(unsigned short count);
    // The corners of triangle i (i below the triangle count); false when out of range.
    virtual bool GetTriangleIndices(unsigned short i, unsigned short& i0, unsigned short& i1,
                                    unsigned short& i2) const = 0;

    // The picker's search tree over the active triangles, built on first use and again after the
    // data is marked changed. Client's thread only.
    const NiTriangleBVH* GetPickTree() const;

protected:
    NiTriBasedGeomData(unsigned short vertices, NiPoint3* vertex, NiPoint3* normal, NiColorA* color, NiPoint2* texture,
                       unsigned short textureSets, unsigned short triangles);
    NiTriBasedGeomData() = default;
    ~NiTriBasedGeomData() override;
    void CopyMembers(NiTriBasedGeomData* dest, NiCloningProcess& cloning);

    unsigned short m_usTriangles = 0;
    unsigned short m_usActiveTriangles = 0;

private:
    mutable NiTriangleBVH* m_pkPickTree = nullptr;
};

NiSmartPointer(NiTriBasedGeomData);

class NiTriShapeData : public NiTriBasedGeomData {
    NiDeclareRTTI;
    NiDeclareClone(NiTriShapeData);

public:
    // Takes ownership of the arrays; triList holds 3 × triangles indices.
    NiTriShapeData(unsigned short vertices, NiPoint3* vertex, NiPoint3* normal, NiColorA* color, NiPoint2* texture,
                   unsigned short textureSets, unsigned short triangles, unsigned short* triList);
    ~NiTriShapeData() override;

    unsigned short* GetTriList() const { return m_pusTriList; }
    unsigned int GetTriListLength() const { return 3u * m_usTriangles; }
    bool GetTriangleIndices(unsigned short i, unsigned short& i0, unsigned short& i1,
                            unsigned short& i2) const override;

protected:
    NiTriShapeData() = default;

    unsigned short* m_pusTriList = nullptr;
};

NiSmartPointer(NiTriShapeData);

class NiTriShapeDynamicData : public NiTriShapeData {
    NiDeclareRTTI;
    NiDeclareClone(NiTriShapeDynamicData);

public:
    // As NiTriShapeData, with the active counts given (clamped) and volatile consistency.
    NiTriShapeDynamicData(unsigned short vertices, NiPoint3* vertex, NiPoint3* normal, NiColorA* color,
                          NiPoint2* texture, unsigned short textureSets, unsigned short triangles,
                          unsigned short* triList, unsigned short activeVertices, unsigned short activeTriangles);

protected:
    NiTriShapeDynamicData() = default;
};

NiSmartPointer(NiTriShapeDynamicData);
