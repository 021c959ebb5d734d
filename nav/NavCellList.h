#pragma once
// The navigation mesh's cells, owned, in id order.

#include <memory>
#include <vector>

class NavCell;

using NavCellList = std::vector<std::unique_ptr<NavCell>>;
