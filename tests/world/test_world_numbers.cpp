// Numbers as the world's files write them.

#include <gtest/gtest.h>

#include "world/NumberToString.h"

namespace {

// Runs NumberToString over a table of floats: 999999 and 0.0001 stay plain, while 1234567 needs a
// seventh digit and 0.00001 is too small, so both take an exponent. Trailing zeros go, and
// negative zero keeps its sign.
TEST(NumberToString, SixSignificantDigitsWithAnExponentOfAtLeastThreeDigits) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {1234567.0f, "1.23457e+006"},
        {-28087.648f, "-28087.6"},
        {100.0f, "100"},
        {0.5f, "0.5"},
        {0.00001f, "1e-005"},
        {1234.5678f, "1234.57"},
        {999999.0f, "999999"},
        {0.0001f, "0.0001"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {3.0e38f, "3e+038"},
        {1.0e-30f, "1e-030"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberToString(c.value), c.text) << c.value;
}

}  // namespace
