/*
 * Turns a JPEG file into packed pixels and measures them with plain colour rules. The sky and
 * ground measures share one counting routine and differ only in the test they hand it, so both
 * clip their rectangle alike. Shares run from 0 to 1. Nothing is kept between calls: each function
 * works on the pictures passed in and relies on width times height matching the number of pixels.
 */
#include "tests/demo/SceneImage.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>

#include "tests/support/DecodeJpeg.h"

namespace pettest {

namespace {

// The channels come back as signed ints, so that sums such as Red + 25 and differences below zero
// do not wrap.
int Red(uint32_t pixel) { return static_cast<int>((pixel >> 16) & 0xFF); }
int Green(uint32_t pixel) { return static_cast<int>((pixel >> 8) & 0xFF); }
int Blue(uint32_t pixel) { return static_cast<int>(pixel & 0xFF); }

template <class Test>
double Share(const SceneImage& image, int x0, int y0, int x1, int y1, Test test) {
    // Clipping keeps the index inside the picture: in one 1024 wide, columns 900 to 1100 count as
    // 900 to 1023. A rectangle left empty or given backwards has no pixels and yields 0 instead of
    // dividing by zero.
    x0 = std::clamp(x0, 0, image.width);
    x1 = std::clamp(x1, 0, image.width);
    y0 = std::clamp(y0, 0, image.height);
    y1 = std::clamp(y1, 0, image.height);
    size_t all = 0, passing = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            ++all;
            passing += test(image.pixels[static_cast<size_t>(y) * static_cast<size_t>(image.width) + x]);
        }
    }
    return all ? static_cast<double>(passing) / static_cast<double>(all) : 0.0;
}

}  // namespace

bool LoadJpegImage(const std::string& path, SceneImage& image) {
    std::ifstream file(path, std::ios::binary);
    // A file that did not open reads as an empty string, which then fails to decode. The size is
    // set only after a successful decode.
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    unsigned width = 0, height = 0;
    if (!DecodeJpeg(bytes, image.pixels, width, height))
        return false;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    return true;
}

double SkyShare(const SceneImage& image, int x0, int y0, int x1, int y1) {
    // 0x6496C8 (100, 150, 200) passes, as 200 is above 125, 150 and 120. A grey fails here and in
    // the ground test, since both want one channel clearly ahead.
    return Share(image, x0, y0, x1, y1,
                 [](uint32_t p) { return Blue(p) > Red(p) + 25 && Blue(p) >= Green(p) && Blue(p) > 120; });
}

double GroundShare(const SceneImage& image, int x0, int y0, int x1, int y1) {
    return Share(image, x0, y0, x1, y1, [](uint32_t p) { return Green(p) > Blue(p) + 10 && Green(p) > 40; });
}

size_t ColourCount(const SceneImage& image, size_t limit) {
    std::set<uint32_t> colours;
    for (uint32_t pixel : image.pixels) {
        // Alpha is masked off, so it makes no new colours. A result equal to limit means at least
        // that many.
        colours.insert(pixel & 0xFFFFFF);
        if (colours.size() >= limit)
            break;
    }
    return colours.size();
}

ImageDifference Compare(const SceneImage& a, const SceneImage& b) {
    ImageDifference difference;
    // The defaults of the result already stand for the greatest difference, so pictures that
    // cannot be compared return them untouched.
    if (a.width != b.width || a.height != b.height || a.pixels.empty())
        return difference;
    double total = 0;
    size_t far = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        const int red = std::abs(Red(a.pixels[i]) - Red(b.pixels[i]));
        const int green = std::abs(Green(a.pixels[i]) - Green(b.pixels[i]));
        const int blue = std::abs(Blue(a.pixels[i]) - Blue(b.pixels[i]));
        // A pixel whose channels differ by 10, 20 and 60 adds 90 to the total, a mean of 30, and
        // counts as far because its largest difference exceeds 48.
        total += red + green + blue;
        far += std::max({red, green, blue}) > 48;
    }
    difference.meanChannel = total / (3.0 * static_cast<double>(a.pixels.size()));
    difference.farShare = static_cast<double>(far) / static_cast<double>(a.pixels.size());
    return difference;
}

}  // namespace pettest
