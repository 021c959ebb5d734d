#include "nav/NavHeap.h"

#include "nav/NavCell.h"

void NavHeap::Setup(uint32_t searchNumber, const NavVec3& goal) {
    searchNumber_ = searchNumber;
    goal_ = goal;
    entries_.clear();
}

void NavHeap::Place(size_t position, const Entry& entry) {
    entries_[position] = entry;
    entry.cell->heapPosition = static_cast<uint32_t>(position);
}

void NavHeap::SiftUp(size_t position, Entry entry) {
    while (position > 0) {
        const size_t parent = (position - 1) / 2;
        if (!(entries_[parent].cost > entry.cost))
            break;
        Place(position, entries_[parent]);
        position = parent;
    }
    Place(position, entry);
}

void NavHeap::AddCell(NavCell* cell) {
    entries_.push_back({cell, cell->arrivalCost + cell->heuristic});
    SiftUp(entries_.size() - 1, entries_.back());
}

size_t NavHeap::FindEntry(const NavCell* cell) const {
    // A cell joins a search once, so it has at most one entry, and the cell knows where it is.
    const size_t position = cell->heapPosition;
    if (position < entries_.size() && entries_[position].cell == cell)
        return position;
    return entries_.size();
}

void NavHeap::AdjustCell(NavCell* cell) {
    const size_t position = FindEntry(cell);
    if (position == entries_.size())
        return;
    SiftUp(position, {cell, cell->arrivalCost + cell->heuristic});
}

NavHeap::Entry NavHeap::PopBest() {
    const Entry best = entries_.front();
    const Entry last = entries_.back();
    entries_.pop_back();
    const size_t size = entries_.size();
    if (size == 0)
        return best;

    // The hole left at the root sinks to a leaf, then the former last entry rises from there.
    size_t hole = 0;
    while (2 * hole + 2 < size) {
        const size_t right = 2 * hole + 2;
        const size_t left = right - 1;
        const size_t child = entries_[left].cost < entries_[right].cost ? left : right;
        Place(hole, entries_[child]);
        hole = child;
    }
    if (2 * hole + 1 < size) {
        Place(hole, entries_[2 * hole + 1]);
        hole = 2 * hole + 1;
    }
    SiftUp(hole, last);
    return best;
}
