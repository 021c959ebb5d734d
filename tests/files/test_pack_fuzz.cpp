// Builds the archive reader's libFuzzer target with clang and runs it briefly on a seed corpus of
// well-formed archives: no crash, overrun or disagreement with zlib may turn up.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "files/PackArchiveWriter.h"
#include "tests/files/PackWorkFolder.h"
#include "tests/support/TempDataFolder.h"

namespace {

// Writes small archives into a corpus folder, compiles the fuzz target together with the reader's
// sources through a shell command, then runs the binary on that corpus. Both commands send their
// output to log files in the temporary folder, and the end of the log becomes the failure message.
// In a sanitized build, or without the compiler, the test skips before it writes anything.
constexpr const char* kClang = "/usr/bin/clang++";

std::string Seed(const pettest::PackContents& entries) {
    const std::vector<unsigned char> bytes = pettest::BuildArchive(entries);
    return std::string(bytes.begin(), bytes.end());
}

// Keeps the end of a log, where the reason for a failure usually stands: of 5000 characters the
// first 1000 are dropped, while 4000 or fewer come back whole.
std::string Tail(const std::string& text) { return text.size() > 4000 ? text.substr(text.size() - 4000) : text; }

TEST(PackReaderFuzz, RunsBrieflyWithoutFindings) {
#ifdef PET_SANITIZED_BUILD
    GTEST_SKIP() << "the fuzz target links the Windows services, which this build instruments";
#endif
    if (access(kClang, X_OK) != 0)
        GTEST_SKIP() << kClang << " is not installed";

    pettest::TempDataFolder folder;
    folder.WriteFile("corpus/three",
                     Seed({{"a.txt", "first entry"}, {"Data/B.nif", pettest::CompressibleText(600, 1)}, {"c", ""}}));
    folder.WriteFile("corpus/one", Seed({{"textures\\t.dds", pettest::RandomBytes(300, 2)}}));
    folder.WriteFile("corpus/none", Seed({}));

    const std::string source = PET_SOURCE_DIR;
    const std::string binary = folder.HostPath("fuzz_pack_reader").string();
    const std::string library = PETWIN_LIBRARY;
    // For a/b/libx.so this gives a/b, which goes into the rpath so that the loader finds the
    // library when the binary runs.
    const std::string libraryFolder = library.substr(0, library.rfind('/'));
    const std::string build = std::string(kClang) + " -std=c++20 -O1 -g -fsanitize=fuzzer,address -I" + source + " " +
                              source + "/tests/fuzz/fuzz_pack_reader.cpp " + source + "/files/PackArchiveReader.cpp " +
                              source + "/files/PackInflater.cpp " + source + "/platform/engine/core/NiMemory.cpp " +
                              library + " -Wl,-rpath," + libraryFolder + " -lz -ldeflate -o " + binary + " > " +
                              folder.HostPath("build.log").string() + " 2>&1";
    // Without a binary the run below would mean nothing, so a failed build ends the test here.
    ASSERT_EQ(std::system(build.c_str()), 0) << Tail(folder.ReadFile("build.log"));

    // The slash after the artifact prefix matters: libFuzzer puts the prefix straight in front of
    // the file name.
    const std::string run = "TMPDIR=" + folder.HostPath().string() + " " + binary +
                            " -max_total_time=20 -rss_limit_mb=2048 -artifact_prefix=" + folder.HostPath().string() +
                            "/ " + folder.HostPath("corpus").string() + " > " + folder.HostPath("run.log").string() +
                            " 2>&1";
    EXPECT_EQ(std::system(run.c_str()), 0) << Tail(folder.ReadFile("run.log"));
}

}  // namespace
