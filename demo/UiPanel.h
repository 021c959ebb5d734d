#pragma once
// The small interface petview draws as the game's GUI library does, through the UI renderer the
// canvas hands out: a panel texture with the sample's title in Chinese (GBK), and lines of figures
// in a Latin font. The fonts are the canvas's.

#include <cstdint>
#include <string>
#include <vector>

class IApp;
class IUIRenderer;

namespace petview {

class UiPanel {
public:
    // Adds the fonts to the canvas and loads the panel texture; false without a UI renderer.
    bool Init(IApp& app, int32_t width);
    // The window's new width, which the panel keeps within.
    void Resize(int32_t width);
    // Draws the panel with the lines under the title; inside a frame, while a camera's target is open.
    void Draw(const std::vector<std::string>& lines);
    bool HasTexture() const { return panel_ >= 0; }

private:
    IUIRenderer* ui_ = nullptr;
    int32_t panel_ = -1;
    std::string title_;
    int32_t width_ = 0;
};

}  // namespace petview
