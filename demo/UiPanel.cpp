#include "UiPanel.h"

#include <algorithm>

#include "GbkText.h"
#include "app/PetEngine.h"
#include "tools/makedata/SampleDataNames.h"

namespace petview {

namespace {

constexpr const char* kChineseFont = "chinese";
constexpr const char* kLatinFont = "latin";
// The UI renderer's text flags for left and top aligned.
constexpr uint8_t kTopLeft = 0x0A;

}  // namespace

bool UiPanel::Init(IApp& app, int32_t width) {
    ICanvas* canvas = app.GetCanvas();
    ui_ = canvas ? canvas->GetUIRenderer() : nullptr;
    if (!ui_)
        return false;
    // The canvas finds the fonts in the data path's "font\\" folder and hands them to the UI
    // renderer; the first becomes the default of the captions over the pets, which are Chinese.
    canvas->AddFont(kChineseFont, sampledata::kChineseFontFile, 16, 0, 0, 0, 0);
    canvas->AddFont(kLatinFont, sampledata::kLatinFontFile, 14, 0, 0, 0, 0);
    panel_ = ui_->LoadTexture((std::string(sampledata::kDataPath) + sampledata::kPanelTexture).c_str());
    title_ = ToGbk(sampledata::kPanelTitle);
    Resize(width);
    return true;
}

void UiPanel::Resize(int32_t width) { width_ = width; }

void UiPanel::Draw(const std::vector<std::string>& lines) {
    if (!ui_)
        return;
    ui_->BeginFrame();
    // Top left, as wide as the window allows up to 300 pixels.
    const int32_t left = 12, top = 12, panelHeight = 40 + 18 * static_cast<int32_t>(lines.size());
    const int32_t panelWidth = std::clamp(width_ - 2 * left, 64, 300);
    if (panel_ >= 0)
        ui_->DrawTexture(panel_, top, left, panelHeight, panelWidth);
    else
        ui_->DrawRect(top, left, panelHeight, panelWidth, 0xC0202840, true);
    ui_->SetCurrentFont(kChineseFont);
    ui_->SetTextColor(0xFFFFE080);
    RECT title{left + 12, top + 8, left + panelWidth - 12, top + 32};
    ui_->DrawText(title_.c_str(), &title, nullptr, kTopLeft);
    ui_->SetCurrentFont(kLatinFont);
    ui_->SetTextColor(0xFFFFFFFF);
    int32_t y = top + 34;
    for (const std::string& line : lines) {
        RECT rect{left + 12, y, left + panelWidth - 8, y + 18};
        ui_->DrawText(line.c_str(), &rect, nullptr, kTopLeft);
        y += 18;
    }
    ui_->EndFrame();
}

}  // namespace petview
