#pragma once
// The open list of the cell path search: the cells of one search, cheapest cost (arrival cost plus
// heuristic) first, with the tie rules of CostHeap.

#include <cstddef>
#include <cstdint>

#include "nav/CostHeap.h"
#include "nav/NavCell.h"
#include "nav/NavVector.h"

class NavHeap {
public:
    struct Entry {
        NavCell* cell;
        float cost;
    };

    // The cells the list may hold: count cells from cells on, each at the position its id names.
    void SetCells(NavCell* cells, size_t count) {
        cells_ = cells;
        heap_.SetIndexCount(count);
    }
    // Starts search number searchNumber toward goal (cell order) with an empty list.
    void Setup(uint32_t searchNumber, const NavVec3& goal) {
        searchNumber_ = searchNumber;
        goal_ = goal;
        heap_.Clear();
    }
    // Adds cell at cost g + h.
    void AddCell(NavCell* cell) { heap_.Push(cell->id, cell->arrivalCost + cell->heuristic); }
    // Position of the entry holding cell, or Size() when it is not in the list.
    size_t FindEntry(const NavCell* cell) const { return heap_.Find(cell->id); }
    // Re-reads the cost of cell (lowered) and moves its entry up; nothing when it is not listed.
    void AdjustCell(NavCell* cell) {
        const size_t position = heap_.Find(cell->id);
        if (position != heap_.Size())
            heap_.Lower(position, cell->arrivalCost + cell->heuristic);
    }
    // Removes and returns the cheapest entry. The list must not be empty.
    Entry PopBest() {
        const CostHeap::Entry best = heap_.Pop();
        return {cells_ + best.index, best.cost};
    }

    // The cell the next PopBest returns, unless a cheaper one comes first. The list must not be empty.
    const NavCell* Best() const { return cells_ + heap_.At(0).index; }

    bool Empty() const { return heap_.Empty(); }
    size_t Size() const { return heap_.Size(); }
    uint32_t SearchNumber() const { return searchNumber_; }
    const NavVec3& Goal() const { return goal_; }

private:
    CostHeap heap_;
    NavCell* cells_ = nullptr;
    uint32_t searchNumber_ = 0;
    NavVec3 goal_;
};
