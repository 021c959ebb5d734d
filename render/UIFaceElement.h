#pragma once
// One element of a canvas face: something the face draws into its texture through the UI renderer,
// in the order of its key. The face gives it an id when it is added and owns it from then on.

#include <cstdint>

#include "platform/engine/core/NiMemory.h"

class gbUIRenderer;

namespace GFX {

class IUIFaceElement : public NiMemObject {
public:
    virtual ~IUIFaceElement() = default;
    // Draws the element inside the UI renderer's frame, on the face's target.
    virtual void Draw(gbUIRenderer& renderer) = 0;
    // The element kind: 1 for text.
    virtual int32_t GetType() const = 0;
    // -1 until the element is added to a face.
    virtual int32_t GetId() const { return id_; }

    int32_t GetOrder() const { return order_; }
    void SetId(int32_t id) { id_ = id; }

protected:
    explicit IUIFaceElement(int32_t order) : order_(order) {}

private:
    int32_t id_ = -1;
    int32_t order_;
};

}  // namespace GFX
