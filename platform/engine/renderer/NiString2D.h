#pragma once
// A line of screen text in an engine font, drawn at a pixel position (its top-left corner) on the
// current render target. The text is taken literally; its screen geometry is built on the first
// draw and again whenever the text, font, colour or position changed. A string made with a null
// font keeps it and draws nothing.

#include "platform/engine/core/NiObject.h"
#include "platform/engine/math/NiColor.h"
#include "platform/engine/renderer/NiFont.h"

#include <string>
#include <vector>

class NiDX9Renderer;

class NiString2D : public NiObject {
    NiDeclareRTTI;

public:
    // maxStringLen is the room kept for the text; longer texts still fit.
    NiString2D(NiFont* font, unsigned int flags, unsigned int maxStringLen, const char* text, const NiColorA& color,
               short x, short y);
    ~NiString2D() override;

    // The text exactly as given ("%" included); null is the empty text.
    void SetText(const char* text);
    const char* GetText() const { return m_kText.c_str(); }

    void SetPosition(short x, short y);
    void GetPosition(short& x, short& y) const {
        x = m_sX;
        y = m_sY;
    }
    void SetColor(const NiColorA& color);
    const NiColorA& GetColor() const { return m_kColor; }
    void SetFont(NiFont* font);
    NiFont* GetFont() const { return m_spFont; }
    unsigned int GetFlags() const { return m_uiFlags; }
    unsigned int GetMaxStringLen() const { return m_uiMaxStringLen; }

    // Draws the text on the renderer's current target; nothing without a font, a render target in
    // use or text.
    void Draw(NiDX9Renderer* renderer);
    // Width and height of the text in pixels (lines as wide as the widest).
    void GetTextExtent(unsigned int& width, unsigned int& height) const;

private:
    struct ScreenVertex {
        float x, y, z, rhw;
        uint32_t color;
        float u, v;
    };
    void RebuildGeometry();

    NiFontPtr m_spFont;
    unsigned int m_uiFlags;
    unsigned int m_uiMaxStringLen;
    std::string m_kText;
    NiColorA m_kColor;
    short m_sX;
    short m_sY;
    bool m_bGeometryValid = false;
    std::vector<ScreenVertex> m_kVertices;
};

NiSmartPointer(NiString2D);
