/*
 * Turns a text into textured screen-space triangles, keeps them between frames and draws them in
 * one call. The setters mark the geometry stale and Draw rebuilds it when needed, so a run of
 * changes costs one rebuild. Measuring does not use the stored geometry: it walks the text itself,
 * and its treatment of double-byte codes, newlines and absent glyphs must stay in step with the
 * rebuild, or measured and drawn text will differ.
 */
#include "platform/engine/renderer/NiString2D.h"

#include "platform/engine/renderer/NiD3DValues.h"
#include "platform/engine/renderer/NiDX9Renderer.h"

#include <algorithm>

NiImplementRTTI(NiString2D, NiObject);

namespace {

// XYZRHW marks positions as already in screen pixels, so no transform is applied. The flags must
// match the field order of ScreenVertex: position with rhw, colour, then one texture coordinate
// pair.
constexpr DWORD SCREEN_FVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// The character code at text[i] and its length: a GBK double-byte character is one code.
uint32_t NextCode(const std::string& text, size_t i, size_t& length) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // Bytes 0xC4 0xE3 give 196 x 256 + 227 = 50403 with length 2. A lead byte that ends the text
    // has no partner and counts as a code of its own.
    if (lead >= 0x81 && lead <= 0xFE && i + 1 < text.size()) {
        length = 2;
        return lead * 256u + static_cast<unsigned char>(text[i + 1]);
    }
    length = 1;
    return lead;
}

}  // namespace

NiString2D::NiString2D(NiFont* font, unsigned int flags, unsigned int maxStringLen, const char* text,
                       const NiColorA& color, short x, short y)
    : m_spFont(font), m_uiFlags(flags), m_uiMaxStringLen(maxStringLen), m_kColor(color), m_sX(x), m_sY(y) {
    m_kText.reserve(maxStringLen);
    SetText(text);
}

NiString2D::~NiString2D() = default;

void NiString2D::SetText(const char* text) {
    const char* value = text ? text : "";
    // Setting the same text again keeps the geometry, so a caller may do so every frame without
    // causing rebuilds.
    if (m_kText == value)
        return;
    m_kText = value;
    m_bGeometryValid = false;
}

void NiString2D::SetPosition(short x, short y) {
    if (x == m_sX && y == m_sY)
        return;
    m_sX = x;
    m_sY = y;
    m_bGeometryValid = false;
}

void NiString2D::SetColor(const NiColorA& color) {
    m_kColor = color;
    // The colour is stored in every vertex, so a new colour needs new geometry.
    m_bGeometryValid = false;
}

void NiString2D::SetFont(NiFont* font) {
    m_spFont = font;
    m_bGeometryValid = false;
}

void NiString2D::GetTextExtent(unsigned int& width, unsigned int& height) const {
    width = 0;
    height = 0;
    if (!m_spFont)
        return;
    int line = 0;
    // An empty text has height 0, while each newline adds a line even when nothing follows it:
    // "A\n" is two lines high.
    unsigned int lines = m_kText.empty() ? 0 : 1;
    for (size_t i = 0; i < m_kText.size();) {
        size_t length = 1;
        const uint32_t code = NextCode(m_kText, i, length);
        i += length;
        if (code == '\n') {
            line = 0;
            ++lines;
            continue;
        }
        if (const NiFontGlyph* glyph = m_spFont->GetGlyph(code))
            line += glyph->advance;
        // Advances are signed, so the running width can fall below 0; clamping first keeps -3 from
        // becoming a huge unsigned width. The width follows pen movement, not the glyph
        // rectangles.
        width = std::max(width, static_cast<unsigned int>(std::max(line, 0)));
    }
    height = lines * m_spFont->GetLineHeight();
}

void NiString2D::RebuildGeometry() {
    m_kVertices.clear();
    // Set before the early returns, so an empty result is also remembered until a setter changes
    // something.
    m_bGeometryValid = true;
    if (!m_spFont)
        return;
    const NiFontDescription& font = m_spFont->GetDescription();
    if (font.atlasWidth == 0 || font.atlasHeight == 0)
        return;
    const float atlasWidth = static_cast<float>(font.atlasWidth);
    const float atlasHeight = static_cast<float>(font.atlasHeight);
    const uint32_t color = NiD3DPackColor(m_kColor.r, m_kColor.g, m_kColor.b, m_kColor.a);

    // Pixel centres lie on whole coordinates: the half-pixel shift puts texels on pixels exactly.
    float penX = m_sX - 0.5f;
    // The position is the top of the line and the baseline lies the ascent below it: y 10 with
    // ascent 12 gives 21.5.
    float baseline = m_sY + static_cast<float>(font.ascent) - 0.5f;
    for (size_t i = 0; i < m_kText.size();) {
        size_t length = 1;
        const uint32_t code = NextCode(m_kText, i, length);
        i += length;
        if (code == '\n') {
            penX = m_sX - 0.5f;
            baseline += static_cast<float>(font.lineHeight);
            continue;
        }
        const NiFontGlyph* glyph = m_spFont->GetGlyph(code);
        if (!glyph)
            continue;
        // A glyph with an empty rectangle, such as a space may have, adds no vertices but still
        // moves the pen.
        if (glyph->width > 0 && glyph->height > 0) {
            // Screen y grows downwards, so the glyph's rise above the baseline is subtracted. Pen
            // 99.5 and baseline 21.5 with left 1, top 9, width 6 and height 9 give a quad from
            // (100.5, 12.5) to (106.5, 21.5).
            const float left = penX + glyph->left;
            const float top = baseline - glyph->top;
            const float right = left + glyph->width;
            const float bottom = top + glyph->height;
            // Texel positions become fractions of the atlas: x 64 and width 16 in an atlas 256
            // wide give u from 0.25 to 0.3125.
            const float u0 = glyph->x / atlasWidth;
            const float v0 = glyph->y / atlasHeight;
            const float u1 = (glyph->x + glyph->width) / atlasWidth;
            const float v1 = (glyph->y + glyph->height) / atlasHeight;
            // Two triangles share the diagonal from top left to bottom right; a plain triangle
            // list has no indices, so those two corners are repeated.
            const ScreenVertex quad[6] = {
                {left, top, 0.0f, 1.0f, color, u0, v0},     {right, top, 0.0f, 1.0f, color, u1, v0},
                {right, bottom, 0.0f, 1.0f, color, u1, v1}, {left, top, 0.0f, 1.0f, color, u0, v0},
                {right, bottom, 0.0f, 1.0f, color, u1, v1}, {left, bottom, 0.0f, 1.0f, color, u0, v1},
            };
            m_kVertices.insert(m_kVertices.end(), quad, quad + 6);
        }
        penX += glyph->advance;
    }
}

void NiString2D::Draw(NiDX9Renderer* renderer) {
    if (!m_spFont || !renderer || !renderer->IsRenderTargetGroupActive())
        return;
    IDirect3DDevice9* device = renderer->GetD3DDevice();
    if (!device)
        return;
    if (!m_bGeometryValid)
        RebuildGeometry();
    if (m_kVertices.empty())
        return;
    IDirect3DBaseTexture9* texture = renderer->GetD3DTexture(m_spFont->GetTexture());
    if (!texture)
        return;

    // Screen text: no lighting, depth, fog or culling; the atlas's coverage alpha blends the glyphs.
    renderer->ApplyScreenSpaceStates(texture);
    device->SetFVF(SCREEN_FVF);
    // Five visible glyphs make 30 vertices, hence 10 triangles. The vertices are read from the
    // vector during the call, so no vertex buffer has to be kept or restored after a device reset.
    device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(m_kVertices.size() / 3), m_kVertices.data(),
                            sizeof(ScreenVertex));
}
