#pragma once
// A rectangle of the ground plane, in world (x, y).

namespace GFX {

struct Rect2D {
    float minX = 0.0f;
    float maxX = 0.0f;
    float minY = 0.0f;
    float maxY = 0.0f;
};

// Closed intervals: rectangles that touch overlap.
inline bool Overlaps(const Rect2D& a, const Rect2D& b) {
    return !(a.minX > b.maxX || a.maxX < b.minX || a.minY > b.maxY || a.maxY < b.minY);
}

}  // namespace GFX
