#pragma once
// The client's GUI library as the UI renderer meets it: it holds the renderer the canvas hands
// out (ICanvas::GetUIRenderer) and calls nothing but IUIRenderer slots. A software-drawn screen
// paints into its own image, remembers the rectangles it painted, and flushes them.

#include <memory>
#include <vector>

#include "app/core/IUIRenderer.h"
#include "tests/support/GuiImage.h"

namespace pettest {

class GuiClient {
public:
    explicit GuiClient(IUIRenderer* renderer) : renderer_(renderer) {}

    IUIRenderer* Renderer() const { return renderer_; }
    IUIRenderer* operator->() const { return renderer_; }

    // One frame of the GUI: BeginFrame, what draw does with the renderer, EndFrame.
    template <typename Draw>
    void Frame(Draw&& draw) {
        renderer_->BeginFrame();
        draw(*renderer_);
        renderer_->EndFrame();
    }

    // The screen the GUI lays out on (SetScreenSize), with a software image of its size.
    void SetScreen(int32_t width, int32_t height, int32_t format);
    GuiImage& Screen() { return *screen_; }
    // Paints area of the software screen (right and bottom included) and remembers it as dirty.
    void Paint(const RECT& area, uint32_t texel);
    // Flush of the rectangles painted since the last flush, then forgets them.
    void FlushDirty();
    const std::vector<RECT>& Dirty() const { return dirty_; }

private:
    IUIRenderer* renderer_;
    std::unique_ptr<GuiImage> screen_;
    std::vector<RECT> dirty_;
};

}  // namespace pettest
