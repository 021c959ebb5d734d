/*
 * Loads an engine font in two stages: the file is parsed into the description, then its one-byte
 * coverage atlas is widened to RGBA32 and wrapped in a source texture. A font that fails at either
 * stage is deleted and never handed out.
 */
#include "platform/engine/renderer/NiFont.h"

NiImplementRTTI(NiFont, NiObject);

NiFont* NiFont::Create(NiDX9Renderer* renderer, const char* path) {
    NiFont* font = new NiFont;
    if (font && !font->Load(renderer, path)) {
        delete font;
        return nullptr;
    }
    return font;
}

bool NiFont::Load(NiDX9Renderer* renderer, const char* path) {
    if (!m_kDescription.ReadFile(path))
        return false;
    const NiFontDescription& d = m_kDescription;
    m_spAtlas = NiPixelData::Create(d.atlasWidth, d.atlasHeight, NiPixelFormat::RGBA32);
    if (!m_spAtlas)
        return false;
    uint8_t* texel = m_spAtlas->GetPixels();
    // The description has already checked that the atlas holds exactly width x height bytes, so
    // this writes one texel per pixel; coverage 128 becomes 255, 255, 255, 128.
    for (uint8_t coverage : d.atlas) {
        texel[0] = texel[1] = texel[2] = 255;
        texel[3] = coverage;
        texel += 4;
    }
    m_spTexture = NiSourceTexture::Create(m_spAtlas);
    if (!m_spTexture)
        return false;
    m_pkRenderer = renderer;
    return true;
}
