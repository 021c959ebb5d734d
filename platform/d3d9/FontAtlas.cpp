// Shelf packing of glyphs into pages, one texel of space around each so that filtering never
// reaches a neighbour.

#include "platform/d3d9/FontAtlas.h"

#include <algorithm>
#include <cstring>

namespace {

// More pages than this means text of thousands of distinct glyphs at a large size; further
// glyphs are not drawn rather than taking memory without bound.
constexpr size_t kMaxPages = 32;

}  // namespace

// Each page holds its texture as a plain COM pointer, so the reference that CreateTexture handed
// out is given back here.
FontAtlas::~FontAtlas() {
    for (const auto& page : pages_)
        page->texture->Release();
}

void FontAtlas::Init(IDirect3DDevice9* device, UINT pageSize) {
    device_ = device;
    pageSize_ = pageSize;
}

// The page joins pages_ only after its texture exists, so a failure leaves the list, and the page
// being filled, as they were.
bool FontAtlas::NewPage() {
    if (pages_.size() >= kMaxPages)
        return false;
    auto page = std::make_unique<Page>();
    if (FAILED(device_->CreateTexture(pageSize_, pageSize_, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &page->texture,
                                      nullptr)))
        return false;
    // White with alpha 0: where filtering mixes a glyph's edge with the gap, only alpha fades and
    // the colour stays white.
    page->texels.assign(size_t(pageSize_) * pageSize_, 0x00FFFFFFu);
    // The whole page starts as changed, so the first Upload also fills the texels that no glyph
    // covers.
    page->dirtyTop = 0;
    page->dirtyBottom = int(pageSize_);
    pages_.push_back(std::move(page));
    return true;
}

// Only the last page takes glyphs; space left on earlier pages is not searched again.
bool FontAtlas::Add(const uint8_t* coverage, int width, int height, Slot* slot) {
    const int size = int(pageSize_);
    // The 2 is the empty texel on either side: a page of 256 takes a glyph of at most 254 x 254.
    if (width <= 0 || height <= 0 || width + 2 > size || height + 2 > size)
        return false;
    if (pages_.empty() && !NewPage())
        return false;
    Page* page = pages_.back().get();
    // On a page of 256 with shelfX at 250, a width of 5 still fits (250 + 5 + 1 = 256) and leaves
    // column 255 empty; a width of 6 starts the next shelf.
    if (page->shelfX + width + 1 > size) {  // next shelf
        page->shelfY += page->shelfHeight + 1;
        page->shelfX = 1;
        page->shelfHeight = 0;
    }
    if (page->shelfY + height + 1 > size) {
        if (!NewPage())
            return false;
        page = pages_.back().get();
    }
    const int x = page->shelfX, y = page->shelfY;
    for (int row = 0; row < height; ++row) {
        uint32_t* dst = &page->texels[size_t(y + row) * pageSize_ + size_t(x)];
        for (int col = 0; col < width; ++col)
            dst[col] = uint32_t(coverage[size_t(row) * size_t(width) + size_t(col)]) << 24 | 0x00FFFFFFu;
    }
    page->shelfX += width + 1;
    page->shelfHeight = std::max(page->shelfHeight, height);
    // Equal bounds mean that nothing is waiting. They must be replaced, not merged, because the
    // minimum with a cleared dirtyTop of 0 would stretch the range up to row 0.
    if (page->dirtyTop == page->dirtyBottom) {
        page->dirtyTop = y;
        page->dirtyBottom = y + height;
    } else {
        page->dirtyTop = std::min(page->dirtyTop, y);
        page->dirtyBottom = std::max(page->dirtyBottom, y + height);
    }
    slot->page = int(pages_.size()) - 1;
    slot->area = {x, y, x + width, y + height};
    return true;
}

void FontAtlas::Upload() {
    for (const auto& page : pages_) {
        if (page->dirtyTop == page->dirtyBottom)
            continue;
        const RECT rows = {0, page->dirtyTop, LONG(pageSize_), page->dirtyBottom};
        D3DLOCKED_RECT locked;
        // pBits points at the first locked row, hence y - rows.top below. Rows are copied singly
        // because the texture's pitch may be larger than the page's row.
        if (SUCCEEDED(page->texture->LockRect(0, &locked, &rows, 0))) {
            for (int y = rows.top; y < rows.bottom; ++y)
                std::memcpy(static_cast<uint8_t*>(locked.pBits) + size_t(y - rows.top) * size_t(locked.Pitch),
                            &page->texels[size_t(y) * pageSize_], size_t(pageSize_) * 4);
            page->texture->UnlockRect(0);
        }
        page->dirtyTop = page->dirtyBottom = 0;
    }
}
