#pragma once
// The walk path an animated actor follows: at most 32 points with the length of each segment, and a
// walker that advances along them by distance.

#include <cstdint>

#include "app/core/SharedRecords.h"
#include "platform/engine/math/NiPoint3.h"

// Two positions are the same point when they differ by less than 0.001 on every axis.
bool PointsNearlyEqual(const NiPoint3& a, const NiPoint3& b);

class Path {
public:
    static constexpr int32_t kMaxPoints = 32;

    Path();
    virtual ~Path() = default;

    // count, index and travelled back to 0; the points stay.
    void Clear();
    // count = n for n in [0, 32] (logged); any other n empties the path, silently.
    void Resize(int32_t n);
    // Point i [0, 32) = {position, cell, length}; measures the segment from point i - 1 and, when
    // point i + 1 is in use, the one to it (logged). Any other i is ignored.
    void SetPoint(int32_t i, const NiPoint3& position, int32_t cell, float length);
    // Moves the walker distance units on and returns its position; remainders carry over segment
    // ends, and what is left at the last point is dropped.
    NiPoint3 Advance(float distance);

    bool IsAtEnd() const;
    bool IsNearEnd() const;
    // The current point, while it is not the last one.
    bool GetCurrentPoint(NiPoint3& out) const;
    bool GetNextPoint(NiPoint3& out) const;
    // False when position is a point after the current one; true otherwise.
    bool MatchesCursor(const NiPoint3& position) const;
    // Takes index, travelled, count and the points in use from other.
    void CopyFrom(const Path& other);

    int32_t GetCount() const { return count_; }
    int32_t GetIndex() const { return index_; }
    float GetTravelled() const { return travelled_; }
    // Point i of [0, 32).
    const PathPoint& GetPoint(int32_t i) const { return points_[i]; }

private:
    static NiPoint3 PositionOf(const PathPoint& p) { return NiPoint3(p.x, p.y, p.z); }

    int32_t count_ = 0;
    PathPoint points_[kMaxPoints];
    int32_t index_ = 0;
    float travelled_ = 0.0f;
};
