/*
 * Lays a table of square cells over a rectangle and finds the cells that hold a point or meet a
 * rectangle or triangle. SetBounds stores the rectangle and Init builds the table from it, taking
 * new cells from the derived class through CreateCell; the queries then work from that rectangle,
 * the cell size and the two counts. Scaled coordinates are clamped as floats before they become
 * indices, so huge or NaN input cannot upset the conversion. The queries hand out raw pointers
 * that the grid still owns, and the next Init destroys those cells.
 */
#include "nav/GridDB.h"

#include <algorithm>
#include <cmath>

namespace GFX {
namespace {

// A cell count (ceil of the scaled span); -1 when it is not a finite non-negative number.
double CellCount(float span, float invCellSize) {
    const float scaled = span * invCellSize;
    // A zero cell size ends here too: its inverse is infinite, and the product is infinite or, for
    // a zero span, NaN.
    if (!std::isfinite(scaled))
        return -1.0;
    const double count = std::ceil(static_cast<double>(scaled));
    // An inverted rectangle counts as zero cells, not as an error: a scaled span of -3.2 rounds up
    // to -3 and becomes 0.
    return count < 0.0 ? 0.0 : count;
}

// floor(scaled), clamped in floating point to [-1, count] before the conversion; NaN gives fallback.
int ClampedFloor(float scaled, int count, int fallback) {
    const float f = std::floor(scaled);
    if (std::isnan(f))
        return fallback;
    // Both ends of the clamp lie one step outside the table, so callers can tell a miss: with
    // count 10, -7.5 gives -1 and 12.3 gives 10.
    if (f < -1.0f)
        return -1;
    if (f > static_cast<float>(count))
        return count;
    return static_cast<int>(f);
}

}  // namespace

int64_t GridDB::TableSize(const Rect2D& rect, float cellSize) {
    const float inv = 1.0f / cellSize;
    const double columns = CellCount(rect.maxX - rect.minX, inv);
    const double rows = CellCount(rect.maxY - rect.minY, inv);
    if (columns < 0.0 || rows < 0.0)
        return -1;
    // Testing each factor first bounds the product. 181 x 181 gives 32761 and fits, while 182 x
    // 181 gives 32942 and is reported as 32769, one above the limit.
    if (columns > static_cast<double>(kMaxCells) || rows > static_cast<double>(kMaxCells))
        return kMaxCells + 1;
    const double cells = columns * rows;
    return cells > static_cast<double>(kMaxCells) ? kMaxCells + 1 : static_cast<int64_t>(cells);
}

void GridDB::SetBounds(const Rect2D& rect, float cellSize) {
    rect_ = rect;
    Init(cellSize);
}

void GridDB::Init(float cellSize) {
    cellSize_ = cellSize;
    invCellSize_ = 1.0f / cellSize;
    // Zeroed before the size check, so that a refused table leaves a grid in which the queries
    // find nothing.
    columns_ = 0;
    rows_ = 0;
    cells_.clear();

    // A rectangle that is not a finite number of cells, or too many of them, gets no table.
    const int64_t size = TableSize(rect_, cellSize);
    if (size < 0 || size > kMaxCells)
        return;
    columns_ = static_cast<int>(CellCount(rect_.maxX - rect_.minX, invCellSize_));
    rows_ = static_cast<int>(CellCount(rect_.maxY - rect_.minY, invCellSize_));
    cells_.reserve(static_cast<size_t>(size));
    // The nesting must match the column * rows + row index that CellAt uses.
    for (int c = 0; c < columns_; ++c)
        for (int r = 0; r < rows_; ++r)
            cells_.push_back(CreateCell());
}

bool GridDB::GetCell(float x, float y, GridDBCell*& cell) const {
    // Stated as a negated conjunction so that a NaN coordinate fails it as well. On false, cell is
    // left as it was.
    if (!(x >= rect_.minX && x < rect_.maxX && y >= rect_.minY && y < rect_.maxY))
        return false;
    if (columns_ == 0 || rows_ == 0)
        return false;
    // The range test above keeps both offsets at or above 0. A coordinate a hair below the maximum
    // edge can scale to the count itself: it belongs to the last cell, not past the table.
    const int column = std::min(ClampedFloor((x - rect_.minX) * invCellSize_, columns_, 0), columns_ - 1);
    const int row = std::min(ClampedFloor((y - rect_.minY) * invCellSize_, rows_, 0), rows_ - 1);
    cell = CellAt(column, row);
    return true;
}

// With origin 0, cell size 10 and 5 cells, 12 to 37 gives 1..3 and -25 to 80 gives 0..4. A span
// wholly to the right, 60 to 70, gives 5..4, which is empty; one wholly to the left gives 0..-1.
// The NaN fallbacks, count for first and -1 for last, also produce an empty range.
void GridDB::IndexRange(float lo, float hi, float origin, int count, int& first, int& last) const {
    first = ClampedFloor((lo - origin) * invCellSize_, count, count);
    if (first < 0)
        first = 0;
    last = ClampedFloor((hi - origin) * invCellSize_, count, -1);
    if (last > count - 1)
        last = count - 1;
}

void GridDB::CellRange(const Rect2D& rect, int& c0, int& c1, int& r0, int& r1) const {
    IndexRange(rect.minX, rect.maxX, rect_.minX, columns_, c0, c1);
    IndexRange(rect.minY, rect.maxY, rect_.minY, rows_, r0, r1);
}

bool GridDB::GetCellsInRect(const Rect2D& rect, std::vector<GridDBCell*>& out) const {
    int c0, c1, r0, r1;
    CellRange(rect, c0, c1, r0, r1);
    for (int c = c0; c <= c1; ++c)
        for (int r = r0; r <= r1; ++r)
            out.push_back(CellAt(c, r));
    return !out.empty();
}

bool GridDB::GetCellsOverlappingTriangle(const NavVec2& p0, const NavVec2& p1, const NavVec2& p2,
                                         std::vector<GridDBCell*>& out, bool skipEmpty) const {
    const float minX = std::fmin(p0.x, std::fmin(p1.x, p2.x));
    const float maxX = std::fmax(p0.x, std::fmax(p1.x, p2.x));
    const float minY = std::fmin(p0.y, std::fmin(p1.y, p2.y));
    const float maxY = std::fmax(p0.y, std::fmax(p1.y, p2.y));

    const NavVec2 anchor[3] = {p0, p1, p2};
    NavVec2 normal[3];
    for (int i = 0; i < 3; ++i) {
        const NavVec2 d = anchor[(i + 1) % 3] - anchor[i];
        const float len = Length(d);
        // An edge too short to have a direction gets a zero normal; its dot product is 0, so it
        // never separates a cell.
        const NavVec2 dir = len > 1e-6f ? NavVec2{d.x / len, d.y / len} : NavVec2{};
        // This points out of the triangle when its points run counter-clockwise, with x right and
        // y up; the separation test below relies on that order.
        normal[i] = {dir.y, -dir.x};
    }

    int c0, c1, r0, r1;
    CellRange({minX, maxX, minY, maxY}, c0, c1, r0, r1);
    for (int c = c0; c <= c1; ++c) {
        for (int r = r0; r <= r1; ++r) {
            GridDBCell* cell = CellAt(c, r);
            if (skipEmpty && cell->IsEmpty())
                continue;
            const float x0 = static_cast<float>(c) * cellSize_ + rect_.minX;
            const float x1 = static_cast<float>(c + 1) * cellSize_ + rect_.minX;
            const float y0 = static_cast<float>(r) * cellSize_ + rect_.minY;
            const float y1 = static_cast<float>(r + 1) * cellSize_ + rect_.minY;
            bool separated = false;
            for (int i = 0; i < 3 && !separated; ++i) {
                // The square's corner that lies furthest against the normal.
                const NavVec2 corner{normal[i].x > 0.0f ? x0 : x1, normal[i].y > 0.0f ? y0 : y1};
                // If even this corner is outside the edge, the whole cell is. For the edge (10,0)
                // to (0,10), the cell from (8,8) to (10,10) gives about 4.2 and is dropped, while
                // the one from (4,4) to (6,6) gives about -1.4 and stays.
                separated = Dot(corner - anchor[i], normal[i]) > 0.0f;
            }
            if (!separated)
                out.push_back(cell);
        }
    }
    return !out.empty();
}

}  // namespace GFX
