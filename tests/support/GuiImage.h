#pragma once
// A software image of the client's GUI library, as it hands it to the UI renderer: a ClientImage
// record over its own rows, in any of the three formats (0: 1-5-5-5, 1: 4-4-4-4, 2: 8-8-8-8 ARGB).

#include <cstdint>
#include <vector>

#include "app/core/IUIRenderer.h"

namespace pettest {

class GuiImage {
public:
    // Zeroed texels; a pitch of 0 packs the rows tight.
    GuiImage(int32_t width, int32_t height, int32_t format, int32_t pitch = 0);
    GuiImage(const GuiImage&) = delete;
    GuiImage& operator=(const GuiImage&) = delete;

    static int32_t TexelBytes(int32_t format) { return format == 2 ? 4 : 2; }

    const ClientImage* Get() const { return &record_; }
    // The record itself, for images with impossible geometry.
    ClientImage& Record() { return record_; }
    int32_t Width() const { return record_.width; }
    int32_t Height() const { return record_.height; }

    // Texels in the image's own format.
    void Set(int32_t x, int32_t y, uint32_t texel);
    uint32_t At(int32_t x, int32_t y) const;
    void Fill(uint32_t texel);
    // The texels of area, right and bottom included.
    void FillRect(const RECT& area, uint32_t texel);

private:
    std::vector<uint8_t> bytes_;
    ClientImage record_;
};

}  // namespace pettest
