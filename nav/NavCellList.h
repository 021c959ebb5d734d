#pragma once
// The navigation mesh's cells, in id order, in one array (a link is the distance between two cells
// in it).

#include <vector>

#include "nav/NavCell.h"

using NavCellList = std::vector<NavCell>;
