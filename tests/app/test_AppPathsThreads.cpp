// The data path may be copied from another thread while the client sets it.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "app/core/AppPaths.h"
#include "platform/win/WinTestHooks.h"
#include "tests/support/TempDataFolder.h"

namespace {

TEST(AppPathsThreads, CopiesSeeOneWholePathOrTheOther) {
    pettest::TempDataFolder folder;
    folder.MakeFolder("game");
    ASSERT_TRUE(WinTest::MapDrive('C', folder.Root().c_str()));
    ASSERT_TRUE(WinTest::SetCurrentDirectory("C:\\game"));

    AppPaths paths;
    paths.SetDataPath("first\\");
    const std::string first = paths.CopyDataPath();
    paths.SetDataPath("second\\data\\with\\a\\longer\\name\\");
    // The two paths differ in length as well as in text, so a copy taken halfway through a change
    // would match neither.
    const std::string second = paths.CopyDataPath();

    std::atomic<bool> done{false};
    std::atomic<int> odd{0};
    std::thread reader([&] {
        while (!done.load()) {
            const std::string seen = paths.CopyDataPath();
            if (seen != first && seen != second)
                odd.fetch_add(1);
        }
    });
    // The path in place when the loop starts is the second, so every round, from i = 0 on, really
    // changes it.
    for (int i = 0; i < 2000; ++i)
        paths.SetDataPath(i % 2 == 0 ? "first\\" : "second\\data\\with\\a\\longer\\name\\");
    done.store(true);
    // The reader uses the paths and both strings by reference, so it must end before they go out
    // of scope; the count is read after that.
    reader.join();
    EXPECT_EQ(odd.load(), 0);

    WinTest::ResetCurrentDirectory();
    WinTest::ResetDrives();
}

}  // namespace
