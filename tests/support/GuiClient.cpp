/*
 * Paints a software screen image and hands the renderer the painted rectangles; SetScreen must
 * come first, as it creates the image that Paint and FlushDirty dereference.
 */
#include "tests/support/GuiClient.h"

namespace pettest {

void GuiClient::SetScreen(int32_t width, int32_t height, int32_t format) {
    renderer_->SetScreenSize(width, height);
    screen_ = std::make_unique<GuiImage>(width, height, format);
    // The new image starts zeroed, so rectangles painted on the old one no longer describe it.
    dirty_.clear();
}

void GuiClient::Paint(const RECT& area, uint32_t texel) {
    screen_->FillRect(area, texel);
    dirty_.push_back(area);
}

void GuiClient::FlushDirty() {
    renderer_->Flush(dirty_.data(), int32_t(dirty_.size()), screen_->Get());
    dirty_.clear();
}

}  // namespace pettest
