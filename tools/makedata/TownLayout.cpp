/*
 * Computes the terrain and decides where props stand and which cells can be walked on. Heights are
 * built in layers: HillHeight gives the raw hills, BaseHeight levels them round the town,
 * GroundHeight subtracts Sink, and WalkHeight puts the bridge deck on top. The constructor fixes
 * the town's height, lists the walls and then scatters the props, testing each candidate with
 * Clear against those already accepted. After that the plan is only read.
 */
#include "tools/makedata/TownLayout.h"

#include <algorithm>
#include <cmath>

#include "tools/makedata/SampleDataNames.h"

namespace sampledata {

namespace {

// A round bowl: depth is reached at the centre and shrinks to 0 at radius.
struct Pit {
    float x, y, radius, depth;
};

constexpr Pit kPits[] = {
    {2600.0f, -2500.0f, 450.0f, 260.0f}, {3800.0f, 2600.0f, 380.0f, 220.0f}, {-4200.0f, -3000.0f, 500.0f, 300.0f}};
constexpr float kRavineDepth = 380.0f;

// A fixed sequence of numbers in [0, 1).
class Sequence {
public:
    explicit Sequence(uint32_t seed) : state_(seed) {}
    float Next() {
        // Relies on unsigned arithmetic wrapping at 32 bits. The top 24 bits are kept because a
        // float holds them exactly, so the largest result is 16777215 / 16777216 and 1 is not
        // reached.
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / 16777216.0f;
    }

private:
    uint32_t state_;
};

// Level at both ends, so a blend made with it starts and stops without a crease.
float SmoothStep(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Distance from a point to the town's rectangle, 0 inside.
float TownDistance(float x, float y) {
    // At most one of the two differences is positive on each axis. For (-1100, 3000) dx is 300 and
    // dy is 400, giving 500.
    const float dx = std::max({TownLayout::kTownMinX - x, 0.0f, x - TownLayout::kTownMaxX});
    const float dy = std::max({TownLayout::kTownMinY - y, 0.0f, y - TownLayout::kTownMaxY});
    return std::hypot(dx, dy);
}

}  // namespace

TownLayout::TownLayout() {
    // The hill height at the town's centre becomes the level of the whole town. BaseHeight reads
    // it, so it must be set before any height is asked for.
    townHeight_ = HillHeight((kTownMinX + kTownMaxX) / 2, (kTownMinY + kTownMaxY) / 2);
    // The walls: one cell thick inside the rectangle, the east one broken by the gate.
    walls_ = {
        {kTownMinX, kTownMinY, kTownMaxX, kTownMinY + kCell},
        {kTownMinX, kTownMaxY - kCell, kTownMaxX, kTownMaxY},
        {kTownMinX, kTownMinY + kCell, kTownMinX + kCell, kTownMaxY - kCell},
        {kTownMaxX - kCell, kTownMinY + kCell, kTownMaxX, kGateMinY},
        {kTownMaxX - kCell, kGateMaxY, kTownMaxX, kTownMaxY - kCell},
    };
    PlaceProps();
}

float TownLayout::HillHeight(float x, float y) const {
    return 150.0f * std::sin(x / 1100.0f) * std::cos(y / 900.0f) + 70.0f * std::sin((0.6f * x + y) / 600.0f) +
           35.0f * std::cos((x - y) / 350.0f) + 60.0f;
}

float TownLayout::BaseHeight(float x, float y) const {
    // 0 inside the town, so the ground there is flat; one half at 350 units out; the untouched
    // hills from 700 on.
    const float blend = SmoothStep(TownDistance(x, y) / 700.0f);
    return townHeight_ + (HillHeight(x, y) - townHeight_) * blend;
}

float TownLayout::Sink(float x, float y) const {
    float sink = 0.0f;
    for (const Pit& pit : kPits) {
        const float d = std::hypot(x - pit.x, y - pit.y) / pit.radius;
        if (d < 1.0f)
            sink = std::max(sink, pit.depth * (1.0f - d * d));
    }
    if (InRavine(x)) {
        const float half = (kRavineMaxX - kRavineMinX) / 2;
        const float t = (x - (kRavineMinX + half)) / half;
        // The cross-section is half an ellipse: 380 deep at x = 800, about 329 at x = 650, and 0
        // at both banks. The inner max keeps rounding from passing a negative number to sqrt.
        sink = std::max(sink, kRavineDepth * std::sqrt(std::max(0.0f, 1.0f - t * t)));
    }
    return sink;
}

float TownLayout::GroundHeight(float x, float y) const { return BaseHeight(x, y) - Sink(x, y); }

float TownLayout::WalkHeight(float x, float y) const {
    if (InRavine(x) && OnBridge(y)) {
        // The deck runs straight from bank to bank.
        const float t = (x - kRavineMinX) / (kRavineMaxX - kRavineMinX);
        // Both ends use BaseHeight at the banks, where the ravine's sink is 0, so the deck meets
        // the ground without a step.
        return BaseHeight(kRavineMinX, y) + (BaseHeight(kRavineMaxX, y) - BaseHeight(kRavineMinX, y)) * t;
    }
    return GroundHeight(x, y);
}

// Valid columns are 0 to kColumns - 1 and rows 0 to kRows - 1, since the far corners are grid
// vertices too.
bool TownLayout::CellWalkable(int column, int row) const {
    const float x0 = VertexX(column), x1 = VertexX(column + 1), y0 = VertexY(row), y1 = VertexY(row + 1);
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    // Both edges of the row must lie on the deck, which leaves the four rows between y = -200 and
    // 200.
    const bool bridge = OnBridge(y0) && OnBridge(y1);
    for (const auto& [x, y] : {std::pair{x0, y0}, std::pair{x1, y0}, std::pair{x0, y1}, std::pair{x1, y1}}) {
        // One sunk corner is enough to close the cell. The bridge excuses only corners inside the
        // ravine, not those in a pit.
        if (Sink(x, y) > 0.0f && !(bridge && InRavine(x)))
            return false;
    }
    for (const WallSegment& wall : walls_) {
        // Walls lie on grid lines, so a centre inside the footprint means that the wall covers the
        // whole cell.
        if (cx > wall.x0 && cx < wall.x1 && cy > wall.y0 && cy < wall.y1)
            return false;
    }
    if (cx > kHouseMinX && cx < kHouseMaxX && cy > kHouseMinY && cy < kHouseMaxY)
        return false;
    for (const std::vector<Prop>* props : {&trees_, &rocks_}) {
        for (const Prop& prop : *props) {
            // The cell holding the prop's centre, and any cell whose centre its footprint covers.
            const bool holds = prop.x >= x0 && prop.x < x1 && prop.y >= y0 && prop.y < y1;
            if (holds || std::hypot(cx - prop.x, cy - prop.y) < prop.radius)
                return false;
        }
    }
    return true;
}

// The margin is the candidate's own footprint radius, so the clearances count from its rim. Only
// the strip along the map's border ignores it.
bool TownLayout::Clear(float x, float y, float margin) const {
    if (x < kMinX + 300 || x > kMaxX - 300 || y < kMinY + 300 || y > kMaxY - 300)
        return false;
    if (TownDistance(x, y) < 250.0f + margin)
        return false;
    if (x > kRavineMinX - 250 - margin && x < kRavineMaxX + 250 + margin)
        return false;
    // The way to the bridge, the gate's square and the far bank stay open.
    if (std::fabs(y) < 450.0f + margin && x > -1500.0f && x < 2100.0f)
        return false;
    if (std::hypot(x - kGateX, y - kGateY) < 900.0f + margin ||
        std::hypot(x - kFarBankX, y - kFarBankY) < 700.0f + margin)
        return false;
    for (const Pit& pit : kPits) {
        if (std::hypot(x - pit.x, y - pit.y) < pit.radius + 150.0f + margin)
            return false;
    }
    for (const std::vector<Prop>* props : {&trees_, &rocks_}) {
        for (const Prop& prop : *props) {
            // Leaves at least 120 units between two footprints: radii of 30 and 70 need centres
            // 220 apart.
            if (std::hypot(x - prop.x, y - prop.y) < prop.radius + margin + 120.0f)
                return false;
        }
    }
    return true;
}

void TownLayout::PlaceProps() {
    Sequence random(20240611u);
    const auto place = [&](std::vector<Prop>& into, int count, float baseRadius, int variants, float minScale,
                           float maxScale) {
        // The limit of 40 tries per wanted prop ends the loop when space runs out, so count is a
        // maximum and not a promise.
        for (int attempt = 0; attempt < count * 40 && static_cast<int>(into.size()) < count; ++attempt) {
            Prop prop;
            // Each try draws five numbers, even when it is rejected. Adding, removing or
            // reordering a draw moves every later prop, the rocks included, because both calls
            // share one sequence.
            prop.x = kMinX + (kMaxX - kMinX) * random.Next();
            prop.y = kMinY + (kMaxY - kMinY) * random.Next();
            prop.scale = minScale + (maxScale - minScale) * random.Next();
            prop.yaw = 6.2831853f * random.Next();
            // The remainder keeps the index below variants, however the product rounds.
            prop.variant = static_cast<int>(random.Next() * static_cast<float>(variants)) % variants;
            prop.radius = baseRadius * prop.scale;
            if (Clear(prop.x, prop.y, prop.radius))
                into.push_back(prop);
        }
    };
    // Trees come first, so rocks have to fit around them. Swapping the calls changes the whole
    // layout.
    place(trees_, 70, 30.0f, 3, 0.8f, 1.35f);
    place(rocks_, 30, 70.0f, 4, 0.6f, 1.4f);
}

}  // namespace sampledata
