#pragma once
// The sample level's ground plan: the hills, the walled town with its house and gate, the pits, the
// ravine with its bridge, and where the trees and rocks stand. Every model of the level and the
// navigation cells are drawn from this one plan, so the walkable ground matches what is seen.
// World units, z up; the ground grid has square cells of kCell units.

#include <cstdint>
#include <vector>

namespace sampledata {

struct Prop {
    float x = 0, y = 0;
    float scale = 1;
    float yaw = 0;  // radians about z
    int variant = 0;
    float radius = 0;  // of its footprint, scaled
};

struct WallSegment {
    float x0, y0, x1, y1;  // the footprint, axis-aligned
};

class TownLayout {
public:
    static constexpr float kMinX = -6000.0f, kMaxX = 6000.0f;
    static constexpr float kMinY = -4800.0f, kMaxY = 4800.0f;
    static constexpr float kCell = 100.0f;
    static constexpr int kColumns = 120, kRows = 96;

    // The town: its walls run round this rectangle on its inside, one cell thick, with the gate in
    // the east wall.
    static constexpr float kTownMinX = -3600.0f, kTownMaxX = -1400.0f;
    static constexpr float kTownMinY = 600.0f, kTownMaxY = 2600.0f;
    static constexpr float kGateMinY = 1300.0f, kGateMaxY = 1700.0f;
    // The house inside it.
    static constexpr float kHouseMinX = -2850.0f, kHouseMaxX = -2150.0f;
    static constexpr float kHouseMinY = 1450.0f, kHouseMaxY = 1950.0f;
    // The ravine runs from south to north; the bridge crosses it.
    static constexpr float kRavineMinX = 500.0f, kRavineMaxX = 1100.0f;
    static constexpr float kBridgeMinY = -200.0f, kBridgeMaxY = 200.0f;

    TownLayout();

    // Grid vertex (i, j) stands at (kMinX + i kCell, kMinY + j kCell), 0 <= i <= kColumns.
    static float VertexX(int i) { return kMinX + static_cast<float>(i) * kCell; }
    static float VertexY(int j) { return kMinY + static_cast<float>(j) * kCell; }

    // The visible ground: hills levelled round the town, sunk into the pits and the ravine.
    float GroundHeight(float x, float y) const;
    // Where one walks: the ground, or the bridge's deck over the ravine.
    float WalkHeight(float x, float y) const;
    // Whether the ground cell (column, row) is walkable: not sunk, not under a wall, the house, a
    // trunk or a rock (over the ravine only on the bridge).
    bool CellWalkable(int column, int row) const;

    const std::vector<Prop>& Trees() const { return trees_; }
    const std::vector<Prop>& Rocks() const { return rocks_; }
    const std::vector<WallSegment>& Walls() const { return walls_; }
    // The height the town stands at.
    float TownHeight() const { return townHeight_; }

private:
    float HillHeight(float x, float y) const;
    float BaseHeight(float x, float y) const;
    // How far the ground sinks at (x, y): the pits and the ravine; 0 on solid ground.
    float Sink(float x, float y) const;
    bool InRavine(float x) const { return x > kRavineMinX && x < kRavineMaxX; }
    bool OnBridge(float y) const { return y >= kBridgeMinY && y <= kBridgeMaxY; }
    bool Clear(float x, float y, float margin) const;
    void PlaceProps();

    float townHeight_ = 0;
    std::vector<WallSegment> walls_;
    std::vector<Prop> trees_;
    std::vector<Prop> rocks_;
};

}  // namespace sampledata
