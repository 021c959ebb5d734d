#pragma once
// One registered font of the UI: the D3DX font and what it was registered with.

#include <cstdint>
#include <string>

#include "platform/d3d9/d3dx9core.h"

class UIFont {
public:
    // Creates the D3DX font on the device; a failed creation leaves GetFont() null. The face is
    // recorded only: the font takes the system's default face for its character set.
    UIFont(IDirect3DDevice9* device, const std::string& key, const std::string& face, int32_t height, uint8_t underline,
           uint8_t bold, uint8_t italic);
    ~UIFont();
    UIFont(const UIFont&) = delete;
    UIFont& operator=(const UIFont&) = delete;

    ID3DXFont* GetFont() const { return font_; }
    const std::string& GetFace() const { return face_; }
    const std::string& GetKey() const { return key_; }
    int32_t GetHeight() const { return height_; }
    bool IsUnderlined() const { return underline_ != 0; }
    bool IsBold() const { return bold_ != 0; }
    bool IsItalic() const { return italic_ != 0; }

private:
    ID3DXFont* font_ = nullptr;
    std::string face_;
    std::string key_;
    int32_t height_;
    uint8_t underline_;
    uint8_t bold_;
    uint8_t italic_;
};
