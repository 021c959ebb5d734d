#pragma once
// Text and number helpers shared by the whole library: splitting, reading numbers out of XML
// attribute text, lower-casing, joining names to the data path, bounded formatting.
// A null text reads as empty text.

#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

class NiPoint3;

// Splits source at runs of any of the delimiter characters; no piece is ever empty, except the
// single piece of an empty source. limit: 0 = none; otherwise the rest of the source becomes the
// last piece once limit steps have passed (a leading run of delimiters counts as one).
void SplitString(std::vector<std::string>& out, const std::string& source, const std::string& delimiters,
                 uint32_t limit = 0);

// Three numbers separated by tab, line feed or space as x, y, z; any other count gives (0, 0, 0).
void ParsePoint3(NiPoint3& out, const char* text);
// Four numbers separated the same way, in text order; any other count gives zeros.
void ParseQuaternion(float out[4], const char* text);

// The C runtime's decimal conversions: text that is not a number reads as 0.
float StringToFloat(const char* text);
int32_t StringToInt(const char* text);

// A copy in which A to Z become a to z and every other byte stays as it is (GBK bytes included,
// trail bytes in the A to Z range too).
std::string ToLowerCopy(const std::string& text);
std::string ToLowerCopy(const char* text);

// The lower-cased data path followed directly by name (no separator is inserted); a null name gives
// the lower-cased data path alone.
void JoinToDataPath(std::string& out, const std::string& dataPath, const char* name);

constexpr int32_t kFormatBufferSize = 1024;

// printf into the buffer, truncated to 1023 characters and always terminated. Returns the number
// of characters stored (0 to 1023); an encoding error leaves the buffer empty and returns 0.
int32_t FormatToBuffer(char (&buffer)[kFormatBufferSize], const char* format, ...)
    __attribute__((format(printf, 2, 3)));
// The same from a va_list; fullLength (when not null) receives the length the whole text would
// have had, so that a caller can tell whether it fitted (-1 on an encoding error).
int32_t FormatToBufferV(char (&buffer)[kFormatBufferSize], const char* format, va_list args,
                        int32_t* fullLength = nullptr) __attribute__((format(printf, 2, 0)));
