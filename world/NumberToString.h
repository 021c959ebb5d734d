#pragma once
// Numbers as the world's XML files write them.

#include <string>

// Six significant digits as %g gives them (fixed notation for decimal exponents from -4 to 5,
// trailing zeros and point removed), with an exponent of at least three digits: 1234567.0 gives
// "1.23457e+006", 100.0 gives "100".
std::string NumberToString(float value);
