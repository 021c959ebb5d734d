// The search operations of a navigation cell: its heuristic, opening or improving it, and closing it.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "nav/NavCell.h"
#include "nav/NavHeap.h"

void NavCell::EstimateCost(const NavVec3& goal) {
    // The largest of the three axis differences, so offsets of 3, -4 and 1 give 4. The order of
    // the axes does not matter here.
    heuristic =
        std::max({std::fabs(goal.x - centroid.x), std::fabs(goal.y - centroid.y), std::fabs(goal.z - centroid.z)});
}

void NavCell::TakeEntryWall(const NavCell* caller) {
    if (!caller)
        return;
    for (uint32_t e = 0; e < 3; ++e) {
        if (Link(e) == caller) {
            entryWall = static_cast<uint8_t>(e);
            return;
        }
    }
}

// An offer without a caller seeds the search: the cell is listed at cost zero but not open, so
// later offers to it are refused. The costs must be stored before AddCell, which builds the heap
// key from them.
bool NavCell::Relax(NavHeap& heap, NavCell* caller, float cost) {
    if (searchNumber != heap.SearchNumber()) {
        searchNumber = heap.SearchNumber();
        if (caller) {
            open = 1;
            EstimateCost(heap.Goal());
            arrivalCost = cost;
            TakeEntryWall(caller);
        } else {
            open = 0;
            arrivalCost = 0.0f;
            heuristic = 0.0f;
            entryWall = 0;
        }
        heap.AddCell(this);
        return true;
    }
    // A cell closed by ExpandNeighbours fails the open test and is not reopened in the same
    // search, even by a cheaper offer.
    if (open && cost < arrivalCost) {
        arrivalCost = cost;
        // The better offer comes across another wall, so the entry wall must follow the cost;
        // Link(entryWall) then leads back to the cell that made it.
        TakeEntryWall(caller);
        heap.AdjustCell(this);
        return true;
    }
    return false;
}

bool NavCell::ExpandNeighbours(NavHeap& heap) {
    if (searchNumber != heap.SearchNumber())
        return false;
    open = 0;
    // The neighbours are seldom in the cache: ask for all three at once rather than wait for each.
    for (uint32_t i = 0; i < 3; ++i)
        if (const NavCell* neighbour = Link(i))
            __builtin_prefetch(neighbour);
    for (int i = 0; i < 3; ++i) {
        NavCell* neighbour = Link(static_cast<uint32_t>(i));
        if (neighbour && neighbour->passable) {
            const float step = wallDistance[std::abs(i - static_cast<int>(entryWall))];
            neighbour->Relax(heap, this, arrivalCost + step);
        }
    }
    return true;
}
