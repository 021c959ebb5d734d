#pragma once
// The renderer's sorter: opaque geometry is drawn at once, every blending geometry is kept and drawn
// back to front when the scene finishes. Unlike a sorter that honours no-sort hints, it sorts every
// blending geometry, whatever its flags say.

#include "platform/engine/renderer/NiBackToFrontAccumulator.h"

#include <cstdint>

class KivAlphaAccumulator : public NiBackToFrontAccumulator {
    // The type record "KivAlphaAccumulator" (GetRTTI), whose base is the back-to-front sorter's.
    NiDeclareRTTI;
    // The copy step behind Clone: a new sorter with both flags of this one.
    NiDeclareClone(KivAlphaAccumulator);

public:
    KivAlphaAccumulator() = default;
    ~KivAlphaAccumulator() override = default;

    // The streaming and comparison operations are the back-to-front sorter's.
    bool LoadBinary(NiStream& stream) override;
    bool LinkObject(NiStream& stream) override;
    bool RegisterStreamables(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool IsEqual(NiObject* other) override;

    // The renderer's hand-over of each visible array of the scene: RegisterObjects.
    void RegisterObjectArray(NiVisibleArray& array) override;
    // Queues every geometry whose alpha property blends, in order, and draws every other one at
    // once; a geometry with no property state or alpha property counts as opaque.
    void RegisterObjects(NiVisibleArray& array);

    // Copied by Clone and consulted by nothing.
    bool GetObserveNoSortHint() const { return observeNoSortHint_ != 0; }
    void SetObserveNoSortHint(bool observe) { observeNoSortHint_ = observe ? 1 : 0; }
    // When set, an item's depth is that of the near side of its world bound.
    bool GetSortByClosestPoint() const { return sortByClosestPoint_ != 0; }
    void SetSortByClosestPoint(bool closest) { sortByClosestPoint_ = closest ? 1 : 0; }

protected:
    // The queue into the item and depth arrays, each depth the world bound's centre along the
    // camera's viewing direction (its world x axis), then sorted ascending.
    void Sort() override;

private:
    uint8_t observeNoSortHint_ = 1;
    uint8_t sortByClosestPoint_ = 0;
};

NiSmartPointer(KivAlphaAccumulator);
