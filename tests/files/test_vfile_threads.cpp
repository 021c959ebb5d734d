// Two threads opening pack entries and disk files at once, as the client's thread and the loading
// thread do: each open gets an object of its own and the right bytes.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "files/PackFileSystem.h"
#include "tests/files/PackWorkFolder.h"

namespace {

TEST(VFileThreads, ConcurrentOpensReadTheirOwnBytes) {
    pettest::PackWorkFolder work;
    pettest::PackContents entries;
    std::vector<std::string> names;
    for (int i = 0; i < 12; ++i) {
        names.push_back("pack\\" + std::to_string(i) + ".bin");
        entries.push_back({names.back(), pettest::CompressibleText(1000 + 7000 * i, i)});
    }
    work.WriteArchive("a.pak", entries);
    work.WritePackageList({"a.pak"});
    for (int i = 0; i < 4; ++i) {
        names.push_back("disk\\" + std::to_string(i) + ".txt");
        entries.push_back({names.back(), pettest::CompressibleText(500 + 300 * i, 100 + i)});
        work.WriteDiskFile(names.back(), entries.back().second);
    }
    PackFileSystem fs;

    std::atomic<int> wrong{0};
    auto worker = [&](int seed) {
        for (int round = 0; round < 150; ++round) {
            const size_t pick = (round * 7 + seed * 5) % names.size();
            CVFile* file = fs.OpenVFile(names[pick].c_str(), kVFileRead);
            if (!file || pettest::ReadRest(*file) != entries[pick].second)
                ++wrong;
            if (file)
                file->Close();
        }
    };
    std::thread loader(worker, 1);
    worker(2);
    loader.join();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
