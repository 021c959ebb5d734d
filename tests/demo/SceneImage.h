#pragma once
// What the demo tests read in petview's pictures: a saved screenshot decoded, whether the picture
// shows the scene (sky above, ground below, not one flat colour), and how far two pictures of the
// same frame differ.

#include <cstdint>
#include <string>
#include <vector>

namespace pettest {

struct SceneImage {
    std::vector<uint32_t> pixels;  // 0xAARRGGBB, rows top first
    int width = 0, height = 0;
};

// False when the file is missing or not a JPEG image.
bool LoadJpegImage(const std::string& path, SceneImage& image);

// The share of the pixels of [x0, x1) x [y0, y1) that look like the sky (blue above red and green)
// and like the ground (grass or earth: green above blue).
double SkyShare(const SceneImage& image, int x0, int y0, int x1, int y1);
double GroundShare(const SceneImage& image, int x0, int y0, int x1, int y1);
// Distinct colours, counted up to limit.
size_t ColourCount(const SceneImage& image, size_t limit = 4096);

struct ImageDifference {
    double meanChannel = 1e9;  // mean absolute difference per colour channel
    double farShare = 1.0;     // share of pixels with a channel more than 48 apart
};
// Pictures of different sizes are as far apart as can be.
ImageDifference Compare(const SceneImage& a, const SceneImage& b);

}  // namespace pettest
