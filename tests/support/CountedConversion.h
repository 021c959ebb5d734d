#pragma once
// A printf conversion of the tests' own, "%Y" of one int, that counts how often a line holding it
// is formatted: how a test tells that a log line was never formatted at all. Header only, for test
// programs without the recording client too.

#include <printf.h>

#include <atomic>
#include <cstdio>

namespace pettest {

inline std::atomic<int> g_countedConversions{0};

inline int FormatCountedConversion(FILE* stream, const printf_info*, const void* const*) {
    ++g_countedConversions;
    return std::fputs("y", stream) < 0 ? -1 : 1;
}

inline int CountedConversionArguments(const printf_info*, size_t count, int* types, int* sizes) {
    if (count > 0) {
        types[0] = PA_INT;
        sizes[0] = sizeof(int);
    }
    return 1;
}

// Installs "%Y" for the process; true when it is in place. Pass the format through a variable
// (not a literal), so that the compiler's format check lets the conversion through.
inline bool InstallCountedConversion() {
    return register_printf_specifier('Y', &FormatCountedConversion, &CountedConversionArguments) == 0;
}

// How many "%Y" have been formatted in this process.
inline int CountedConversions() { return g_countedConversions.load(); }

}  // namespace pettest
