// The file service keeps its operations in table order behind the destructor's two entries.

#include <gtest/gtest.h>

#include "files/IResource.h"
#include "tests/support/VirtualSlot.h"

namespace {

using pettest::SlotOf;

// Compares the table entry that SlotOf reports for each listed IResource operation with a fixed
// expected number. Inserting, removing or reordering a virtual method ahead of a listed one shifts
// its entry and makes the check name that slot.
TEST(ResourceInterface, OperationsFollowTheDestructorInSlotOrder) {
    struct Slot {
        std::ptrdiff_t entry;
        int slot;
    };
    const Slot slots[] = {
        {SlotOf(&IResource::LoadNiStream), 1},  {SlotOf(&IResource::LoadKfm), 2},
        {SlotOf(&IResource::GetPackedData), 3}, {SlotOf(&IResource::WhereIs), 4},
        {SlotOf(&IResource::GetFileSystem), 5}, {SlotOf(&IResource::CloseAll), 6},
        {SlotOf(&IResource::Exists), 7},        {SlotOf(&IResource::Open), 8},
        {SlotOf(&IResource::Read), 9},          {SlotOf(&IResource::Close), 10},
        {SlotOf(&IResource::Seek), 11},         {SlotOf(&IResource::Tell), 12},
        {SlotOf(&IResource::GetSize), 13},
    };
    // Slot numbers count the destructor as slot 0, but it fills entries 0 and 1. LoadNiStream,
    // slot 1, must therefore be entry 2, and GetSize, slot 13, entry 14.
    for (const Slot& s : slots)
        EXPECT_EQ(s.entry, s.slot + 1) << "slot " << s.slot;
}

}  // namespace
