#pragma once
// The long-range grid of a world: a coarse plan over the whole map for walks too long for the cell
// path search. A world makes and builds its grid once, on first use, and never rebuilds it.
//
// First version: the grid keeps the world it was built for; its cells, border nodes and search come
// later, so a build makes no cells.

class PathModel;

// What the grid needs of the world it covers; the world implements it.
class PathModelSource {
public:
    // The world's current path model, made when missing.
    virtual PathModel* GetPathModel() = 0;

protected:
    ~PathModelSource() = default;
};

class LongPathGrid {
public:
    LongPathGrid();
    ~LongPathGrid();
    LongPathGrid(const LongPathGrid&) = delete;
    LongPathGrid& operator=(const LongPathGrid&) = delete;

    // Keeps the world (not owned) and builds the cells over its path model of this moment.
    void Build(PathModelSource* world);
    void BuildCells();

    // The world of the last build; null before it.
    PathModelSource* GetWorld() const { return world_; }

private:
    PathModelSource* world_ = nullptr;
};
