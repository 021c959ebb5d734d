/*
 * Stores a walk path in a fixed array and moves a cursor along it, held as a segment index and the
 * distance travelled within that segment. Resize says how many points are in use and SetPoint
 * fills them in and measures the segments between them; Advance then consumes those lengths.
 * SetPoint does not raise the count, so Resize has to be called as well.
 */
#include "nav/Path.h"

#include <cmath>

#include "app/core/LogTrace.h"

namespace {

constexpr float kSamePoint = 0.001f;
constexpr int32_t kPathCategory = 0;
constexpr int32_t kDetailLevel = 3;

float Distance(const PathPoint& a, const NiPoint3& b) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float dz = b.z - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

bool PointsNearlyEqual(const NiPoint3& a, const NiPoint3& b) {
    return std::fabs(a.x - b.x) < kSamePoint && std::fabs(a.y - b.y) < kSamePoint && std::fabs(a.z - b.z) < kSamePoint;
}

Path::Path() {
    for (PathPoint& p : points_)
        p = PathPoint{0.0f, 0.0f, 0.0f, 0, 0.0f};
}

void Path::Clear() {
    count_ = 0;
    index_ = 0;
    travelled_ = 0.0f;
}

// Only the count changes here; the cursor keeps its place, and Clear is what rewinds it.
void Path::Resize(int32_t n) {
    // A negative count would send every reader of the points outside them.
    if (n > kMaxPoints || n < 0) {
        count_ = 0;
        return;
    }
    count_ = n;
    LogTrace(kPathCategory, "Path::Resize", kDetailLevel, "data.numPoint = %d, nPos = %d\n", n, index_);
}

void Path::SetPoint(int32_t i, const NiPoint3& position, int32_t cell, float length) {
    if (i < 0 || i >= kMaxPoints)
        return;
    points_[i] = PathPoint{position.x, position.y, position.z, cell, length};
    LogTrace(kPathCategory, "Path::SetPoint", kDetailLevel, "i = %d, length = %f, pos.x = %f, pos.y = %f, pos.z = %f\n",
             i, length, position.x, position.y, position.z);
    if (i == 0)
        return;
    // A point's length runs to the next point, so placing point i completes the segment before it.
    // With point 0 at (0, 0, 0) and point 1 at (3, 4, 0), point 0 gets length 5, replacing the
    // length it was given.
    points_[i - 1].length = Distance(points_[i - 1], position);
    LogTrace(kPathCategory, "Path::SetPoint", kDetailLevel, "data.pointList[i-1].length = %f, i - 1 = %d\n",
             points_[i - 1].length, i - 1);
    if (i + 1 < count_) {
        points_[i].length = Distance(points_[i + 1], position);
        LogTrace(kPathCategory, "Path::SetPoint", kDetailLevel, "data.pointList[i].length = %f, i = %d\n",
                 points_[i].length, i);
    }
}

NiPoint3 Path::Advance(float distance) {
    if (count_ <= 0)
        return NiPoint3(0.0f, 0.0f, 0.0f);
    // An index at or past the last point is the end: nothing beyond the points in use is read.
    float t = travelled_ + distance;
    // With lengths 5 and 10, 2 travelled and a distance of 6, t is 8; the first segment takes 5,
    // and the walker stands 3 into the second, at f = 0.3. For t of 0 or more, a zero-length
    // segment is stepped over here and so never reaches the division.
    while (index_ < count_ - 1) {
        const PathPoint& p = points_[index_];
        if (p.length <= t) {
            t -= p.length;
            ++index_;
            travelled_ = 0.0f;
            continue;
        }
        const PathPoint& q = points_[index_ + 1];
        travelled_ = t;
        const float f = t / p.length;
        return NiPoint3(p.x + (q.x - p.x) * f, p.y + (q.y - p.y) * f, p.z + (q.z - p.z) * f);
    }
    return PositionOf(points_[count_ - 1]);
}

// An index past the last point (count lowered under it) is the end too, or a walker would never stop.
bool Path::IsAtEnd() const { return index_ >= count_ - 1 || count_ == 0; }

// True from two segments before the last point: with 5 points, from index 2 on.
bool Path::IsNearEnd() const { return index_ + 2 >= count_ - 1 || count_ == 0; }

bool Path::GetCurrentPoint(NiPoint3& out) const {
    if (count_ == 0 || index_ >= count_ - 1 || index_ < 0)
        return false;
    out = PositionOf(points_[index_]);
    return true;
}

bool Path::GetNextPoint(NiPoint3& out) const {
    if (count_ == 0 || index_ >= count_ - 1 || index_ < 0)
        return false;
    out = PositionOf(points_[index_ + 1]);
    return true;
}

// The search starts at the cursor and the first match decides. With the cursor at 1, the position
// of point 3 gives false, while a position already passed or not on the path gives true.
bool Path::MatchesCursor(const NiPoint3& position) const {
    if (index_ >= count_)
        return true;
    for (int32_t j = index_; j < count_; ++j)
        if (PointsNearlyEqual(PositionOf(points_[j]), position))
            return j == index_;
    return true;
}

void Path::CopyFrom(const Path& other) {
    index_ = other.index_;
    travelled_ = other.travelled_;
    count_ = other.count_;
    for (int32_t i = 0; i < count_ && i < kMaxPoints; ++i)
        points_[i] = other.points_[i];
}
