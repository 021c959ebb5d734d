#pragma once
// A uniform grid of square cells over a rectangle of the ground plane (world x, y), the base of the
// sectors' navigation and scene grids.

#include <cstdint>
#include <memory>
#include <vector>

#include "nav/NavVector.h"
#include "nav/Rect2D.h"

namespace GFX {

class GridDBCell {
public:
    virtual ~GridDBCell() = default;
    virtual bool IsEmpty() const = 0;
};

class SectorDB {
public:
    virtual ~SectorDB() = default;
};

class GridDB : public SectorDB {
public:
    // The largest table a grid builds; a larger one is left empty. A sector's two grids then hold at
    // most about 3 MB of cells: 181 x 181 cells of 800 units, a terrain up to about 36,000 units in
    // radius. A bound beyond that comes from a broken or hostile level file, which must not cost
    // gigabytes.
    static constexpr int64_t kMaxCells = int64_t{1} << 15;

    ~GridDB() override = default;
    virtual std::unique_ptr<GridDBCell> CreateCell() = 0;
    // Sizes the table for the stored rectangle and fills it, column by column, with new cells.
    virtual void Init(float cellSize);

    // Stores rect, then runs Init(cellSize).
    void SetBounds(const Rect2D& rect, float cellSize);

    // The cell holding (x, y); false outside [minX, maxX) x [minY, maxY).
    bool GetCell(float x, float y, GridDBCell*& cell) const;
    // Appends the cells the rectangle overlaps, columns outer, rows inner; true when out is not empty.
    bool GetCellsInRect(const Rect2D& rect, std::vector<GridDBCell*>& out) const;
    // Appends the cells of the triangle's bounding box that no edge line separates from it;
    // true when out is not empty.
    bool GetCellsOverlappingTriangle(const NavVec2& p0, const NavVec2& p1, const NavVec2& p2,
                                     std::vector<GridDBCell*>& out, bool skipEmpty) const;

    const Rect2D& GetRect() const { return rect_; }
    float GetCellSize() const { return cellSize_; }
    int GetColumns() const { return columns_; }
    int GetRows() const { return rows_; }
    GridDBCell* CellAt(int column, int row) const { return cells_[static_cast<size_t>(column) * rows_ + row].get(); }

    // Columns times rows Init would make for rect and cellSize; -1 when they are not finite numbers.
    static int64_t TableSize(const Rect2D& rect, float cellSize);

protected:
    // The columns c0..c1 and rows r0..r1 a rectangle covers, clamped to the table (empty when c0 > c1
    // or r0 > r1).
    void CellRange(const Rect2D& rect, int& c0, int& c1, int& r0, int& r1) const;

private:
    void IndexRange(float lo, float hi, float origin, int count, int& first, int& last) const;

    Rect2D rect_;
    float cellSize_ = 0.0f;
    float invCellSize_ = 0.0f;
    std::vector<std::unique_ptr<GridDBCell>> cells_;  // column-major: column * rows + row
    int columns_ = 0;
    int rows_ = 0;
};

}  // namespace GFX
