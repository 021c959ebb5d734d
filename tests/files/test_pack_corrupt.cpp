// Archives are outside input: corrupted indexes and entries give a failed mount or an open that
// falls back to the disk, never a crash, an overrun, a huge allocation or stale bytes.

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "files/PackFileSystem.h"
#include "files/PackInflater.h"
#include "platform/engine/core/NiMemoryTestHooks.h"
#include "tests/files/PackWorkFolder.h"

using pettest::PackWorkFolder;

namespace {

// The order is that of the records in the archive and of the characters in an outcome. The cases
// below pass a name length of 7 for record 1, so two.txt may be replaced only by a name of seven
// characters unless they change too.
const char* const kNames[] = {"one.txt", "two.txt", "three.txt"};

// Sizes of 3000, 4000 and 5000 and a seed of its own for each entry make a mixed-up or stale read
// differ from the expected text.
std::string PackedText(int i) { return pettest::CompressibleText(3000 + 1000 * i, 11 + i); }
std::string DiskText(int i) { return std::string("disk ") + kNames[i]; }

using Bytes = std::vector<unsigned char>;

// One kind of damage and what must come of it. The function edits the finished archive in place,
// before it is written to disk.
struct CorruptCase {
    const char* what;
    std::function<void(Bytes&)> corrupt;
    bool mounts;
    // Per entry: 'p' indexed and served from the pack, 'd' indexed but served from the disk,
    // '-' left out of the index (so served from the disk).
    const char* outcome;
};

// GoogleTest finds this by its name and signature and prints the label in place of the object's
// raw bytes.
void PrintTo(const CorruptCase& c, std::ostream* os) { *os << c.what; }

size_t Record(const Bytes& bytes, int i) { return pettest::RecordPositions(bytes)[i]; }
size_t NameLength(int i) { return std::char_traits<char>::length(kNames[i]); }
// The stored offset counts from the start of the archive, so it can index the bytes directly.
size_t DataStart(const Bytes& bytes, int i) {
    return pettest::GetWord(bytes, Record(bytes, i) + pettest::DataOffsetField(NameLength(i)));
}
size_t DataSize(const Bytes& bytes, int i) {
    return pettest::GetWord(bytes, Record(bytes, i) + pettest::CompressedSizeField(NameLength(i)));
}

// The sum is made in 64 bits and then cut to 32, so a negative delta works: 4000 with -1 is stored
// as 3999.
void AddToWord(Bytes& bytes, size_t at, int64_t delta) {
    pettest::PutWord(bytes, at, static_cast<uint32_t>(pettest::GetWord(bytes, at) + delta));
}

const std::vector<CorruptCase>& Cases() {
    using pettest::PutHalf;
    using pettest::PutWord;
    // The outcomes follow from where the damage is noticed. A bad name length hides where the next
    // record starts, so the walk ends there: "p--". An impossible offset or size drops that record
    // alone, since its length is still known: "p-p". Damage that shows only on inflating leaves
    // the entry indexed and fails the open: "pdp". A huge entry count changes nothing, as the walk
    // ends with the records. The index lies at the end of the file, so cutting off five bytes hits
    // the last record.
    static const std::vector<CorruptCase> cases = {
        {"file shorter than its header", [](Bytes& b) { b.resize(10); }, false, "---"},
        {"empty file", [](Bytes& b) { b.clear(); }, false, "---"},
        {"entry count 0xFFFFFFFF", [](Bytes& b) { PutWord(b, 4, 0xFFFFFFFFu); }, true, "ppp"},
        {"index offset past the end", [](Bytes& b) { PutWord(b, 8, static_cast<uint32_t>(b.size() + 100)); }, true,
         "---"},
        {"name length -1", [](Bytes& b) { PutHalf(b, Record(b, 1), 0xFFFF); }, true, "p--"},
        {"name length 2000", [](Bytes& b) { PutHalf(b, Record(b, 1), 2000); }, true, "p--"},
        {"name running past the end", [](Bytes& b) { PutHalf(b, Record(b, 2), 1000); }, true, "pp-"},
        {"last record cut off", [](Bytes& b) { b.resize(b.size() - 5); }, true, "pp-"},
        {"data offset past the end",
         [](Bytes& b) { PutWord(b, Record(b, 1) + pettest::DataOffsetField(7), static_cast<uint32_t>(b.size())); },
         true, "p-p"},
        {"compressed size past the end",
         [](Bytes& b) { PutWord(b, Record(b, 1) + pettest::CompressedSizeField(7), 0xFFFFFFF0u); }, true, "p-p"},
        {"stated size no stream could reach",
         [](Bytes& b) { PutWord(b, Record(b, 1) + pettest::UncompressedSizeField(7), 0xFFFFFFFFu); }, true, "p-p"},
        {"compressed size 0", [](Bytes& b) { PutWord(b, Record(b, 1) + pettest::CompressedSizeField(7), 0); }, true,
         "p-p"},
        {"stream shorter than its stated size",
         [](Bytes& b) { AddToWord(b, Record(b, 1) + pettest::UncompressedSizeField(7), 1); }, true, "pdp"},
        {"stream longer than its stated size",
         [](Bytes& b) { AddToWord(b, Record(b, 1) + pettest::UncompressedSizeField(7), -1); }, true, "pdp"},
        {"compressed size cut short",
         [](Bytes& b) { AddToWord(b, Record(b, 1) + pettest::CompressedSizeField(7), -10); }, true, "pdp"},
        {"deflate data damaged", [](Bytes& b) { b[DataStart(b, 1) + DataSize(b, 1) / 2] ^= 0xFF; }, true, "pdp"},
        {"check value wrong", [](Bytes& b) { b[DataStart(b, 1) + DataSize(b, 1) - 1] ^= 0x01; }, true, "pdp"},
    };
    return cases;
}

class CorruptArchive : public testing::TestWithParam<CorruptCase> {};

TEST_P(CorruptArchive, FailsTheMountOrFallsBackToTheDisk) {
    const CorruptCase& c = GetParam();
    PackWorkFolder work;
    Bytes bytes =
        pettest::BuildArchive({{kNames[0], PackedText(0)}, {kNames[1], PackedText(1)}, {kNames[2], PackedText(2)}});
    c.corrupt(bytes);
    work.WriteArchiveBytes("x.pak", bytes);
    work.WritePackageList({"x.pak"});
    for (int i = 0; i < 3; ++i)
        work.WriteDiskFile(kNames[i], DiskText(i));

    PackFileSystem fs;
    // Damage inside the index still leaves a mounted archive, possibly with no entries; the mount
    // itself fails for the two files too short for a header.
    EXPECT_EQ(fs.GetMountedPacks().size(), c.mounts ? 1u : 0u);
    // Largest entry first: a later open reuses the buffer it left, which must never show through.
    for (int i = 2; i >= 0; --i) {
        SCOPED_TRACE(kNames[i]);
        // This asks the index alone, which separates 'd' from '-': both read the disk's text
        // below, so the content could not tell them apart.
        EXPECT_EQ(fs.VFileExists(kNames[i], kVFileInIndex), c.outcome[i] != '-');
        CVFile* file = fs.OpenVFile(kNames[i], kVFileRead);
        // Null is wrong for every outcome, because each name has a twin on the disk.
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(pettest::ReadRest(*file), c.outcome[i] == 'p' ? PackedText(i) : DiskText(i));
        file->Close();
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CorruptArchive, testing::ValuesIn(Cases()), [](const auto& info) {
    std::string name = info.param.what;
    for (char& ch : name) {
        // GoogleTest allows only letters, digits and underscores here, and the names must stay
        // unique: "name length -1" becomes "name_length__1". The cast is needed because isalnum is
        // undefined for negative values other than EOF.
        if (!isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    }
    return name;
});

TEST(CorruptEntry, WithoutADiskTwinTheOpenFails) {
    PackWorkFolder work;
    Bytes bytes = pettest::BuildArchive({{"big.txt", PackedText(2)}, {"short.txt", PackedText(0)}});
    // The length of "short.txt" is 9. Its stated size becomes 3001 while the stream gives 3000
    // bytes.
    AddToWord(bytes, pettest::RecordPositions(bytes)[1] + pettest::UncompressedSizeField(9), 1);
    work.WriteArchiveBytes("x.pak", bytes);
    work.WritePackageList({"x.pak"});

    PackFileSystem fs;
    // Opening and closing the larger entry first leaves 5000 bytes in the object's buffer, so the
    // missing last byte of short.txt could be filled by an old one if only the buffer were looked
    // at.
    CVFile* big = fs.OpenVFile("big.txt", kVFileRead);
    ASSERT_NE(big, nullptr);
    big->Close();
    EXPECT_EQ(fs.OpenVFile("short.txt", kVFileRead), nullptr);
    // The failed open must put its object back in the pool; the next free one is the same object
    // that served big.txt.
    EXPECT_TRUE(fs.GetFreeFile(FilePool::Pack) == big);
}

// Sizes come from the archive, so a buffer they ask for may not be had: each such failure is a
// failed pack open (or mount), answered from the disk.
TEST(CorruptEntry, FailedAllocationsFallBackToTheDisk) {
    PackWorkFolder work;
    // Random bytes compress to a little more than the 1 MB scratch buffer, and the 1 MB pack buffer
    // they inflate into is kept across closes.
    const std::string big = pettest::RandomBytes(1048576, 9);
    work.WriteArchive("x.pak", {{"one.txt", PackedText(0)}, {"big.bin", big}});
    work.WritePackageList({"x.pak"});
    work.WriteDiskFile("one.txt", DiskText(0));
    work.WriteDiskFile("big.bin", "disk big");
    auto read = [](PackFileSystem& fs, const char* name) {
        CVFile* file = fs.OpenVFile(name, kVFileRead);
        // Works like a plain read but lets a null file through as "<null>", so a failed fallback
        // shows up as a wrong text and not as a crash.
        const std::string bytes = file ? pettest::ReadRest(*file) : "<null>";
        if (file)
            file->Close();
        return bytes;
    };

    {
        // The scratch buffer: the archive is not mounted.
        NiMemoryTestFailNextAllocations(1);
        PackFileSystem fs;
        // Disarms the hook, so that a failure not used up by the constructor cannot hit a later
        // allocation.
        NiMemoryTestFailNextAllocations(0);
        EXPECT_TRUE(fs.GetMountedPacks().empty());
        EXPECT_EQ(read(fs, "one.txt"), DiskText(0));
    }
    // A new file system is needed because the one above has no archive mounted.
    PackFileSystem fs;
    ASSERT_EQ(fs.GetMountedPacks().size(), 1u);
    // The pack buffer of a fresh object.
    NiMemoryTestFailNextAllocations(1);
    EXPECT_EQ(read(fs, "big.bin"), "disk big");
    // No failure left pending proves that the open really met the failed allocation and did not go
    // to the disk for another reason.
    EXPECT_EQ(NiMemoryTestGetPendingFailures(), 0u);
    // The same open now succeeds, so the failure left nothing behind. It also leaves the pack
    // buffer in place, which makes the temporary block the next allocation to fail.
    EXPECT_EQ(read(fs, "big.bin"), big);
    // The temporary block for compressed data above 1 MB, with the pack buffer already in place.
    NiMemoryTestFailNextAllocations(1);
    EXPECT_EQ(read(fs, "big.bin"), "disk big");
    EXPECT_EQ(NiMemoryTestGetPendingFailures(), 0u);
    EXPECT_EQ(read(fs, "big.bin"), big);
}

// What zlib's uncompress says of a stream that must inflate to exactly size bytes.
bool ZlibAccepts(const Bytes& stream, size_t size) {
    // The spare byte keeps the buffer from being empty when size is 0.
    std::vector<unsigned char> out(size + 1);
    uLongf length = size;
    // The length has to be compared as well: uncompress also returns Z_OK when the content is
    // shorter than the room given, as with a size one larger than the content.
    return uncompress(out.data(), &length, stream.data(), stream.size()) == Z_OK && length == size;
}

// The caller passes the inflater in, so one object goes through good and bad streams in turn and
// must start afresh on each.
bool InflaterAccepts(PackInflater& inflater, const Bytes& stream, size_t size) {
    std::vector<unsigned char> out(size + 1);
    return inflater.Inflate(out.data(), static_cast<uint32_t>(size), stream.data(),
                            static_cast<uint32_t>(stream.size()));
}

Bytes Compress(const std::string& text, int level) {
    // The output is first given the worst-case size, then cut to the length that compress2
    // reports.
    uLongf length = compressBound(text.size());
    Bytes out(length);
    compress2(out.data(), &length, reinterpret_cast<const Bytef*>(text.data()), text.size(), level);
    out.resize(length);
    return out;
}

TEST(PackInflater, GivesZlibsVerdict) {
    const std::string text = pettest::CompressibleText(20000, 5);
    const Bytes good = Compress(text, 6);
    struct Case {
        const char* what;
        Bytes stream;
        size_t size;
        bool accepted;
    };
    // Each change is made to a copy, so the good stream stays whole for the other cases and for
    // the random damage below.
    auto changed = [&](const std::function<void(Bytes&)>& change) {
        Bytes b = good;
        change(b);
        return b;
    };
    const std::vector<Case> cases = {
        {"whole stream", good, text.size(), true},
        {"stored blocks", Compress(text, 0), text.size(), true},
        {"empty content", Compress("", 6), 0, true},
        {"bytes after the stream", changed([](Bytes& b) {
             b.insert(b.end(), {1, 2, 3});
         }),
         text.size(), true},
        {"size larger than the content", good, text.size() + 1, false},
        {"size smaller than the content", good, text.size() - 1, false},
        {"check value cut off", changed([](Bytes& b) { b.pop_back(); }), text.size(), false},
        {"check value wrong", changed([](Bytes& b) { b.back() ^= 0x10; }), text.size(), false},
        {"header check wrong", changed([](Bytes& b) { b[1] ^= 0x01; }), text.size(), false},
        {"method other than deflate", changed([](Bytes& b) {
             // The two header bytes read as one big-endian number must be a multiple of 31. 0x7709
             // is 983 times 31, so the header check passes and the method, 7 where deflate is 8,
             // is the reason to refuse.
             b[0] = 0x77;
             b[1] = 0x09;
         }),
         text.size(), false},
        {"preset dictionary", changed([](Bytes& b) {
             // 0x78BB is 997 times 31, so this header also passes its check; the bit 0x20 in the
             // second byte asks for a dictionary, which nobody supplies.
             b[0] = 0x78;
             b[1] = 0xBB;
         }),
         text.size(), false},
        {"no bytes", {}, 0, false},
        {"garbage", changed([](Bytes& b) {
             // Starts after the two header bytes, so the refusal comes from the data and not from
             // the header.
             for (size_t i = 2; i < b.size(); ++i)
                 b[i] = static_cast<unsigned char>(i * 37);
         }),
         text.size(), false},
    };
    PackInflater inflater;
    ASSERT_TRUE(inflater.IsReady());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Holds the table itself against zlib first, so a wrong expectation is not blamed on the
        // inflater.
        EXPECT_EQ(ZlibAccepts(c.stream, c.size), c.accepted);
        EXPECT_EQ(InflaterAccepts(inflater, c.stream, c.size), c.accepted);
    }

    // Any single damaged byte: the same verdict as zlib's, and the content when accepted.
    std::mt19937 random(7);
    for (int i = 0; i < 3000; ++i) {
        Bytes b = good;
        // The mask lies between 1 and 255, never 0, so the byte always changes.
        b[random() % b.size()] ^= static_cast<unsigned char>(1 + random() % 255);
        std::string out(text.size(), '\0');
        const bool accepted =
            inflater.Inflate(out.data(), static_cast<uint32_t>(out.size()), b.data(), static_cast<uint32_t>(b.size()));
        ASSERT_EQ(accepted, ZlibAccepts(b, text.size())) << "damage " << i;
        // A damaged stream can still be valid: a second header byte of 0x9C turned into 0x5E gives
        // 0x785E, 994 times 31, and differs only in the compression level it states. The content
        // must then be unharmed.
        if (accepted) {
            EXPECT_EQ(out, text);
        }
    }
}

}  // namespace
