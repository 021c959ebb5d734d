#pragma once
// The renderer's sorter: opaque geometry is drawn at once, every blending geometry is kept and drawn
// back to front when the scene finishes.

#include "platform/engine/renderer/NiBackToFrontAccumulator.h"

#include <cstdint>

class KivAlphaAccumulator : public NiBackToFrontAccumulator {
    NiDeclareRTTI;

public:
    KivAlphaAccumulator() = default;
    ~KivAlphaAccumulator() override = default;

protected:
    uint8_t m_bObserveNoSortHint = 1;
    uint8_t m_bSortByClosestPoint = 0;
};

NiSmartPointer(KivAlphaAccumulator);
