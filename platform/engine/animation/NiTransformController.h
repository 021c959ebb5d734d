#pragma once
// The keyframe transform controller: drives its target's local translation, rotation and scale from
// a transform interpolator. Its key range is the interpolator's unless set otherwise.

#include "platform/engine/animation/NiInterpolator.h"
#include "platform/engine/animation/NiTimeController.h"

class NiTransformController : public NiTimeController {
    NiDeclareRTTI;
    NiDeclareClone(NiTransformController);

public:
    explicit NiTransformController(NiTransformInterpolator* interpolator = nullptr);
    ~NiTransformController() override;

    NiTransformInterpolator* GetInterpolator() const { return m_spInterpolator; }
    // Also takes the interpolator's key range as this controller's.
    void SetInterpolator(NiTransformInterpolator* interpolator);

    // Writes the transform at the scaled time into the target when it is a scene object.
    void Update(float time) override;

private:
    NiTransformInterpolatorPtr m_spInterpolator;
};

NiSmartPointer(NiTransformController);
