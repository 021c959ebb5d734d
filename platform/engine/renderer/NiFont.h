#pragma once
// An engine font: glyph metrics and a coverage atlas loaded from an engine font file (".nff",
// see docs/formats.md) through the engine's file factory, so from an application's archives too.
// The atlas is also kept as RGBA32 pixel data (white texels whose alpha is the coverage) and as a
// source texture made from it, for the 2D string that draws with the font.

#include "platform/engine/core/NiObject.h"
#include "platform/engine/images/NiPixelData.h"
#include "platform/engine/images/NiSourceTexture.h"
#include "platform/engine/renderer/NiFontDescription.h"

class NiDX9Renderer;

class NiFont : public NiObject {
    NiDeclareRTTI;

public:
    // The font in the file, for drawing with the renderer (which may be null); null when the file
    // cannot be read or is not a valid engine font.
    static NiFont* Create(NiDX9Renderer* renderer, const char* path);

    const NiFontDescription& GetDescription() const { return m_kDescription; }
    const char* GetName() const { return m_kDescription.name.c_str(); }
    unsigned int GetPixelHeight() const { return m_kDescription.pixelHeight; }
    unsigned int GetLineHeight() const { return m_kDescription.lineHeight; }
    int GetAscent() const { return m_kDescription.ascent; }
    // The glyph of a character code (a byte, or GBK lead x 256 + trail), or null.
    const NiFontGlyph* GetGlyph(uint32_t code) const { return m_kDescription.FindGlyph(code); }

    NiPixelData* GetAtlasPixelData() const { return m_spAtlas; }
    NiSourceTexture* GetTexture() const { return m_spTexture; }
    NiDX9Renderer* GetRenderer() const { return m_pkRenderer; }

    // Writes the font to a disk file (a Windows path).
    bool SaveFile(const char* path) const { return m_kDescription.WriteFile(path); }

private:
    NiFont() = default;
    bool Load(NiDX9Renderer* renderer, const char* path);

    NiFontDescription m_kDescription;
    NiPixelDataPtr m_spAtlas;
    NiPointer<NiSourceTexture> m_spTexture;
    NiDX9Renderer* m_pkRenderer = nullptr;  // not owned: the renderer outlives its fonts
};

using NiFontPtr = NiPointer<NiFont>;
