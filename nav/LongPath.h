#pragma once
// The route of a long walk: a growable list of world positions with a cursor.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/math/NiPoint3.h"

class LongPath {
public:
    LongPath() = default;
    virtual ~LongPath() = default;

    void Clear();
    void AddPoint(const NiPoint3& position);
    // The list is empty or the cursor is on its last point.
    bool IsAtEnd() const;
    // The point at the cursor; (0, 0, 0) for an empty list.
    NiPoint3 GetCurrentPoint() const;
    // Moves the cursor on; true (and no move) when it is already at the end.
    bool Advance();
    // The point n + 1 ahead of the cursor, or the next one when that lies beyond the last point, or
    // the cursor's own at the end; (0, 0, 0) for an empty list.
    NiPoint3 GetPointAhead(int32_t n) const;

    size_t GetPointCount() const { return points_.size(); }
    const NiPoint3& GetPoint(size_t i) const { return points_[i]; }
    uint32_t GetIndex() const { return index_; }

private:
    std::vector<NiPoint3> points_;
    uint32_t index_ = 0;
};
