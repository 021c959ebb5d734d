#include "world/NumberToString.h"

#include <cstdio>

std::string NumberToString(float value) {
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    std::string out(text, length > 0 ? static_cast<size_t>(length) : 0);
    // The C library writes at least two exponent digits; the files have at least three.
    const size_t e = out.find('e');
    if (e != std::string::npos && e + 2 < out.size()) {
        const size_t digits = out.size() - (e + 2);
        if (digits < 3)
            out.insert(e + 2, 3 - digits, '0');
    }
    return out;
}
