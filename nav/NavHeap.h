#pragma once
// The open list of the cell path search: an array heap of cells, lowest cost first.
//
// Ties are settled the same way every time: an entry rises only above a parent of strictly greater
// cost, and on a pop the hole at the root sinks into the right child unless the left one is strictly
// cheaper.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "nav/NavVector.h"

class NavCell;

class NavHeap {
public:
    struct Entry {
        NavCell* cell;
        float cost;
    };

    // Starts search number searchNumber toward goal (cell order) with an empty list.
    void Setup(uint32_t searchNumber, const NavVec3& goal);
    // Adds cell at cost g + h.
    void AddCell(NavCell* cell);
    // Position of the entry holding cell, or Size() when it is not in the list.
    size_t FindEntry(const NavCell* cell) const;
    // Re-reads the cost of cell (lowered) and moves its entry up.
    void AdjustCell(NavCell* cell);
    // Removes and returns the cheapest entry. The list must not be empty.
    Entry PopBest();

    bool Empty() const { return entries_.empty(); }
    size_t Size() const { return entries_.size(); }
    const Entry& At(size_t position) const { return entries_[position]; }
    uint32_t SearchNumber() const { return searchNumber_; }
    const NavVec3& Goal() const { return goal_; }

private:
    void Place(size_t position, const Entry& entry);
    void SiftUp(size_t position, Entry entry);

    std::vector<Entry> entries_;
    uint32_t searchNumber_ = 0;
    NavVec3 goal_;
};
