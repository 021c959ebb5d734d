// The renderer object: its creation and release, device loss, the frame bracket, queued texture
// draws, and the back texture that shows the GUI's software image cell by cell.

#include "ui/gbUIRenderer.h"

#include <algorithm>

#include "ui/CGUIRenderDriver.h"
#include "ui/UIDrawContext.h"
#include "ui/UIRendererInstance.h"
#include "ui/UITextureStore.h"

namespace {

gbUIRenderer* g_singleton = nullptr;
uint32_t g_lastSerial = 0;

constexpr int32_t kCellSize = 32;

}  // namespace

gbUIRenderer* GetLiveUIRenderer() { return g_singleton; }

gbUIRenderer::gbUIRenderer() : serial_(++g_lastSerial) { Init(); }

void gbUIRenderer::Init() {
    g_singleton = this;
    textureStore_ = UITextureStore::Get();
    drawContext_ = UIDrawContext::Get();
    clipTop_ = 0;
    clipLeft_ = 0;
    clipHeight_ = screenHeight_;
    clipWidth_ = screenWidth_;
    clipEnabled_ = 0;
    blendMode_ = 2;
    backTexture_ = 0;
    cellCount_ = 0;
    renderDriver_ = new Zorui::CGUIRenderDriver;
}

int32_t gbUIRenderer::Release() {
    if (g_singleton == this)
        g_singleton = nullptr;
    return ISimpleInterface::Release();
}

void gbUIRenderer::DeletingDtor(uint8_t flags) {
    if (flags & 1)
        delete this;
    else
        this->~gbUIRenderer();
}

gbUIRenderer::~gbUIRenderer() {
    delete textureStore_;
    delete drawContext_;
    delete renderDriver_;
    if (g_singleton == this)
        g_singleton = nullptr;
}

bool gbUIRenderer::OnLostDevice(uint32_t) {
    if (drawContext_)
        drawContext_->OnLostDevice();
    if (renderDriver_)
        renderDriver_->OnLostDevice();
    insideFrame_ = 0;
    return true;
}

bool gbUIRenderer::OnResetDevice(bool beforeReset, void*) {
    if (beforeReset)
        return true;
    if (renderDriver_)
        renderDriver_->OnResetDevice();
    if (drawContext_)
        drawContext_->OnResetDevice();
    return true;
}

bool gbUIRenderer::CanDraw() const {
    return drawContext_ && drawContext_->GetSprite() && !drawContext_->IsDeviceLost();
}

void gbUIRenderer::BeginFrame() {
    if (drawContext_ && drawContext_->IsDeviceLost())
        return;
    if (drawContext_)
        drawContext_->BeginSprite();
    if (clipEnabled_) {
        clipEnabled_ = 0;
        EnableClip(true);
    }
    insideFrame_ = 1;
}

void gbUIRenderer::EndFrame() {
    if (drawContext_ && drawContext_->IsDeviceLost())
        return;
    if (drawContext_)
        drawContext_->EndSprite();
    insideFrame_ = 0;
    // Nothing reads the queued draws; kept past the frame they would only pile up.
    drawItems_.clear();
}

void gbUIRenderer::QueueTextureDraw(int32_t texture, int32_t first, int32_t second, float third, float fourth,
                                    float fifth) {
    const TextureRect* record = textureStore_ ? textureStore_->GetEntry(texture) : nullptr;
    if (!record)
        return;
    drawItems_.push_back({third, fourth, fifth, texture, record->tint, 0u, first, second, record->left, record->top,
                          record->width, record->height, third, fourth, fifth});
}

void gbUIRenderer::SetScreenSize(int32_t width, int32_t height) {
    // A side below 1 would ask for a back texture of no size.
    if (width < 1 || height < 1)
        return;
    screenWidth_ = width;
    screenHeight_ = height;
    // The old back texture's index was never handed out, so nobody else can be drawing it.
    if (cellCount_ > 0)
        ReleaseTexture(backTexture_);
    backTexture_ = CreateTexture(width, height, 1);
    cellRows_ = height / kCellSize + 1;
    cellColumns_ = width / kCellSize + 1;
    cellCount_ = cellRows_ * cellColumns_;
    dirtyMarks_.resize(size_t(cellCount_), false);
    FillTexture(backTexture_, 0);
}

void gbUIRenderer::Flush(const RECT* rectangles, int32_t count, const ClientImage* image) {
    // Before the first SetScreenSize there is no grid, and index 0 would be the GUI's own texture.
    if (!image || cellCount_ == 0)
        return;
    std::fill(dirtyMarks_.begin(), dirtyMarks_.end(), false);
    for (int32_t i = 0; rectangles && i < count; ++i) {
        const RECT& r = rectangles[i];
        if (r.right < r.left || r.bottom < r.top)
            continue;
        const int32_t firstColumn = r.left / kCellSize, lastColumn = r.right / kCellSize;
        const int32_t firstRow = r.top / kCellSize, lastRow = r.bottom / kCellSize;
        if (lastColumn < 0 || firstColumn >= cellColumns_ || lastRow < 0 || firstRow >= cellRows_)
            continue;
        // Clamped so that a rectangle reaching past the grid marks the edge cells and nothing beyond.
        const int32_t c0 = std::max(firstColumn, 0), c1 = std::min(lastColumn, cellColumns_ - 1);
        const int32_t r0 = std::max(firstRow, 0), r1 = std::min(lastRow, cellRows_ - 1);
        for (int32_t row = r0; row <= r1; ++row) {
            for (int32_t column = c0; column <= c1; ++column)
                dirtyMarks_[size_t(row * cellColumns_ + column)] = true;
        }
    }
    for (int32_t column = 0; column < cellColumns_; ++column) {
        for (int32_t row = 0; row < cellRows_; ++row) {
            if (!dirtyMarks_[size_t(row * cellColumns_ + column)])
                continue;
            const int32_t left = kCellSize * column, top = kCellSize * row;
            const int32_t w = left + kCellSize > image->width ? image->width - left : kCellSize;
            const int32_t h = top + kCellSize > image->height ? image->height - top : kCellSize;
            const RECT cell = {left, top, left + w - 1, top + h - 1};
            WritePixelsRect(backTexture_, 0, 0, image, &cell);
        }
    }
    DrawTexture(backTexture_, 0, 0, image->height, image->width);
}
