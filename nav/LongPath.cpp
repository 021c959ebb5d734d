/*
 * Stores route points and steps a cursor through them, stopping at the last one.
 */
#include "nav/LongPath.h"

#include <algorithm>

void LongPath::Clear() {
    points_.clear();
    index_ = 0;
}

void LongPath::AddPoint(const NiPoint3& position) { points_.push_back(position); }

bool LongPath::IsAtEnd() const { return points_.empty() || index_ + 1 >= points_.size(); }

NiPoint3 LongPath::GetCurrentPoint() const {
    if (index_ >= points_.size())
        return NiPoint3(0.0f, 0.0f, 0.0f);
    return points_[index_];
}

bool LongPath::Advance() {
    if (IsAtEnd())
        return true;
    ++index_;
    return false;
}

NiPoint3 LongPath::GetPointAhead(int32_t n) const {
    if (index_ >= points_.size())
        return NiPoint3(0.0f, 0.0f, 0.0f);
    // With five points and the cursor at 1, n = 2 gives the last point, 4; n = 3 overshoots and
    // falls back to point 2. A negative n counts as 0.
    const size_t k = static_cast<size_t>(index_) + static_cast<size_t>(std::max(n, 0)) + 1;
    if (k < points_.size())
        return points_[k];
    return IsAtEnd() ? points_[index_] : points_[index_ + 1];
}
