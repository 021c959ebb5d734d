#pragma once
// Lines through points. Without connection flags the points form one polyline in order; with them,
// flag i set joins point i to point i + 1. The picker does not hit lines.

#include "platform/engine/scene/NiGeometry.h"

class NiLinesData : public NiGeometryData {
    NiDeclareRTTI;
    NiDeclareClone(NiLinesData);

public:
    // Takes ownership of the arrays (NiAlloc); flags may be null.
    NiLinesData(unsigned short vertices, NiPoint3* vertex, NiColorA* color, NiPoint2* texture,
                unsigned short textureSets, unsigned char* flags);
    ~NiLinesData() override;

    unsigned char* GetFlags() const { return m_pucFlags; }
    // Whether point i joins point i + 1.
    bool IsConnected(unsigned short i) const;

protected:
    NiLinesData() = default;

    unsigned char* m_pucFlags = nullptr;
};

NiSmartPointer(NiLinesData);

class NiLines : public NiGeometry {
    NiDeclareRTTI;
    NiDeclareClone(NiLines);

public:
    explicit NiLines(NiLinesData* data = nullptr);
    // Makes its data from the arrays, taking ownership of them.
    NiLines(unsigned short vertices, NiPoint3* vertex, NiColorA* color, NiPoint2* texture, unsigned short textureSets,
            unsigned char* flags);

    NiLinesData* GetLinesData() const { return static_cast<NiLinesData*>(GetModelData()); }
};

NiSmartPointer(NiLines);
