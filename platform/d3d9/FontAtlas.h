// Glyph pages of a D3DX font: managed A8R8G8B8 textures of white texels whose alpha is the glyph
// coverage, filled shelf by shelf. A CPU copy of each page collects new glyphs, and Upload sends
// the rows that changed since the last upload.
#pragma once

#include "platform/d3d9/d3d9.h"

#include <cstdint>
#include <memory>
#include <vector>

class FontAtlas {
public:
    struct Slot {
        int page = -1;
        RECT area = {0, 0, 0, 0};  // texels of the glyph in its page
    };

    FontAtlas() = default;
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;
    ~FontAtlas();

    // pageSize: width and height of each page, at least the tallest glyph plus 2.
    void Init(IDirect3DDevice9* device, UINT pageSize);

    // Places a width x height coverage image; false when no page can be made for it.
    bool Add(const uint8_t* coverage, int width, int height, Slot* slot);
    // Sends the changed rows of every page to its texture.
    void Upload();

    IDirect3DTexture9* Texture(int page) const { return pages_[size_t(page)]->texture; }
    UINT PageSize() const { return pageSize_; }

private:
    struct Page {
        IDirect3DTexture9* texture = nullptr;
        std::vector<uint32_t> texels;
        int shelfX = 1, shelfY = 1, shelfHeight = 0;
        int dirtyTop = 0, dirtyBottom = 0;  // rows [top, bottom) not yet uploaded
    };
    bool NewPage();

    IDirect3DDevice9* device_ = nullptr;
    UINT pageSize_ = 0;
    std::vector<std::unique_ptr<Page>> pages_;
};
