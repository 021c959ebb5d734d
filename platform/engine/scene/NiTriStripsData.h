#pragma once
// Triangle strips: strip lengths and their concatenated vertex indices. Each strip of n indices
// gives n − 2 triangles, every second one with its winding flipped back; degenerate triangles
// (a repeated index) count but are never drawn or hit.

#include "platform/engine/scene/NiTriShapeData.h"

class NiTriStripsData : public NiTriBasedGeomData {
    NiDeclareRTTI;
    NiDeclareClone(NiTriStripsData);

public:
    // Takes ownership of the arrays. The triangle count is the sum over strips of length − 2.
    NiTriStripsData(unsigned short vertices, NiPoint3* vertex, NiPoint3* normal, NiColorA* color, NiPoint2* texture,
                    unsigned short textureSets, unsigned short strips, unsigned short* stripLengths,
                    unsigned short* stripLists);
    ~NiTriStripsData() override;

    unsigned short GetStripCount() const { return m_usStrips; }
    unsigned short* GetStripLengths() const { return m_pusStripLengths; }
    unsigned short* GetStripLists() const { return m_pusStripLists; }
    unsigned int GetStripListLength() const;
    bool GetTriangleIndices(unsigned short i, unsigned short& i0, unsigned short& i1,
                            unsigned short& i2) const override;

protected:
    NiTriStripsData() = default;

    unsigned short m_usStrips = 0;
    unsigned short* m_pusStripLengths = nullptr;
    unsigned short* m_pusStripLists = nullptr;
};

NiSmartPointer(NiTriStripsData);
