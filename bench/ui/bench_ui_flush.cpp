// The dirty-cell flush of a GUI's software screen at 1024 x 768: Flush of a format-2 (8-8-8-8)
// image with 12 dirty rectangles, about 5 % of the 32 x 32 cells, against writing the whole image
// into a screen-sized texture of the store (WritePixels) and drawing it (DrawTexture), in the same
// run; and a flush with every cell dirty. Each is one GUI frame, ended with glFinish. Reports the
// ratios of the medians (target for the 5 % flush at most 0.6), of whole frames and of the time
// on the client's thread (the rasteriser's own threads excluded), and the screen-sized draw that
// both frames end with, measured alone.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/MedianRatio.h"
#include "bench/ui/UiBenchLibrary.h"

namespace {

constexpr int kRectangles = 12;

struct Flushes {
    gbUIRenderer* ui = nullptr;
    std::vector<uint32_t> texels;
    ClientImage image{};
    std::vector<RECT> dirty;
    RECT whole{};
    int32_t screenTexture = -1;
};
Flushes* flushes = nullptr;

void Prepare(Flushes& f) {
    f.ui->SetScreenSize(uibench::kWidth, uibench::kHeight);
    f.texels.resize(size_t(uibench::kWidth) * uibench::kHeight);
    for (size_t i = 0; i < f.texels.size(); ++i)
        f.texels[i] = 0xFF000000u | uint32_t(i * 2654435761u) >> 8;
    f.image = {uibench::kWidth, uibench::kHeight, uibench::kWidth * 4, 2, f.texels.data()};
    // Ten widgets of 50 x 30 pixels that straddle cell edges (four cells each) and two of 20 x 20
    // inside one cell: 42 cells.
    for (int r = 0; r < kRectangles; ++r) {
        const LONG left = LONG(40 + (r % 4) * 256), top = LONG(40 + (r / 4) * 256);
        const LONG width = r < 10 ? 50 : 20, height = r < 10 ? 30 : 20;
        f.dirty.push_back({left, top, left + width - 1, top + height - 1});
    }
    f.whole = {0, 0, uibench::kWidth - 1, uibench::kHeight - 1};
    f.screenTexture = f.ui->CreateTexture(uibench::kWidth, uibench::kHeight, 0);
}

void Frame(IUIRenderer& ui, const std::function<void()>& draw) {
    ui.BeginFrame();
    draw();
    ui.EndFrame();
    uibench::UiBenchLibrary::FinishFrame();
}

void BM_FlushOfTwelveRectangles(benchmark::State& state) {
    Flushes& f = *flushes;
    for (auto _ : state)
        Frame(*f.ui, [&] { f.ui->Flush(f.dirty.data(), kRectangles, &f.image); });
}

void BM_WholeImageWrittenAndDrawn(benchmark::State& state) {
    Flushes& f = *flushes;
    for (auto _ : state) {
        Frame(*f.ui, [&] {
            f.ui->WritePixels(f.screenTexture, 0, 0, &f.image);
            f.ui->DrawTexture(f.screenTexture, 0, 0, uibench::kHeight, uibench::kWidth);
        });
    }
}

// The final draw both share, alone: the back texture unchanged, so nothing is sent again.
void BM_BackTextureDrawnAlone(benchmark::State& state) {
    Flushes& f = *flushes;
    for (auto _ : state)
        Frame(*f.ui, [&] { f.ui->DrawTexture(f.ui->GetBackTexture(), 0, 0, uibench::kHeight, uibench::kWidth); });
}

void BM_FlushOfEveryCell(benchmark::State& state) {
    Flushes& f = *flushes;
    for (auto _ : state)
        Frame(*f.ui, [&] { f.ui->Flush(&f.whole, 1, &f.image); });
}

}  // namespace

BENCHMARK(BM_FlushOfTwelveRectangles)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(0.5)->Repetitions(9);
BENCHMARK(BM_WholeImageWrittenAndDrawn)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(0.5)->Repetitions(9);
BENCHMARK(BM_BackTextureDrawnAlone)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(0.5)->Repetitions(9);
BENCHMARK(BM_FlushOfEveryCell)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(0.5)->Repetitions(9);

int main(int argc, char** argv) {
    const uibench::UiBenchLibrary library("bench_ui_flush");
    if (!library.Ui())
        return 1;
    Flushes f;
    f.ui = library.Ui();
    Prepare(f);
    // How many cells the rectangles touch.
    f.ui->Flush(f.dirty.data(), kRectangles, &f.image);
    f.ui->EndFrame();
    int marked = 0;
    for (bool mark : f.ui->GetDirtyMarks())
        marked += mark;

    flushes = &f;
    std::map<std::string, double> cpu;
    const std::map<std::string, double> medians = petbench::RunInterleavedMedians(argc, argv, &cpu);
    flushes = nullptr;
    const char* names[] = {"BM_FlushOfTwelveRectangles", "BM_WholeImageWrittenAndDrawn", "BM_FlushOfEveryCell",
                           "BM_BackTextureDrawnAlone"};
    for (const char* name : names) {
        if (!medians.count(name) || !cpu.count(name))
            return 0;
    }
    const double partial = medians.at(names[0]), whole = medians.at(names[1]), every = medians.at(names[2]);
    const double partialCpu = cpu.at(names[0]), wholeCpu = cpu.at(names[1]), everyCpu = cpu.at(names[2]);
    std::printf(
        "Flush at %d x %d of %d rectangles (%d of %d cells, %.1f %%), medians: frame %.0f us against %.0f us for "
        "the whole image written and drawn, ratio %.3f (target at most 0.6); on the client's thread %.0f us "
        "against %.0f us, ratio %.3f.\n"
        "Every cell dirty: frame %.0f us, ratio %.3f; client's thread %.0f us, ratio %.3f. The screen-sized draw "
        "both end with takes %.0f us of a frame alone.\n",
        uibench::kWidth, uibench::kHeight, kRectangles, marked, f.ui->GetCellCount(),
        100.0 * marked / f.ui->GetCellCount(), partial, whole, partial / whole, partialCpu, wholeCpu,
        partialCpu / wholeCpu, every, every / whole, everyCpu, everyCpu / wholeCpu, medians.at(names[3]));
    return 0;
}
