/*
 * Pairs the common triangle geometry base with strip data, giving typed access to the model data
 * the base holds.
 */
#pragma once
// Geometry drawn as triangle strips. Not an NiTriShape.

#include "platform/engine/scene/NiTriShape.h"
#include "platform/engine/scene/NiTriStripsData.h"

class NiTriStrips : public NiTriBasedGeom {
    NiDeclareRTTI;
    NiDeclareClone(NiTriStrips);

public:
    explicit NiTriStrips(NiTriStripsData* data = nullptr);

    // The cast is unchecked: the model data must be NiTriStripsData or null, as another type would
    // be misread as strips.
    NiTriStripsData* GetStripsData() const { return static_cast<NiTriStripsData*>(GetModelData()); }
};

NiSmartPointer(NiTriStrips);
