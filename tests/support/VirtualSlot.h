#pragma once
// The table entry of a virtual member function, for the tests that pin interface layouts.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace pettest {

// A pointer to a virtual member holds 1 + the byte offset of its table entry.
template <typename Member>
std::ptrdiff_t SlotOf(Member member) {
    struct Representation {
        std::uintptr_t ptr;
        std::ptrdiff_t adjust;
    };
    static_assert(sizeof(Member) == sizeof(Representation));
    Representation rep;
    std::memcpy(&rep, &member, sizeof rep);
    EXPECT_EQ(rep.ptr % sizeof(void*), 1u) << "not a virtual member";
    return static_cast<std::ptrdiff_t>((rep.ptr - 1) / sizeof(void*));
}

}  // namespace pettest
