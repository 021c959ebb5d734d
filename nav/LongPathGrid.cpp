#include "nav/LongPathGrid.h"

#include <cmath>

#include "nav/PathModel.h"

LongPathGrid::LongPathGrid() = default;

void LongPathGrid::Build(PathModelSource* world) {
    world_ = world;
    BuildCells();
}

void LongPathGrid::BuildCells() {
    cells_.clear();
    columns_ = kColumns;
    rows_ = kRows;
    cells_.resize(static_cast<size_t>(columns_) * static_cast<size_t>(rows_));
    cellWidth_ = (maxX_ - minX_) / static_cast<float>(columns_);
    cellHeight_ = (maxY_ - minY_) / static_cast<float>(rows_);
    rightGround_ = WayPoint{};
    lowerGround_ = WayPoint{};

    float y = maxY_;
    for (int32_t r = 0; r < rows_; ++r) {
        float x = minX_;
        for (int32_t c = 0; c < columns_; ++c) {
            const size_t index = static_cast<size_t>(r * columns_ + c);
            LongPathGridCell& cell = cells_[index];
            cell.originX = x;
            cell.originY = y;
            if (c < columns_ - 1)
                ScanRightBorder(cell, x, y);
            if (r < rows_ - 1)
                ScanLowerBorder(cell, x, y);
            if (r > 0)
                cell.TakeUpperNodes(cells_[index - static_cast<size_t>(columns_)]);
            if (c > 0)
                cell.TakeLeftNodes(cells_[index - 1]);
            cell.BuildLinks(world_, cellWidth_, cellHeight_);
            x += cellWidth_;
        }
        y -= cellHeight_;
    }
    NumberNodes();
}

bool LongPathGrid::PickDown(PathModelSource* world, float x, float y, NiPoint3& hit) {
    PathModel* model = world ? world->GetPathModel() : nullptr;
    if (!model)
        return false;
    const PickRay ray{x, y, kPickHeight, 0.0f, 0.0f, -1.0f};
    return model->PickRay(ray, hit);
}

bool LongPathGrid::IsWalkable(float x, float y) const {
    NiPoint3 hit;
    return PickDown(world_, x, y, hit);
}

bool LongPathGrid::GetGroundPoint(WayPoint& w, float x, float y) const {
    NiPoint3 hit;
    if (!PickDown(world_, x, y, hit))
        return false;
    return world_->GetPathModel()->SnapToMesh(w, hit);
}

LongPathGridCell* LongPathGrid::GetCell(const NavVec2& p) {
    const float row = (maxY_ - p.y) / cellHeight_;
    const float column = (p.x - minX_) / cellWidth_;
    // Both must lie in the grid: a column outside it would name a cell in another row. The test
    // also keeps a huge or undefined value from the conversion; truncation toward zero keeps
    // points just left of or above the map in its edge cells.
    if (!(row > -1.0f && row < static_cast<float>(rows_)) || !(column > -1.0f && column < static_cast<float>(columns_)))
        return nullptr;
    const int32_t index = static_cast<int32_t>(row) * columns_ + static_cast<int32_t>(column);
    if (index < 0 || static_cast<size_t>(index) >= cells_.size())
        return nullptr;
    return &cells_[static_cast<size_t>(index)];
}

template <typename Point, typename Add>
void LongPathGrid::ScanBorder(float first, float step, bool lowerBorder, Point at, Add add, WayPoint& ground) {
    const auto walkable = [&](float s) {
        const NavVec2 p = at(s);
        return IsWalkable(p.x, p.y);
    };
    const auto addNode = [&](float s) {
        const NavVec2 p = at(s);
        GetGroundPoint(ground, p.x, p.y);
        add(p.x, p.y, ground);
    };

    // Bisects between a walkable and an unwalkable place down to 0.01 and answers the walkable end.
    const auto edge = [&](float hi, float lo) {
        while (std::fabs(hi - lo) > 0.01) {
            const float m = static_cast<float>((lo + hi) * 0.5);
            if (walkable(m))
                hi = m;
            else
                lo = m;
        }
        return hi;
    };

    bool inRun = false;
    float runStart = 0.0f;
    float previous = first;
    float sample = first;
    for (int i = 0; i < kSamples; ++i) {
        if (i > 0) {
            previous = sample;
            sample = sample + step;
        }
        // The lower border takes the sample before a change one step back from the present one; the
        // right border takes the one it sampled.
        const float before = lowerBorder ? sample - step : previous;
        if (walkable(sample)) {
            if (i == 0) {
                runStart = sample;
                inRun = true;
            } else if (!inRun) {
                // A stretch begins between before (not walkable) and sample. At the last sample no node
                // follows for it.
                runStart = edge(sample, before);
                inRun = true;
            } else if (i == kSamples - 1) {
                addNode(static_cast<float>((runStart + sample) * 0.5));
            }
        } else if (inRun) {
            // The stretch ended between before (walkable) and sample.
            addNode(static_cast<float>((runStart + edge(before, sample)) * 0.5));
            inRun = false;
        }
    }
}

void LongPathGrid::ScanRightBorder(LongPathGridCell& cell, float x, float y) {
    const float line = x + cellWidth_;
    const auto step = static_cast<float>(cellHeight_ / 10.0);
    const auto at = [line](float s) { return NavVec2{line, s}; };
    const auto add = [&cell](float px, float py, const WayPoint& ground) { cell.AddRightBorderNode(px, py, ground); };
    ScanBorder(y, -step, false, at, add, rightGround_);
}

void LongPathGrid::ScanLowerBorder(LongPathGridCell& cell, float x, float y) {
    const float line = y - cellHeight_;
    const auto step = static_cast<float>(cellWidth_ / 10.0);
    const auto at = [line](float s) { return NavVec2{s, line}; };
    const auto add = [&cell](float px, float py, const WayPoint& ground) { cell.AddLowerBorderNode(px, py, ground); };
    ScanBorder(x, step, true, at, add, lowerGround_);
}

void LongPathGrid::NumberNodes() {
    firstIndex_.assign(cells_.size() + 1, 0);
    cellOfIndex_.clear();
    for (size_t c = 0; c < cells_.size(); ++c) {
        firstIndex_[c + 1] = firstIndex_[c] + static_cast<uint32_t>(cells_[c].nodes.size());
        cellOfIndex_.insert(cellOfIndex_.end(), cells_[c].nodes.size(), static_cast<uint8_t>(c));
    }
    open_.SetIndexCount(cellOfIndex_.size());
}
