// Pack entries read through the file system, interleaved with their peers: warm (the archive in the
// page cache) against libdeflate inflating the same streams from memory, and cold (the archive's
// pages dropped before each pass) against reading the same compressed bytes with pread and
// inflating them with libdeflate; and, for scale, memcpy of the inflated bytes. Index lookups too.
//
// At start-up a temporary work folder gets a pack of 2,000 entries of mixed sizes totalling about
// 200 MB of compressible data, and a second one with a 20,000-entry index.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <libdeflate.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/MedianRatio.h"
#include "files/PackArchiveReader.h"
#include "files/PackArchiveWriter.h"
#include "files/PackFileSystem.h"

namespace fs = std::filesystem;

namespace {

// Measures what the pack file system adds to the bare cost of reading and inflating. BuildPack
// writes an archive, reads its index back and keeps every compressed and inflated stream in
// memory, so that each peer benchmark handles the same entries as the pack read; BuildIndex
// prepares the names for the lookup runs. All benchmarks share one fixture through a global
// pointer, and it must be fully built before they run. Main then turns the median times into
// rates, ratios and nanoseconds per lookup.
constexpr int kEntryCount = 2000;
constexpr double kTotalBytes = 200.0 * 1024 * 1024;
constexpr int kIndexEntryCount = 20000;
constexpr int kLookups = 100000;

// One entry as the archive's index describes it. Both pointers look into vectors owned by the
// fixture, so those vectors must not be resized once the streams are filled in.
struct Stream {
    const unsigned char* data;
    uint32_t offset;  // in the archive
    uint32_t compressedSize;
    uint32_t size;
    const unsigned char* inflated;  // the entry's bytes, inflated once at start-up
};

// Everything the benchmarks share. The archive is held in memory as well as on disk, so the same
// offsets serve the in-memory runs and pread.
struct Fixture {
    fs::path folder;
    std::vector<std::string> names;
    std::vector<unsigned char> archive;
    fs::path archivePath;
    std::vector<unsigned char> inflated;
    std::vector<Stream> streams;
    uint64_t totalBytes = 0;
    // The largest inflated entry; every output buffer is given this size, and each entry
    // overwrites the one before it.
    uint32_t largest = 0;
    std::unique_ptr<PackFileSystem> packs;
    std::unique_ptr<PackFileSystem> index;
    std::vector<std::string> existing;
    std::vector<std::string> missing;
};

Fixture* g_fixture = nullptr;

// Written through to the disk, so that its pages are clean and can be dropped from the cache.
void WriteBytes(const fs::path& path, const void* bytes, size_t size) {
    fs::create_directories(path.parent_path());
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    }
    // The output stream is closed by now, so its buffered bytes have reached the kernel and fsync
    // covers all of them.
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Drops the archive's pages from the page cache: the next pass reads it from the disk.
bool DropArchivePages() {
    const int fd = ::open(g_fixture->archivePath.c_str(), O_RDONLY);
    if (fd < 0)
        return false;
    // Offset 0 with length 0 means the whole file. posix_fadvise returns its error number
    // directly, so 0 is success.
    const bool dropped = ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED) == 0;
    ::close(fd);
    return dropped;
}

// Asset-like content: runs of words, numbers and low-entropy binary, which compress 3 to 5 times.
std::string MakePool(size_t size) {
    // The 16 entries match the random() % 16 below; the two must change together.
    static const char* const kWords[] = {"NiNode ",   "NiTriShape ", "texture ", "alpha ",  "Bip01 ", "Spine ",
                                         "Pelvis ",   "skin ",       "vertex ",  "normal ", "uv ",    "keyframe ",
                                         "sequence ", "idle ",       "walk ",    "run "};
    // A fixed seed gives the same pool, and so the same archive content, on every run.
    std::mt19937 random(42);
    std::string pool;
    pool.reserve(size + 64);
    while (pool.size() < size) {
        switch (random() % 3) {
            case 0:
                for (int i = 0; i < 8; ++i)
                    pool += kWords[random() % 16];
                break;
            case 1:
                pool += std::to_string(random() % 100000) + "." + std::to_string(random() % 1000) + " ";
                break;
            default:
                // Twelve byte values, 0x40 to 0x4B, carry under 3.6 bits each, so even this random
                // part compresses.
                for (int i = 0; i < 48; ++i)
                    pool.push_back(static_cast<char>(0x40 + random() % 12));
        }
    }
    // Pieces are appended whole and may run past the end; the cut leaves exactly the size asked
    // for.
    pool.resize(size);
    return pool;
}

// The constructor takes no path, so the work folder is made the current directory around it and
// the old one is put back. The current directory belongs to the whole process, so no other thread
// should depend on relative paths meanwhile.
void MountIn(const fs::path& work, std::unique_ptr<PackFileSystem>& out) {
    const fs::path before = fs::current_path();
    fs::current_path(work);
    out = std::make_unique<PackFileSystem>();
    fs::current_path(before);
}

void BuildPack(Fixture& f) {
    // Sizes: mostly small and medium entries, some up to 1 MB and some above it, scaled to the total.
    std::mt19937 random(7);
    std::vector<double> weights;
    double sum = 0;
    for (int i = 0; i < kEntryCount; ++i) {
        // Of 20 kinds, 12 give 4 to 64 KB, 6 give 64 to 400 KB, one gives 512 KB to 1 MB and one
        // gives 1.2 to 3 MB. These are weights, not final sizes: they average about 233,000, so
        // 2,000 of them sum to roughly 466 million, and scaling to the 200 MB total shrinks each
        // to about 0.45 of its weight.
        const int kind = static_cast<int>(random() % 20);
        const double low = kind < 12 ? 4e3 : kind < 18 ? 64e3 : kind < 19 ? 512e3 : 1.2e6;
        const double high = kind < 12 ? 64e3 : kind < 18 ? 400e3 : kind < 19 ? 1e6 : 3e6;
        weights.push_back(low + (high - low) * (random() % 1000) / 1000.0);
        sum += weights.back();
    }
    const std::string pool = MakePool(8 * 1024 * 1024);
    PackArchiveWriter writer;
    std::string data;
    for (int i = 0; i < kEntryCount; ++i) {
        // Dropping the fraction loses less than a byte per entry, so the total falls short of the
        // target by under 2,000 bytes.
        const size_t size = static_cast<size_t>(weights[i] * kTotalBytes / sum);
        data.clear();
        // Starts at a random place in the pool and goes on from its beginning when the end is
        // reached. With 1,000 bytes left in the pool, an entry of 5,000 takes those and then the
        // first 4,000.
        for (size_t at = random() % pool.size(); data.size() < size; at = 0)
            data += pool.substr(at, size - data.size());
        char name[64];
        std::snprintf(name, sizeof name, "Data\\Models\\Pet%04d\\body.nif", i);
        f.names.push_back(name);
        writer.Add(name, data.data(), data.size());
    }
    f.archive = writer.Finish();
    // The "datas" folder sits under "packs", the folder that MountIn later makes current. The
    // archive and its list must both be written before that call.
    f.archivePath = f.folder / "packs" / "datas" / "assets.pak";
    WriteBytes(f.archivePath, f.archive.data(), f.archive.size());
    const std::string list = BuildPackageList({"assets.pak"});
    WriteBytes(f.folder / "packs" / "datas" / "package.cfg", list.data(), list.size());

    // The streams as the index describes them, for the in-memory runs.
    PackArchiveReader reader;
    reader.Open((f.folder / "packs" / "datas" / "assets.pak").c_str());
    PackIndexRecord record;
    // Where each entry starts in the inflated buffer. Offsets are kept because the buffer can be
    // sized only once the total is known; until then the streams carry a null pointer.
    std::vector<size_t> at;
    for (bool more = reader.FirstEntry(record); more; more = reader.NextEntry(record)) {
        f.streams.push_back({f.archive.data() + record.dataOffset, record.dataOffset, record.compressedSize,
                             record.uncompressedSize, nullptr});
        at.push_back(f.totalBytes);
        f.totalBytes += record.uncompressedSize;
        f.largest = std::max(f.largest, record.uncompressedSize);
    }
    f.inflated.resize(f.totalBytes);
    libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
    for (size_t i = 0; i < f.streams.size(); ++i) {
        Stream& s = f.streams[i];
        // The buffer has its final size by now, so this pointer stays valid for as long as the
        // fixture does.
        s.inflated = f.inflated.data() + at[i];
        libdeflate_zlib_decompress(decompressor, s.data, s.compressedSize, f.inflated.data() + at[i], s.size, nullptr);
    }
    libdeflate_free_decompressor(decompressor);
    MountIn(f.folder / "packs", f.packs);
}

void BuildIndex(Fixture& f) {
    PackArchiveWriter writer(1);
    char name[96];
    for (int i = 0; i < kIndexEntryCount; ++i) {
        // Entries are spread over 500 folders of 40 files each: 1234 becomes
        // "data\npc\234\model01234.nif".
        std::snprintf(name, sizeof name, "data\\npc\\%03d\\model%05d.nif", i % 500, i);
        // The content is just the first 16 bytes of the name, which is longer than that; only the
        // index matters here.
        writer.Add(name, name, 16);
    }
    const std::vector<unsigned char> archive = writer.Finish();
    WriteBytes(f.folder / "index" / "datas" / "index.pak", archive.data(), archive.size());
    const std::string list = BuildPackageList({"index.pak"});
    WriteBytes(f.folder / "index" / "datas" / "package.cfg", list.data(), list.size());
    MountIn(f.folder / "index", f.index);

    // Names as callers pass them: mixed case and either separator.
    std::mt19937 random(3);
    for (int i = 0; i < kLookups; ++i) {
        // 100,000 draws from 20,000 entries, so each name comes up about five times on average.
        const int n = static_cast<int>(random() % kIndexEntryCount);
        std::snprintf(name, sizeof name, "Data/NPC/%03d/Model%05d.nif", n % 500, n);
        f.existing.push_back(name);
        // The same folder and number with another extension: no .kf file was added, so a missing
        // name differs from an existing one only at its end.
        std::snprintf(name, sizeof name, "Data/NPC/%03d/Model%05d.kf", n % 500, n);
        f.missing.push_back(name);
    }
}

// One pass over every entry through the file system.
bool ReadThroughPacks(std::vector<unsigned char>& out) {
    Fixture& f = *g_fixture;
    for (const std::string& name : f.names) {
        CVFile* file = f.packs->OpenVFile(name.c_str(), kVFileRead);
        // The buffer has to hold the largest entry, since the size read comes from the file
        // itself. A failed open or read ends the pass.
        if (!file || !file->Read(out.data(), file->GetSize()))
            return false;
        file->Close();
    }
    benchmark::DoNotOptimize(out.data());
    return true;
}

// One pass over every entry as the peer reads it: pread of the compressed bytes, then libdeflate.
bool ReadWithPread(int fd, libdeflate_decompressor* decompressor, std::vector<unsigned char>& source,
                   std::vector<unsigned char>& out) {
    for (const Stream& s : g_fixture->streams) {
        // pread takes its position from the stream and leaves the descriptor's own offset alone,
        // so one descriptor serves every pass without seeking. A short read counts as a failure.
        if (::pread(fd, source.data(), s.compressedSize, s.offset) != ssize_t(s.compressedSize))
            return false;
        size_t length = 0;
        // When given a place for the length, libdeflate also accepts a stream that yields less
        // than the buffer allows, hence the separate check against the expected size.
        if (libdeflate_zlib_decompress(decompressor, source.data(), s.compressedSize, out.data(), s.size, &length) !=
                LIBDEFLATE_SUCCESS ||
            length != s.size)
            return false;
    }
    benchmark::DoNotOptimize(out.data());
    return true;
}

// Drops the archive's pages outside the timed part of the pass.
bool DropUntimed(benchmark::State& state) {
    // Only the drop is left out of the time; the disk reads it causes fall in the timed part that
    // follows.
    state.PauseTiming();
    const bool dropped = DropArchivePages();
    state.ResumeTiming();
    if (!dropped)
        state.SkipWithError("the archive's pages could not be dropped");
    return dropped;
}

void PackRead(benchmark::State& state, bool cold) {
    Fixture& f = *g_fixture;
    // Allocated and zero-filled before the loop, so neither the allocation nor the first touch of
    // its pages is timed.
    std::vector<unsigned char> out(f.largest);
    for (auto _ : state) {
        // The drop comes before every pass, because the previous pass has brought the archive back
        // into the cache.
        if (cold && !DropUntimed(state))
            return;
        if (!ReadThroughPacks(out)) {
            state.SkipWithError("a pack entry did not open");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.totalBytes));
}

void PreadLibdeflate(benchmark::State& state, bool cold) {
    Fixture& f = *g_fixture;
    // The source buffer holds compressed bytes but is sized by the largest inflated entry. That is
    // enough only while no stream is larger than that entry, which holds for content that
    // compresses this well.
    std::vector<unsigned char> out(f.largest), source(f.largest);
    libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
    const int fd = ::open(f.archivePath.c_str(), O_RDONLY);
    for (auto _ : state) {
        if (cold && !DropUntimed(state))
            break;
        // A failed open is reported from inside the loop, as a failed pass is. Both leave by break
        // and not by return, so that the descriptor and the decompressor are still released below.
        if (fd < 0 || !ReadWithPread(fd, decompressor, source, out)) {
            state.SkipWithError("a stream did not read or inflate");
            break;
        }
    }
    if (fd >= 0)
        ::close(fd);
    libdeflate_free_decompressor(decompressor);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.totalBytes));
}

void PackReadWarm(benchmark::State& state) { PackRead(state, false); }
void PackReadCold(benchmark::State& state) { PackRead(state, true); }
void PreadLibdeflateWarm(benchmark::State& state) { PreadLibdeflate(state, false); }
void PreadLibdeflateCold(benchmark::State& state) { PreadLibdeflate(state, true); }

void LibdeflateFromMemory(benchmark::State& state) {
    Fixture& f = *g_fixture;
    std::vector<unsigned char> out(f.largest);
    // One decompressor serves all the streams, as in the pread run, so its allocation is not part
    // of either time.
    libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
    for (auto _ : state) {
        for (const Stream& s : f.streams) {
            size_t length = 0;
            if (libdeflate_zlib_decompress(decompressor, s.data, s.compressedSize, out.data(), s.size, &length) !=
                    LIBDEFLATE_SUCCESS ||
                length != s.size) {
                state.SkipWithError("a stream did not inflate");
                break;
            }
        }
        benchmark::DoNotOptimize(out.data());
    }
    libdeflate_free_decompressor(decompressor);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.totalBytes));
}

// The inflated bytes of every entry copied out, as a reader that had nothing to inflate would.
void MemcpyInflated(benchmark::State& state) {
    Fixture& f = *g_fixture;
    std::vector<unsigned char> out(f.largest);
    for (auto _ : state) {
        // The sources lie one after another in a buffer of about 200 MB, while the destination is
        // the same small one each time.
        for (const Stream& s : f.streams)
            std::memcpy(out.data(), s.inflated, s.size);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.totalBytes));
}

// One iteration looks up the whole list, so its time covers kLookups lookups. A wrong answer stops
// the run, so that a broken index cannot post a time.
void Lookups(benchmark::State& state, const std::vector<std::string>& names, bool expected) {
    PackFileSystem& index = *g_fixture->index;
    for (auto _ : state) {
        for (const std::string& name : names) {
            if (index.VFileExists(name.c_str(), kVFileInIndex) != expected) {
                state.SkipWithError("a lookup gave the wrong answer");
                return;
            }
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * names.size()));
}

void LookupExisting(benchmark::State& state) { Lookups(state, g_fixture->existing, true); }
void LookupMissing(benchmark::State& state) { Lookups(state, g_fixture->missing, false); }

}  // namespace

int main(int argc, char** argv) {
    std::string pattern = (fs::temp_directory_path() / "bench-pack-XXXXXX").string();
    // mkdtemp fills in the X characters in place, which is why the path is first copied into a
    // writable string.
    if (!mkdtemp(pattern.data()))
        return 1;
    Fixture fixture;
    fixture.folder = pattern;
    g_fixture = &fixture;
    BuildPack(fixture);
    BuildIndex(fixture);
    std::printf("pack: %d entries, %.1f MB inflated, %.1f MB compressed; index: %zu entries\n", kEntryCount,
                fixture.totalBytes / 1048576.0, fixture.archive.size() / 1048576.0, fixture.index->GetIndex().size());

    // The first element spells out the pair type, so the others can be plain braces.
    for (auto [name, function] : {std::pair<const char*, void (*)(benchmark::State&)>{"PackReadWarm", PackReadWarm},
                                  {"PackReadCold", PackReadCold},
                                  {"PreadLibdeflateWarm", PreadLibdeflateWarm},
                                  {"PreadLibdeflateCold", PreadLibdeflateCold},
                                  {"LibdeflateFromMemory", LibdeflateFromMemory},
                                  {"MemcpyInflated", MemcpyInflated}}) {
        // Real time is needed for the cold runs, where most of the wait may be on the disk and not
        // on the CPU. The iteration count is fixed at two passes per repetition, giving 14 passes
        // in seven repetitions.
        benchmark::RegisterBenchmark(name, function)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(2)
            ->Repetitions(7);
    }
    benchmark::RegisterBenchmark("LookupExisting", LookupExisting)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("LookupMissing", LookupMissing)->Unit(benchmark::kMillisecond)->UseRealTime();
    // The benchmarks read the fixture when they run, so both builds have to come before this call.
    const std::map<std::string, double> ms = petbench::RunInterleavedMedians(argc, argv);

    const double megabytes = fixture.totalBytes / 1048576.0;
    // The medians are in milliseconds, hence the factor 1e3: 200 MB in 400 ms is 500 MB/s.
    auto rate = [&](const char* name) { return megabytes * 1e3 / petbench::MedianOf(ms, name); };
    std::printf(
        "\nwarm (medians): pack read %.0f MB/s, libdeflate from memory %.0f MB/s, pread + libdeflate %.0f MB/s, "
        "memcpy of the inflated bytes %.0f MB/s\n",
        rate("PackReadWarm"), rate("LibdeflateFromMemory"), rate("PreadLibdeflateWarm"), rate("MemcpyInflated"));
    // A ratio of speeds is the inverse of the ratio of times, so the peer is named first and the
    // pack read second.
    std::printf("warm pack read / libdeflate from memory: %.3f (target at least 0.95)\n",
                petbench::MedianRatio(ms, "LibdeflateFromMemory", "PackReadWarm"));
    std::printf(
        "cold (medians): pack read %.0f MB/s, pread + libdeflate %.0f MB/s; pack / pread peer: %.3f (target at "
        "least 0.9)\n",
        rate("PackReadCold"), rate("PreadLibdeflateCold"),
        petbench::MedianRatio(ms, "PreadLibdeflateCold", "PackReadCold"));
    // Milliseconds per pass become nanoseconds per lookup: a pass of 10 ms over 100,000 names is
    // 100 ns each.
    std::printf("lookups in a %d-entry index (medians): existing %.0f ns, missing %.0f ns per lookup\n",
                kIndexEntryCount, petbench::MedianOf(ms, "LookupExisting") * 1e6 / kLookups,
                petbench::MedianOf(ms, "LookupMissing") * 1e6 / kLookups);

    // Both file systems are let go before the folder holding their archives is deleted.
    fixture.packs.reset();
    fixture.index.reset();
    std::error_code ignored;
    // The error_code overload does not throw on a file system error, so a failed clean-up leaves
    // the results and the exit code as they are.
    fs::remove_all(fixture.folder, ignored);
    return 0;
}
