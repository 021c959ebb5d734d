// Splitting, number reading, lower-casing, the data-path join and bounded formatting.

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

#include "app/core/TextUtil.h"
#include "platform/engine/math/NiPoint3.h"

namespace {

using Pieces = std::vector<std::string>;

// A limit of 0 means no limit. The expected list is the whole content of the output vector after
// the call, not just what was added.
struct SplitCase {
    std::string source;
    std::string delimiters;
    uint32_t limit;
    Pieces expected;
};

// A run of delimiters separates once, and runs at either end yield no empty pieces, so ",,," gives
// nothing. An empty source still gives one empty piece. In "a\r\nb" the carriage return is not
// among the delimiters and stays on the first piece. In " a b" with limit 1 the leading space uses
// up the only step, so "a b" is left whole.
TEST(SplitString, PiecesBetweenRunsOfDelimiters) {
    const SplitCase cases[] = {
        {"a,,b,", ",", 0, {"a", "b"}},
        {",,,", ",", 0, {}},
        {"", ",", 0, {""}},
        {"x\t\ny", "\t\n ", 0, {"x", "y"}},
        {"  1 2   3  ", " ", 0, {"1", "2", "3"}},
        {"abc", ",", 0, {"abc"}},
        {"a;b,c", ",;", 0, {"a", "b", "c"}},
        {"a\r\nb", "\t\n ", 0, {"a\r", "b"}},
        // With a limit the rest becomes the last piece; a leading run counts as a step.
        {"a b c", " ", 1, {"a", "b c"}},
        {" a b", " ", 1, {"a b"}},
        {"a b c d", " ", 2, {"a", "b", "c d"}},
        {"a b", " ", 5, {"a", "b"}},
    };
    for (const SplitCase& c : cases) {
        // The stale entry shows that SplitString replaces the vector's contents instead of
        // appending to them.
        Pieces out = {"left over"};
        SplitString(out, c.source, c.delimiters, c.limit);
        EXPECT_EQ(out, c.expected) << "source \"" << c.source << "\" limit " << c.limit;
    }
}

// The text may be null, which is why the failure messages below swap in "(null)" before streaming
// it.
struct FloatsCase {
    const char* text;
    std::vector<float> expected;
};

TEST(ParsePoint3, ExactlyThreePiecesAsXYZ) {
    const FloatsCase cases[] = {
        {"1\t2\n3", {1, 2, 3}}, {" -0.5  2.25 1e2 ", {-0.5f, 2.25f, 100}},
        {"1 2", {0, 0, 0}},     {"1 2 3 4", {0, 0, 0}},
        {"x y z", {0, 0, 0}},   {"1\r2\r3", {0, 0, 0}},
        {nullptr, {0, 0, 0}},
    };
    for (const FloatsCase& c : cases) {
        NiPoint3 out(9, 9, 9);
        ParsePoint3(out, c.text);
        EXPECT_EQ((std::vector<float>{out.x, out.y, out.z}), c.expected) << (c.text ? c.text : "(null)");
    }
}

TEST(ParseQuaternion, ExactlyFourPiecesInTextOrder) {
    const FloatsCase cases[] = {
        {"0 0 0 1", {0, 0, 0, 1}}, {"0.5\t-1\n2.25 3", {0.5f, -1, 2.25f, 3}},
        {"1 2 3", {0, 0, 0, 0}},   {"1 2 3 4 5", {0, 0, 0, 0}},
        {"a b c d", {0, 0, 0, 0}}, {"", {0, 0, 0, 0}},
        {nullptr, {0, 0, 0, 0}},
    };
    for (const FloatsCase& c : cases) {
        float out[4] = {9, 9, 9, 9};
        ParseQuaternion(out, c.text);
        EXPECT_EQ(std::vector<float>(out, out + 4), c.expected) << (c.text ? c.text : "(null)");
    }
}

// Reading stops at the first character that does not fit, so " -7x" skips the space and gives -7.
// Text with no number at its start gives 0, the same as null, so a caller cannot tell either from
// a real zero.
TEST(StringToNumber, DecimalConversionsWithGarbageAsZero) {
    EXPECT_FLOAT_EQ(StringToFloat("2.5"), 2.5f);
    EXPECT_FLOAT_EQ(StringToFloat("-1e3"), -1000.0f);
    EXPECT_FLOAT_EQ(StringToFloat("0.1"), 0.1f);
    EXPECT_EQ(StringToFloat("abc"), 0.0f);
    EXPECT_EQ(StringToFloat(nullptr), 0.0f);
    EXPECT_EQ(StringToInt("42"), 42);
    EXPECT_EQ(StringToInt(" -7x"), -7);
    EXPECT_EQ(StringToInt("x"), 0);
    EXPECT_EQ(StringToInt(nullptr), 0);
}

TEST(ToLowerCopy, OnlyCapitalLettersChangeOfAllByteValues) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    const std::string lowered = ToLowerCopy(all);
    ASSERT_EQ(lowered.size(), 256u);
    for (int b = 0; b < 256; ++b) {
        const int expected = (b >= 'A' && b <= 'Z') ? b + 32 : b;
        EXPECT_EQ(static_cast<unsigned char>(lowered[b]), expected) << "byte " << b;
    }
}

// Lowering works byte by byte and knows nothing of double-byte characters: the trail byte 0x41
// equals 'A' and becomes 0x61, which makes a different character. The second string has no byte
// between 0x41 and 0x5A and passes unchanged.
TEST(ToLowerCopy, GbkTrailBytesInTheLetterRangeChangeToo) {
    EXPECT_EQ(ToLowerCopy("\xB0\x41"), "\xB0\x61");
    EXPECT_EQ(ToLowerCopy("\xD6\xD0\xCE\xC4"), "\xD6\xD0\xCE\xC4");
    EXPECT_EQ(ToLowerCopy("Data\\Help.NFF"), "data\\help.nff");
    EXPECT_EQ(ToLowerCopy(static_cast<const char*>(nullptr)), "");
}

// The caller has to supply the separator: "C:\\Game\\Data" and "Town.xml" run together as
// "datatown.xml". A null name leaves just the lowered data path, and forward slashes are kept as
// they are.
TEST(JoinToDataPath, GluesWithoutSeparatorAndLowersBoth) {
    struct Case {
        const char* dataPath;
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {"C:\\Game\\Data\\", "Level\\Town.XML", "c:\\game\\data\\level\\town.xml"},
        {"C:\\Game\\Data", "Town.xml", "c:\\game\\datatown.xml"},
        {"", "Help.NFF", "help.nff"},
        {"C:\\Game\\", nullptr, "c:\\game\\"},
        {"C:\\Game\\", "npc/12.XML", "c:\\game\\npc/12.xml"},
    };
    for (const Case& c : cases) {
        std::string out = "old";
        JoinToDataPath(out, c.dataPath, c.name);
        EXPECT_EQ(out, c.expected);
    }
}

// The returned count leaves out the terminator, so "npc/12.xml" gives 10. The 1023-character text
// is the longest that is stored whole.
TEST(FormatToBuffer, StoresAndCountsWhatFits) {
    char buffer[kFormatBufferSize];
    EXPECT_EQ(FormatToBuffer(buffer, "npc/%s.xml", "12"), 10);
    EXPECT_STREQ(buffer, "npc/12.xml");
    EXPECT_EQ(FormatToBuffer(buffer, "%s", ""), 0);
    EXPECT_STREQ(buffer, "");

    const std::string exact(1023, 'e');
    EXPECT_EQ(FormatToBuffer(buffer, "%s", exact.c_str()), 1023);
    EXPECT_EQ(std::string(buffer), exact);
}

TEST(FormatToBuffer, LongTextIsCutAndTerminatedAndTheCountIsWhatWasStored) {
    struct Guarded {
        char buffer[kFormatBufferSize];
        char after[16];
    } guarded;
    std::memset(guarded.after, 0x5A, sizeof guarded.after);
    const std::string longText(2000, 'x');
    EXPECT_EQ(FormatToBuffer(guarded.buffer, "%s", longText.c_str()), 1023);
    EXPECT_EQ(std::string(guarded.buffer), longText.substr(0, 1023));
    for (char c : guarded.after)
        EXPECT_EQ(c, 0x5A);
}

// The attribute lets the compiler check the arguments from the fourth on against the format
// string, which is the third.
int32_t FormatV(char (&buffer)[kFormatBufferSize], int32_t* fullLength, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// Turns a variable argument list into the va_list that FormatToBufferV takes. The return value is
// the stored length, while fullLength receives what the uncut text would have needed.
int32_t FormatV(char (&buffer)[kFormatBufferSize], int32_t* fullLength, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int32_t stored = FormatToBufferV(buffer, format, args, fullLength);
    va_end(args);
    return stored;
}

TEST(FormatToBuffer, VaListFormTellsTheWholeLength) {
    char buffer[kFormatBufferSize];
    int32_t full = 0;
    const std::string longText(1100, 'r');
    EXPECT_EQ(FormatV(buffer, &full, "npc/%s.xml", longText.c_str()), 1023);
    // The whole length is 4 for "npc/", 1100 for the name and 4 for ".xml", although only 1023
    // characters were stored.
    EXPECT_EQ(full, 1108);
    EXPECT_EQ(FormatV(buffer, &full, "%d", 12), 2);
    EXPECT_EQ(full, 2);
}

TEST(FormatToBuffer, EncodingErrorGivesAnEmptyBuffer) {
    // A wide character that the C locale cannot encode fails the conversion.
    char buffer[kFormatBufferSize];
    // Filling the buffer first means the empty string can only come from a terminator that the
    // call wrote.
    std::memset(buffer, 'q', sizeof buffer);
    int32_t full = 0;
    // The "abc" ahead of the failing conversion is dropped as well: nothing counts as stored, and
    // the full length of -1 marks the error.
    EXPECT_EQ(FormatV(buffer, &full, "abc%ls", L"\x4e2d"), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(full, -1);
}

}  // namespace
