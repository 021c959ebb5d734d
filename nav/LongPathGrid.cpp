#include "nav/LongPathGrid.h"

LongPathGrid::LongPathGrid() = default;

LongPathGrid::~LongPathGrid() = default;

void LongPathGrid::Build(PathModelSource* world) {
    world_ = world;
    BuildCells();
}

void LongPathGrid::BuildCells() {}
