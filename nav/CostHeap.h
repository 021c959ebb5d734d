#pragma once
// An array heap of (cost, index) entries, cheapest first, the open list of the navigation searches.
//
// Ties are settled the same way every time: an entry rises only above a parent of strictly greater
// cost, and on a pop the hole at the root sinks into the right child unless the left one is strictly
// cheaper, then the former last entry rises from the leaf it reached. The heap keeps the position of
// every index it holds, so that finding an entry needs no scan; indices run from 0 to the count given
// to SetIndexCount.

#include <cstddef>
#include <cstdint>
#include <vector>

class CostHeap {
public:
    struct Entry {
        float cost;
        uint32_t index;
    };

    // Indices below count may be pushed. The storage is kept across searches.
    void SetIndexCount(size_t count) {
        if (position_.size() < count)
            position_.resize(count);
    }
    void Clear() { entries_.clear(); }

    void Push(uint32_t index, float cost) {
        entries_.push_back({cost, index});
        SiftUp(entries_.size() - 1, entries_.back());
    }
    // Position of index's entry, or Size() when it is not in the list.
    size_t Find(uint32_t index) const {
        const size_t position = position_[index];
        return position < entries_.size() && entries_[position].index == index ? position : entries_.size();
    }
    // The entry at position gets cost and moves up while its parent costs strictly more; a raised
    // cost leaves it where it is.
    void Lower(size_t position, float cost) { SiftUp(position, {cost, entries_[position].index}); }
    // Removes and returns the cheapest entry. The list must not be empty.
    Entry Pop() {
        const Entry best = entries_.front();
        const Entry last = entries_.back();
        entries_.pop_back();
        const size_t size = entries_.size();
        if (size == 0)
            return best;
        size_t hole = 0;
        while (2 * hole + 2 < size) {
            // The left child (right - 1) only when strictly cheaper; computed without a branch,
            // which would be mispredicted half the time.
            const size_t right = 2 * hole + 2;
            const size_t child = right - static_cast<size_t>(entries_[right - 1].cost < entries_[right].cost);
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

    bool Empty() const { return entries_.empty(); }
    size_t Size() const { return entries_.size(); }
    const Entry& At(size_t position) const { return entries_[position]; }

private:
    void Place(size_t position, const Entry& entry) {
        entries_[position] = entry;
        position_[entry.index] = static_cast<uint32_t>(position);
    }
    void SiftUp(size_t position, Entry entry) {
        while (position > 0) {
            const size_t parent = (position - 1) / 2;
            if (!(entries_[parent].cost > entry.cost))
                break;
            Place(position, entries_[parent]);
            position = parent;
        }
        Place(position, entry);
    }

    std::vector<Entry> entries_;
    std::vector<uint32_t> position_;  // by index; stale for an index not in the list
};
