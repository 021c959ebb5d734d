#pragma once
// The long-range grid of a world: a coarse plan for walks too long for the cell path search. Fixed
// map bounds are covered by 10 x 10 cells; every inner border gets a node in the middle of each of
// its walkable stretches, and the nodes of a cell are grouped by whether the navigation mesh connects
// them inside the cell. A search runs over these nodes and writes the border crossings it chose, as
// ground points, into a long path. Positions are world (x, y), z up; rows run down from the top edge
// (maxY), columns right from the left edge (minX).
//
// A world makes and builds its grid once, on first use, and never rebuilds it: the grid reflects the
// terrain and mesh of that moment.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/core/SharedRecords.h"
#include "nav/CostHeap.h"
#include "nav/LongPathGridCell.h"
#include "nav/NavVector.h"
#include "nav/PathModelSource.h"
#include "platform/engine/math/NiPoint3.h"

class LongPath;

class LongPathGrid {
public:
    static constexpr float kMinX = -28087.648f;
    static constexpr float kMaxX = 22558.84f;
    static constexpr float kMinY = -19322.03f;
    static constexpr float kMaxY = 20219.47f;
    static constexpr int32_t kColumns = 10;
    static constexpr int32_t kRows = 10;
    // Samples per border; the last tenth of a border, next to its far corner, is not sampled.
    static constexpr int kSamples = 10;
    static constexpr uint32_t kMaxPops = 8000;
    // Picks start this high and run straight down.
    static constexpr float kPickHeight = 2000.0f;

    struct OpenEntry {
        LongPathGridCell* cell;
        float cost;
        uint16_t node;
    };

    LongPathGrid();
    LongPathGrid(const LongPathGrid&) = delete;
    LongPathGrid& operator=(const LongPathGrid&) = delete;

    // Keeps the world (not owned) and builds the cells over its path model of this moment.
    void Build(PathModelSource* world);
    void BuildCells();

    // A long route from start to end into out [one point per border crossed, plus both ends]; false,
    // out empty, when either point lies outside the grid or no route is found within 8000 pops.
    bool FindPath(float startX, float startY, float endX, float endY, LongPath& out);

    // The cell holding p; null outside the grid.
    LongPathGridCell* GetCell(const NavVec2& p);
    // Whether a pick straight down at (x, y) hits the terrain.
    bool IsWalkable(float x, float y) const;
    // The terrain point under (x, y) snapped onto the mesh; false when either fails, w untouched when
    // the pick misses.
    bool GetGroundPoint(WayPoint& w, float x, float y) const;

    // The nodes of a cell's right and lower border; (x, y) is the cell's origin.
    void ScanRightBorder(LongPathGridCell& cell, float x, float y);
    void ScanLowerBorder(LongPathGridCell& cell, float x, float y);

    // Pulls interior route points toward their neighbours' midpoints where the ground allows; the ends
    // stay.
    void SmoothRoute(std::vector<NavVec2>& route) const;
    // The route's ground points into out, one per route point.
    void WriteRoute(const std::vector<NavVec2>& route, LongPath& out) const;

    // The open list: entries cost cell.g + cell.h, cheapest first, with CostHeap's tie rules.
    void SetupOpenList(uint32_t searchNumber, LongPathGridCell* goal);
    void PushOpen(LongPathGridCell* cell, int node);
    // Re-reads the cost of cell's entry for node and moves it up; nothing when there is none.
    void AdjustOpen(LongPathGridCell* cell, int node);
    // Position of the entry for (cell, node), or the list's size when it holds none.
    size_t FindOpenEntry(const LongPathGridCell* cell, int node) const;
    // Removes and returns the cheapest entry. The list must not be empty.
    OpenEntry PopOpen();
    bool IsOpenListEmpty() const { return open_.Empty(); }
    uint32_t GetOpenSearchNumber() const { return openSearchNumber_; }
    const LongPathGridCell* GetOpenGoal() const { return openGoal_; }

    // Picks straight down from (x, y, 2000) through world's path model; false without a world.
    static bool PickDown(PathModelSource* world, float x, float y, NiPoint3& hit);

    // The world of the last build; null before it.
    PathModelSource* GetWorld() const { return world_; }
    float GetCellWidth() const { return cellWidth_; }
    float GetCellHeight() const { return cellHeight_; }
    size_t GetCellCount() const { return cells_.size(); }
    LongPathGridCell& GetCellAt(size_t index) { return cells_[index]; }
    uint32_t GetSearchCounter() const { return searchCounter_; }

private:
    // Scans one border line: samples from first, step apart, at (x, y) = point(sample); appends a node
    // per stretch through add. lowerBorder chooses how the sample before a change is taken.
    template <typename Point, typename Add>
    void ScanBorder(float first, float step, bool lowerBorder, Point point, Add add, WayPoint& ground);
    // The heap index of a cell's node: the cells' nodes numbered one after another.
    uint32_t OpenIndex(const LongPathGridCell* cell, int node) const;
    void NumberNodes();

    PathModelSource* world_ = nullptr;
    float cellWidth_ = 0.0f;
    float cellHeight_ = 0.0f;
    float minX_ = kMinX;
    float maxX_ = kMaxX;
    float minY_ = kMinY;
    float maxY_ = kMaxY;
    int32_t columns_ = 0;
    int32_t rows_ = 0;
    std::vector<LongPathGridCell> cells_;
    uint32_t searchCounter_ = 0;

    CostHeap open_;
    uint32_t openSearchNumber_ = 0;
    LongPathGridCell* openGoal_ = nullptr;
    std::vector<uint32_t> firstIndex_;  // by cell: the heap index of its node 0
    std::vector<uint8_t> cellOfIndex_;  // by heap index: the cell's position in cells_

    // Ground points of the border scans: one buffer per kind, zero at the start of a build; a node
    // whose ground cannot be had repeats the buffer's last value.
    WayPoint rightGround_{};
    WayPoint lowerGround_{};
    std::vector<NavVec2> route_;
};
