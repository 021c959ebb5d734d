#pragma once
// A texture face: a render-target texture that the UI renderer draws a list of elements into, and
// the square engine quad it is shown on (textured, alpha-blended, depth-tested, emissive white). The
// face redraws only after its element list changed, at most once per frame.

#include <cstdint>
#include <vector>

#include "platform/engine/math/NiPoint3.h"
#include "platform/engine/renderer/NiRenderTargetGroup.h"
#include "platform/engine/renderer/NiRenderedTexture.h"
#include "platform/engine/scene/NiTriShape.h"
#include "platform/win/WinTypes.h"
#include "render/UIFaceElement.h"

class gbUIRenderer;
class NiDX9Renderer;

namespace GFX {

class CUIFace {
public:
    // A dirty face with no elements: its target of targetWidth x targetHeight pixels on the
    // application's renderer, and a quadWidth x quadHeight quad at the centre facing along the
    // normal (a normal that is not of unit length leaves the quad unrotated at the origin).
    CUIFace(float quadWidth, float quadHeight, const NiPoint3* centre, const NiPoint3* normal, uint32_t targetWidth,
            uint32_t targetHeight);
    ~CUIFace();
    CUIFace(const CUIFace&) = delete;
    CUIFace& operator=(const CUIFace&) = delete;

    // Makes the target texture when there is none, and a render-target group on it in place of any
    // previous one. Either stays null when the renderer refuses.
    void CreateTarget(uint32_t width, uint32_t height);
    void BuildQuad(float width, float height, const NiPoint3* centre, const NiPoint3* normal);

    // Takes the element, gives it the next id and files it after the last element whose order key
    // is not greater. 0 for no element, else 1.
    int32_t AddElement(IUIFaceElement* element);
    // A new text element; its id, or -1 when it could not be made.
    int32_t AddTextElement(const char* text, const char* font, uint32_t colour, const RECT& rectangle, uint32_t format,
                           uint32_t flags, int32_t order);
    // Deletes the first element with the id; nothing for an id not in the list.
    void RemoveElement(int32_t id);
    // By order key, equal keys kept in their order.
    void SortElements();
    void SetDirty() { dirty_ = 1; }
    bool IsDirty() const { return dirty_ != 0; }
    // The quad, with a reference.
    NiTriShapePtr GetNode() const { return quad_; }

    // When dirty: the target cleared and every element drawn into it with the UI renderer, in list
    // order. Clean afterwards, also when the target could not be begun (outside a frame, another
    // target in use) or there is no UI renderer; nothing is drawn then.
    void Redraw(gbUIRenderer* renderer);
    // Lets go of the quad, the group and the texture and deletes every element.
    void Release();

    const std::vector<IUIFaceElement*>& GetElements() const { return elements_; }
    NiRenderedTexture* GetTargetTexture() const { return targetTexture_; }
    NiRenderTargetGroup* GetTargetGroup() const { return targetGroup_; }

private:
    uint8_t dirty_ = 1;
    NiTriShapePtr quad_;
    NiRenderedTexturePtr targetTexture_;
    NiRenderTargetGroupPtr targetGroup_;
    std::vector<IUIFaceElement*> elements_;
    int32_t nextId_ = 0;
    uint32_t targetWidth_ = 0;
    uint32_t targetHeight_ = 0;
};

}  // namespace GFX
