// The camera's own screen texts: queued between frames, drawn and emptied at the start of each
// EndRender in the canvas's default font.

#include "app/core/AppContext.h"
#include "app/core/IApp.h"
#include "render/Camera.h"
#include "render/Canvas.h"
#include "render/ScreenTextBatch.h"

void Camera::AddText(const char* text, int32_t x, int32_t y, int32_t, uint32_t colour) {
    TextItem& item = textItems_.emplace_back();
    item.x = x;
    item.y = y;
    item.text = text ? text : "";
    item.colour = colour;
}

void Camera::AddShadowText(const char* text, int32_t x, int32_t y, int32_t value, uint32_t colour,
                           uint32_t shadowColour) {
    AddText(text, x, y, value, colour);
    TextItem& item = textItems_.back();
    item.shadow = 1;
    item.shadowColour = shadowColour;
}

void Camera::DrawTexts() {
    AppContext* context = AppContext::Get();
    IApp* app = context ? context->GetApp() : nullptr;
    Canvas* canvas = app ? static_cast<Canvas*>(app->GetCanvas()) : nullptr;
    // A UI renderer the client released is not drawn with; the texts go all the same.
    IUIRenderer* renderer = canvas ? canvas->GetUIRenderer() : nullptr;
    const char* font = canvas ? canvas->GetDefaultFontName() : "";
    if (renderer && *font && !textItems_.empty())
        screentext::DrawBatch(*renderer, font, textItems_, [](const TextItem& item) { return item.text.c_str(); });
    textItems_.clear();
}
