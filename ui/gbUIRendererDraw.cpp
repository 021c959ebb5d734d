// Clipping, the blend mode, the direct primitives and the three texture draws.

#include <algorithm>
#include <vector>

#include "platform/d3d9/d3dx9.h"
#include "ui/UIDrawContext.h"
#include "ui/UITextureStore.h"
#include "ui/gbUIRenderer.h"

namespace {

// The vertex of the direct primitives: a screen position, a colour, unused texture coordinates.
struct UIVertex {
    // Position and rhw come first, then the colour, then the texture pair: the order D3D9 fixes
    // for these FVF flags. Reordering the fields would make the device read one value as another.
    float x, y, z, rhw;
    uint32_t colour;
    float u, v;
};
// The size is also the stride DrawDirect passes to DrawPrimitiveUP: seven four-byte fields, 28
// bytes. Padding would shift every vertex after the first.
static_assert(sizeof(UIVertex) == 28);
constexpr DWORD kUIVertexFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// The vertex of DrawTextureQuad: a screen position and one pair of coordinates per texture.
struct QuadVertex {
    float x, y, z, rhw;
    float u0, v0, u1, v1;
};
// Eight floats with no colour, so the tint of a record has no way into this quad.
static_assert(sizeof(QuadVertex) == 32);
constexpr DWORD kQuadVertexFvf = D3DFVF_XYZRHW | D3DFVF_TEX2;

// An rhw of 1 marks the position as already in screen pixels, with no perspective; the depth of
// 0.5 lies midway in the viewport's range of 0 to 1.
UIVertex Vertex(float x, float y, uint32_t colour) { return {x, y, 0.5f, 1.0f, colour, 0.0f, 0.0f}; }

}  // namespace

void gbUIRenderer::SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) {
    // D3DVIEWPORT9 holds unsigned values, so a negative position would wrap to a huge one.
    // SetClipRect therefore clamps before it calls here. The device is not checked either; both
    // callers do that first.
    const D3DVIEWPORT9 viewport = {DWORD(x), DWORD(y), DWORD(width), DWORD(height), 0.0f, 1.0f};
    drawContext_->GetDevice()->SetViewport(&viewport);
}

void gbUIRenderer::SetClipRect(int32_t top, int32_t left, int32_t height, int32_t width) {
    if (!drawContext_ || drawContext_->IsDeviceLost())
        return;
    // Each edge is clamped by itself, so a rectangle partly off screen is cut, not moved. With a
    // top of -10, a height of 50 and a screen 600 high, t is 0, b is 40 and h is 40.
    const int32_t t = std::max(std::min(top, screenHeight_), 0);
    const int32_t b = std::max(std::min(top + height, screenHeight_), 0);
    const int32_t l = std::max(std::min(left, screenWidth_), 0);
    const int32_t r = std::max(std::min(left + width, screenWidth_), 0);
    const int32_t h = b - t, w = r - l;
    // A rectangle with nothing left on screen is ignored and the former one stays in force. An
    // unchanged one returns early too, which spares ending the batch.
    if (h < 1 || w < 1 || (t == clipTop_ && l == clipLeft_ && h == clipHeight_ && w == clipWidth_))
        return;
    // Stored even while clipping is off, so that a later EnableClip(true) applies the newest
    // rectangle.
    clipTop_ = t;
    clipLeft_ = l;
    clipHeight_ = h;
    clipWidth_ = w;
    if (clipEnabled_ && drawContext_->GetDevice()) {
        // What the batch holds was queued under the old viewport.
        drawContext_->EndSprite();
        SetViewport(l, t, w, h);
    }
}

void gbUIRenderer::GetClipRect(int32_t* top, int32_t* left, int32_t* height, int32_t* width) {
    if (top)
        *top = clipTop_;
    if (left)
        *left = clipLeft_;
    if (height)
        *height = clipHeight_;
    if (width)
        *width = clipWidth_;
}

void gbUIRenderer::EnableClip(bool on) {
    if (!drawContext_ || drawContext_->IsDeviceLost())
        return;
    if (uint8_t(on) == clipEnabled_)
        return;
    clipEnabled_ = on;
    // Sprites already queued belong to the old viewport, so they must be drawn before it changes.
    drawContext_->EndSprite();
    if (!drawContext_->GetDevice())
        return;
    if (on)
        SetViewport(clipLeft_, clipTop_, clipWidth_, clipHeight_);
    else
        SetViewport(0, 0, screenWidth_, screenHeight_);
}

void gbUIRenderer::SetBlendMode(int32_t mode) {
    // A mode outside 0 to 2 is ignored and the previous one is kept.
    if (mode >= 0 && mode <= 2)
        blendMode_ = mode;
}

// Callers must have called BeginSprite, because the sprite can only be flushed inside an open
// batch. The vertices must be UIVertex, as the FVF and the stride assume it.
void gbUIRenderer::DrawDirect(uint32_t primitiveType, uint32_t primitiveCount, const void* vertices) {
    IDirect3DDevice9* device = drawContext_->GetDevice();
    // Everything queued before lies beneath the primitive.
    drawContext_->GetSprite()->Flush();
    device->SetFVF(kUIVertexFvf);
    // The vertex colour alone, whatever texture the batch left bound.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    device->DrawPrimitiveUP(D3DPRIMITIVETYPE(primitiveType), primitiveCount, vertices, sizeof(UIVertex));
    // The batch is still open, and sprites queued after this need texture times colour again. Left
    // on SELECTARG2, they would show as plain rectangles of their tint.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
}

void gbUIRenderer::DrawLine(int32_t y1, int32_t x1, int32_t y2, int32_t x2, uint32_t colour) {
    if (!CanDraw())
        return;
    drawContext_->BeginSprite();
    // D3D9 puts pixel centres on whole coordinates, so the shift of half a pixel moves the point
    // to the pixel's corner.
    const UIVertex line[2] = {Vertex(float(x1) - 0.5f, float(y1) - 0.5f, colour),
                              Vertex(float(x2) - 0.5f, float(y2) - 0.5f, colour)};
    DrawDirect(D3DPT_LINESTRIP, 1, line);
}

void gbUIRenderer::DrawRect(int32_t top, int32_t left, int32_t height, int32_t width, uint32_t colour, bool filled) {
    if (!CanDraw())
        return;
    drawContext_->BeginSprite();
    // With the half-pixel shift the edges fall between pixel centres: a left of 10 and a width of
    // 4 give 9.5 to 13.5, which covers exactly pixels 10 to 13.
    const float l = float(left) - 0.5f, t = float(top) - 0.5f;
    const float r = float(left + width) - 0.5f, b = float(top + height) - 0.5f;
    // The fifth corner repeats the first to close the outline with its fourth segment. The filled
    // fan of two triangles reads only the first four.
    const UIVertex corners[5] = {Vertex(l, t, colour), Vertex(r, t, colour), Vertex(r, b, colour), Vertex(l, b, colour),
                                 Vertex(l, t, colour)};
    if (filled)
        DrawDirect(D3DPT_TRIANGLEFAN, 2, corners);
    else
        DrawDirect(D3DPT_LINESTRIP, 4, corners);
}

void gbUIRenderer::DrawPolygon(const int32_t* points, int32_t count, uint32_t colour, bool filled) {
    // The minimum also protects the unsigned primitive counts below: a filled polygon of one point
    // would give count - 2 = -1, which wraps to a huge number.
    if (!CanDraw() || !points || count < (filled ? 3 : 2))
        return;
    drawContext_->BeginSprite();
    std::vector<UIVertex> vertices(static_cast<size_t>(count));
    // Points are x, y pairs, x first, unlike the y-first arguments of DrawLine, and they get no
    // half-pixel shift. The outline stays open unless the last point repeats the first.
    for (int32_t i = 0; i < count; ++i)
        vertices[size_t(i)] = Vertex(float(points[2 * i]), float(points[2 * i + 1]), colour);
    // The fan spreads from the first point, five points giving three triangles, so it fills convex
    // shapes properly; a concave one can spill over its outline.
    if (filled)
        DrawDirect(D3DPT_TRIANGLEFAN, uint32_t(count - 2), vertices.data());
    else
        DrawDirect(D3DPT_LINESTRIP, uint32_t(count - 1), vertices.data());
}

void gbUIRenderer::DrawTexture(int32_t texture, int32_t top, int32_t left, int32_t height, int32_t width) {
    if (!CanDraw())
        return;
    drawContext_->BeginSprite();
    const TextureRect* record = TakeForDrawing(texture);
    // An empty record would scale by a division by zero.
    if (!record || record->width < 1 || record->height < 1)
        return;
    IDirect3DTexture9* d3dTexture = D3DTextureOf(*record);
    if (!d3dTexture)
        return;
    D3DXMATRIX scale, move, transform;
    D3DXMatrixScaling(&scale, float(width) / float(record->width), float(height) / float(record->height), 1.0f);
    D3DXMatrixTranslation(&move, float(left), float(top), 0.0f);
    // Scaling must come before the move. The other way round the offset would be scaled too: at
    // double size, a left of 10 would land at 20.
    D3DXMatrixMultiply(&transform, &scale, &move);
    const RECT source = {record->left, record->top, record->left + record->width, record->top + record->height};
    const D3DXVECTOR3 origin(0.0f, 0.0f, 0.0f);
    ID3DXSprite* sprite = drawContext_->GetSprite();
    sprite->SetTransform(&transform);
    sprite->Draw(d3dTexture, &source, nullptr, &origin, record->tint);
}

bool gbUIRenderer::DrawTextureRect(int32_t texture, int32_t mode, const RECT* source, const RECT* destination,
                                   uint8_t alpha) {
    if (!CanDraw())
        return false;
    drawContext_->BeginSprite();
    const TextureRect* record = TakeForDrawing(texture);
    if (!record || !source || !destination)
        return false;
    // The caller's alpha replaces that of the tint, whose colour is kept: alpha 0x80 with tint
    // 0xFF336699 gives 0x80336699.
    const uint32_t colour = uint32_t(alpha) << 24 | (record->tint & 0x00FFFFFFu);
    const int32_t sourceWidth = source->right - source->left, sourceHeight = source->bottom - source->top;
    const int32_t destWidth = destination->right - destination->left;
    const int32_t destHeight = destination->bottom - destination->top;
    if (sourceWidth < 1 || sourceHeight < 1 || destWidth < 1 || destHeight < 1)
        return false;
    IDirect3DTexture9* d3dTexture = D3DTextureOf(*record);
    ID3DXSprite* sprite = drawContext_->GetSprite();
    const D3DXVECTOR3 origin(0.0f, 0.0f, 0.0f);
    // Mode 0 stretches the source over the destination; mode 1 repeats it at its own size. The
    // source is the caller's rectangle, not the one stored in the record.
    if (mode == 0) {
        D3DXMATRIX scale, move, transform;
        D3DXMatrixScaling(&scale, float(destWidth) / float(sourceWidth), float(destHeight) / float(sourceHeight), 1.0f);
        D3DXMatrixTranslation(&move, float(destination->left), float(destination->top), 0.0f);
        D3DXMatrixMultiply(&transform, &scale, &move);
        sprite->SetTransform(&transform);
        sprite->Draw(d3dTexture, source, nullptr, &origin, colour);
    } else if (mode == 1) {
        // The extra column and row cover the remainder of the division. A destination 100 wide and
        // a source 32 wide give 100 / 32 + 1 = 4 columns.
        const int32_t columns = destWidth / sourceWidth + 1, rows = destHeight / sourceHeight + 1;
        for (int32_t i = 0; i < columns; ++i) {
            for (int32_t j = 0; j < rows; ++j) {
                const int32_t x = destination->left + i * sourceWidth, y = destination->top + j * sourceHeight;
                // The last tile is cut at the destination's edge instead of squeezed: in that
                // example the fourth starts at 96 and is 4 wide.
                const int32_t tileWidth = x + sourceWidth > destination->right ? destination->right - x : sourceWidth;
                const int32_t tileHeight =
                    y + sourceHeight > destination->bottom ? destination->bottom - y : sourceHeight;
                D3DXMATRIX move;
                D3DXMatrixTranslation(&move, float(x), float(y), 0.0f);
                sprite->SetTransform(&move);
                const RECT tile = {source->left, source->top, source->left + tileWidth, source->top + tileHeight};
                sprite->Draw(d3dTexture, &tile, nullptr, &origin, colour);
            }
        }
    } else {
        return false;
    }
    // Inside a frame the queued sprites are drawn at once rather than when the batch ends.
    if (insideFrame_)
        sprite->Flush();
    return true;
}

void gbUIRenderer::DrawTextureQuad(int32_t colourTexture, int32_t alphaTexture, int32_t x, int32_t y, int32_t width,
                                   int32_t height) {
    if (!CanDraw())
        return;
    drawContext_->BeginSprite();
    const TextureRect* colour = TakeForDrawing(colourTexture);
    const TextureRect* alpha = TakeForDrawing(alphaTexture);
    if (!colour || !alpha)
        return;
    IDirect3DTexture9* colourD3D = D3DTextureOf(*colour);
    IDirect3DTexture9* alphaD3D = D3DTextureOf(*alpha);
    if (!colourD3D || !alphaD3D)
        return;

    // Texture coordinates of each record's rectangle: {left u, top v, right u, bottom v}.
    const auto edges = [](const TextureRect& record, IDirect3DTexture9* texture, float out[4]) {
        // Coordinates are fractions of the real D3D texture, whose size can differ from the
        // record's rectangle. A left of 32 and a width of 64 in a texture 128 wide give 0.25 to
        // 0.75.
        D3DSURFACE_DESC desc{};
        texture->GetLevelDesc(0, &desc);
        const float w = float(desc.Width), h = float(desc.Height);
        out[0] = float(record.left) / w;
        out[1] = float(record.top) / h;
        out[2] = float(record.left + record.width) / w;
        out[3] = float(record.top + record.height) / h;
    };
    float c[4], a[4];
    edges(*colour, colourD3D, c);
    edges(*alpha, alphaD3D, a);
    const float x0 = float(x) - 0.5f, x1 = float(x + width) - 0.5f;
    const float y0 = float(y) - 0.5f, y1 = float(y + height) - 0.5f;
    const QuadVertex topLeft = {x0, y0, 0.5f, 1.0f, c[0], c[1], a[0], a[1]};
    const QuadVertex topRight = {x1, y0, 0.5f, 1.0f, c[2], c[1], a[2], a[1]};
    const QuadVertex bottomRight = {x1, y1, 0.5f, 1.0f, c[2], c[3], a[2], a[3]};
    const QuadVertex bottomLeft = {x0, y1, 0.5f, 1.0f, c[0], c[3], a[0], a[3]};
    // Two triangles sharing the diagonal from top left to bottom right, both clockwise on screen.
    const QuadVertex vertices[6] = {topLeft, topRight, bottomRight, bottomRight, bottomLeft, topLeft};

    IDirect3DDevice9* device = drawContext_->GetDevice();
    // Sprites queued earlier lie beneath the quad, so they must reach the device first.
    drawContext_->GetSprite()->Flush();
    // Screen positions, as the GUI gives them: through the camera's matrices they would land
    // wherever the last 3D draw left them.
    device->SetFVF(kQuadVertexFvf);
    device->SetTexture(0, colourD3D);
    device->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTexture(1, alphaD3D);
    device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
    // Stage 1 passes on the colour of stage 0 and takes only its alpha from the second texture.
    // Its colour operation cannot be left disabled, since that would end the stage chain and drop
    // the alpha as well.
    device->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_CURRENT);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, vertices, sizeof(QuadVertex));
    // Left as set, stage 1 would go on taking its alpha from the alpha texture in later draws.
    device->SetTexture(0, nullptr);
    device->SetTexture(1, nullptr);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    // Stage 0 returns to texture times colour, which the sprites of the still open batch rely on.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
}
