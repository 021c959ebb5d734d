// Loading a 50,000-triangle scene with 20 textures from disk through NiStream (plain form), against
// reading the same bytes (the NIF file and the 20 texture files) with fread. Prints both rates in
// MB of file read per second and their ratio.

#include <benchmark/benchmark.h>

#include "platform/engine/images/NiDevImageConverter.h"
#include "platform/engine/images/NiSourceTexture.h"
#include "platform/engine/scene/NiNode.h"
#include "platform/engine/scene/NiTexturingProperty.h"
#include "platform/engine/scene/NiTriShape.h"
#include "platform/engine/stream/NiStream.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Generates a tiled terrain scene in a temporary folder, then times the engine's load of it
// against plain reads of the same files. BuildScene writes the textures and the NIF and records
// their paths and total size in the fixture, which both benchmarks reach through a global pointer.
// Because both divide the same byte total by their time, the rates compare directly. The fixture
// must be complete before the benchmarks run, and the reporter keeps each one's seconds per
// iteration so that main can print the ratio afterwards.
constexpr unsigned int kShapes = 20;  // one texture each
constexpr unsigned int kCellsX = 50;  // quads per shape: 50 × 25, 2,500 triangles
constexpr unsigned int kCellsY = 25;
constexpr unsigned int kTextureSide = 128;  // 32-bit TGA texels

struct Fixture {
    fs::path folder;
    std::string nifPath;          // Windows form, for the engine
    std::vector<fs::path> files;  // every file a load reads
    size_t totalBytes = 0;
};
// Benchmark functions receive only their state, so they find the fixture here. It points at a
// local of main and is valid while main runs.
Fixture* g_fixture = nullptr;

// Turns "/tmp/x/scene.nif" into "C:\tmp\x\scene.nif"; the fixture keeps the host form as well, for
// fopen and file_size.
std::string WindowsPath(const fs::path& host) {
    std::string path = "C:" + host.string();
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

void WriteTga(const fs::path& path, unsigned int seed) {
    // An 18-byte header and four bytes per texel: 18 + 128 * 128 * 4 = 65,554 bytes. Header fields
    // not set below stay zero, which means no image ID and no colour map.
    std::vector<uint8_t> bytes(18 + kTextureSide * kTextureSide * 4);
    bytes[2] = 2;  // uncompressed true colour
    bytes[12] = kTextureSide & 0xFF;
    // Width and height are 16-bit little-endian, so 128 is stored as 0x80, 0x00.
    bytes[13] = kTextureSide >> 8;
    bytes[14] = kTextureSide & 0xFF;
    bytes[15] = kTextureSide >> 8;
    bytes[16] = 32;
    bytes[17] = 0x28;  // top-left origin, 8 alpha bits
    // The seed shifts every byte by 7 per texture, modulo 256, so the 20 files all differ.
    for (size_t i = 18; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 31 + seed * 7);
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

NiTriShape* MakeShape(unsigned int index) {
    const unsigned int side = kCellsX + 1, rows = kCellsY + 1;
    // 51 * 26 = 1,326 vertices and 2,500 triangles, both within 16 bits; a larger grid has to keep
    // side * rows at or below 65,535.
    const unsigned short vertices = static_cast<unsigned short>(side * rows);
    const unsigned short triangles = static_cast<unsigned short>(2 * kCellsX * kCellsY);
    NiPoint3* vertex = NiAlloc<NiPoint3>(vertices);
    NiPoint3* normal = NiAlloc<NiPoint3>(vertices);
    NiPoint2* uv = NiAlloc<NiPoint2>(vertices);
    unsigned short* list = NiAlloc<unsigned short>(3u * triangles);
    for (unsigned int y = 0; y < rows; ++y) {
        for (unsigned int x = 0; x < side; ++x) {
            const unsigned int v = y * side + x;
            // The offset lays the shapes end to end along y: shape 0 ends at y = 25, where shape 1
            // begins.
            vertex[v] = NiPoint3(float(x), float(y) + index * kCellsY, std::sin(x * 0.3f) * std::cos(y * 0.2f));
            normal[v] = NiPoint3(0, 0, 1);
            uv[v] = NiPoint2(x / float(kCellsX), y / float(kCellsY));
        }
    }
    unsigned short* out = list;
    for (unsigned int y = 0; y < kCellsY; ++y) {
        for (unsigned int x = 0; x < kCellsX; ++x) {
            // The corners of one quad, split along a-d. The first cell has a = 0, b = 1, c = 51, d
            // = 52 and gives the triangles 0, 1, 52 and 0, 52, 51.
            const unsigned short a = static_cast<unsigned short>(y * side + x), b = static_cast<unsigned short>(a + 1);
            const unsigned short c = static_cast<unsigned short>(a + side), d = static_cast<unsigned short>(c + 1);
            for (unsigned short corner : {a, b, d, a, d, c})
                *out++ = corner;
        }
    }
    return NiNew NiTriShape(vertices, vertex, normal, nullptr, uv, 1, triangles, list);
}

bool BuildScene(Fixture& fixture) {
    NiNodePtr root = NiNew NiNode;
    root->SetName("terrain");
    for (unsigned int i = 0; i < kShapes; ++i) {
        const fs::path texture = fixture.folder / ("tile" + std::to_string(i) + ".tga");
        WriteTga(texture, i);
        fixture.files.push_back(texture);
        NiTriShape* shape = MakeShape(i);
        shape->SetName(("tile" + std::to_string(i)).c_str());
        auto* texturing = NiNew NiTexturingProperty(WindowsPath(texture).c_str());
        // A property without its texture would leave the load with less work than the byte total
        // claims, so the build stops here.
        if (!texturing->GetBaseTexture())
            return false;
        shape->AttachProperty(texturing);
        root->AttachChild(shape);
    }
    fixture.nifPath = WindowsPath(fixture.folder / "scene.nif");
    NiStream out;
    out.InsertObject(root);
    if (!out.Save(fixture.nifPath.c_str()))
        return false;
    // Added only after the save, since file_size below throws for a file that does not exist.
    fixture.files.push_back(fixture.folder / "scene.nif");
    for (const fs::path& file : fixture.files)
        fixture.totalBytes += fs::file_size(file);
    return true;
}

void NifLoad(benchmark::State& state) {
    for (auto _ : state) {
        // A new stream for each iteration, so its destruction is timed along with the load. The
        // count must be 1 because only the root was inserted when saving.
        NiStream stream;
        if (!stream.Load(g_fixture->nifPath.c_str()) || stream.GetObjectCount() != 1) {
            state.SkipWithError("the scene did not load");
            return;
        }
        benchmark::DoNotOptimize(stream.GetObjectAt(0));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(g_fixture->totalBytes));
}

void FreadSameBytes(benchmark::State& state) {
    // Kept across iterations so that its capacity is reused; opening, sizing and closing each file
    // are part of the timed work.
    std::vector<uint8_t> buffer;
    for (auto _ : state) {
        for (const fs::path& path : g_fixture->files) {
            FILE* file = std::fopen(path.c_str(), "rb");
            buffer.resize(fs::file_size(path));
            const size_t got = std::fread(buffer.data(), 1, buffer.size(), file);
            std::fclose(file);
            benchmark::DoNotOptimize(got);
            benchmark::DoNotOptimize(buffer.data());
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(g_fixture->totalBytes));
}

// Prints as the console reporter does and also keeps the real time per iteration under the
// benchmark's bare name. UseRealTime adds a suffix, so "NifLoad/real_time" is cut at the slash to
// "NifLoad". A later run of the same name replaces the earlier value.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const std::string name = run.benchmark_name();
            if (run.iterations > 0)
                seconds[name.substr(0, name.find('/'))] =
                    run.real_accumulated_time / static_cast<double>(run.iterations);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::string pattern = (fs::temp_directory_path() / "bench-stream-XXXXXX").string();
    // mkdtemp writes the final name over the X characters, so it needs the string's own writable
    // buffer.
    if (!mkdtemp(pattern.data()))
        return 1;
    NiPointer<NiDevImageConverter> converter = NiNew NiDevImageConverter;
    // Installed before BuildScene, which already creates textures, and taken out again at the end
    // of main while the pointer still holds it.
    NiImageConverter::SetImageConverter(converter);
    Fixture fixture;
    fixture.folder = pattern;
    g_fixture = &fixture;
    if (!BuildScene(fixture)) {
        std::fprintf(stderr, "the scene could not be saved\n");
        return 1;
    }
    std::printf("scene: %u shapes, %u triangles, %u textures; %.2f MB of files\n", kShapes,
                kShapes * 2 * kCellsX * kCellsY, kShapes, fixture.totalBytes / 1048576.0);

    benchmark::RegisterBenchmark("NifLoad", NifLoad)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("FreadSameBytes", FreadSameBytes)->Unit(benchmark::kMillisecond)->UseRealTime();
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    auto& s = reporter.seconds;
    // A filter on the command line can leave either benchmark out, and then there is no ratio to
    // print.
    if (s.count("NifLoad") && s.count("FreadSameBytes")) {
        const double mb = fixture.totalBytes / 1048576.0;
        // The speed ratio is the inverse of the time ratio: a load of 10 ms against an fread of 2
        // ms prints 0.20x.
        std::printf("\nNIF load (plain form): %.0f MB/s; fread of the same files: %.0f MB/s; load / fread: %.2fx\n",
                    mb / s["NifLoad"], mb / s["FreadSameBytes"], s["FreadSameBytes"] / s["NifLoad"]);
    }
    NiImageConverter::SetImageConverter(nullptr);
    fs::remove_all(fixture.folder);
    return 0;
}
