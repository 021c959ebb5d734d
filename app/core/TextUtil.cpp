/*
 * Turns text into pieces, numbers, lower-case copies and bounded formatted lines. The point and
 * quaternion readers share one helper, which splits the text first and converts only when the
 * number of pieces fits. Pointer arguments that may be null pass through one substitution to empty
 * text before they reach the C runtime or std::string. Nothing here keeps state between calls.
 */
#include "app/core/TextUtil.h"

#include <cstdio>
#include <cstdlib>

#include "platform/engine/math/NiPoint3.h"

namespace {

const char* TextOrEmpty(const char* text) { return text != nullptr ? text : ""; }

// Splits on tab, line feed and space and converts exactly `count` pieces, or gives zeros.
void ParseFloats(float* out, size_t count, const char* text) {
    std::vector<std::string> pieces;
    SplitString(pieces, TextOrEmpty(text), "\t\n ");
    // Checked before any conversion, so "1 2" read as a point gives three zeros rather than a
    // half-filled one.
    const bool exact = pieces.size() == count;
    for (size_t i = 0; i < count; ++i)
        out[i] = exact ? static_cast<float>(std::atof(pieces[i].c_str())) : 0.0f;
}

}  // namespace

void SplitString(std::vector<std::string>& out, const std::string& source, const std::string& delimiters,
                 uint32_t limit) {
    // Clearing comes first, so source must not be an element of out.
    out.clear();
    size_t p = 0;
    uint32_t steps = 0;
    for (;;) {
        const size_t q = source.find_first_of(delimiters, p);
        if (q != p) {
            // The rest is taken unsplit, later delimiters included: "a b c" with limit 1 gives "a"
            // and "b c".
            if (q == std::string::npos || (limit != 0 && steps >= limit)) {
                out.push_back(source.substr(p));
                return;
            }
            out.push_back(source.substr(p, q - p));
        }
        if (q == std::string::npos)
            return;
        p = source.find_first_not_of(delimiters, q);
        ++steps;
        if (p == std::string::npos)
            return;
    }
}

void ParsePoint3(NiPoint3& out, const char* text) {
    float xyz[3];
    ParseFloats(xyz, 3, text);
    out = NiPoint3(xyz[0], xyz[1], xyz[2]);
}

void ParseQuaternion(float out[4], const char* text) { ParseFloats(out, 4, text); }

float StringToFloat(const char* text) { return static_cast<float>(std::atof(TextOrEmpty(text))); }

int32_t StringToInt(const char* text) { return std::atoi(TextOrEmpty(text)); }

std::string ToLowerCopy(const std::string& text) {
    std::string out(text);
    // The C locale's mapping, byte by byte; an explicit range test keeps bytes from 0x80 up (which
    // are negative as char) away from tolower.
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::string ToLowerCopy(const char* text) { return ToLowerCopy(std::string(TextOrEmpty(text))); }

void JoinToDataPath(std::string& out, const std::string& dataPath, const char* name) {
    // The joined text is complete before it is assigned, so out may be the same string as
    // dataPath.
    out = ToLowerCopy(dataPath + TextOrEmpty(name));
}

int32_t FormatToBuffer(char (&buffer)[kFormatBufferSize], const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int32_t stored = FormatToBufferV(buffer, format, args);
    va_end(args);
    return stored;
}

int32_t FormatToBufferV(char (&buffer)[kFormatBufferSize], const char* format, va_list args, int32_t* fullLength) {
    const int written = std::vsnprintf(buffer, sizeof buffer, TextOrEmpty(format), args);
    if (fullLength != nullptr)
        *fullLength = written;
    if (written < 0) {
        buffer[0] = '\0';
        return 0;
    }
    // vsnprintf returns the untruncated length: 1500 characters wanted means 1023 stored.
    return written < kFormatBufferSize ? written : kFormatBufferSize - 1;
}
