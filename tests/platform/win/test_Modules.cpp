#include "tests/platform/win/MappedDrive.h"
#include "tests/support/RecordingClient.h"

#include <atomic>

namespace {

std::atomic<int> g_pluginStarts{0};
std::atomic<int> g_pluginStops{0};

}  // namespace

extern "C" __attribute__((visibility("default"))) void PetWinTestPluginStarted() { ++g_pluginStarts; }

extern "C" __attribute__((visibility("default"))) void PetWinTestPluginStopped() { ++g_pluginStops; }

namespace {

using pettest::MappedDriveTest;

class ModuleTest : public MappedDriveTest {
protected:
    void SetUp() override {
        MappedDriveTest::SetUp();
        g_pluginStarts = 0;
        g_pluginStops = 0;
        WinTest::ResetModuleCounters();
        WinTest::ResetMainProgramLookupCounts();
        ASSERT_TRUE(WindowsPathFromHost(PETWIN_TEST_PLUGIN, pluginPath_));
    }

    void TearDown() override {
        WinTest::ClearMainProgramExports();
        WinTest::SetExecutablePath(nullptr);
        MappedDriveTest::TearDown();
    }

    std::string pluginPath_;  // Windows form
};

using AnswerFunction = int (*)();

TEST_F(ModuleTest, LoadsAndFreesAPluginOnce) {
    HMODULE first = LoadLibraryA(pluginPath_.c_str());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(g_pluginStarts, 1);

    auto answer = reinterpret_cast<AnswerFunction>(GetProcAddress(first, "PetWinTestPluginAnswer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(GetProcAddress(first, "NoSuchExport"), nullptr);

    char name[MAX_PATH];
    EXPECT_EQ(GetModuleFileNameA(first, name, sizeof name), pluginPath_.size());
    EXPECT_EQ(name, pluginPath_);

    // A repeat load is counted, and start-up does not run again.
    HMODULE second = LoadLibraryA(pluginPath_.c_str());
    EXPECT_EQ(second, first);
    EXPECT_EQ(g_pluginStarts, 1);

    EXPECT_TRUE(FreeLibrary(second));
    EXPECT_EQ(g_pluginStops, 0);
    EXPECT_TRUE(FreeLibrary(first));
    EXPECT_EQ(g_pluginStops, 1);
    EXPECT_FALSE(FreeLibrary(first));

    EXPECT_EQ(WinTest::LoadLibraryCalls(), 2);
    EXPECT_EQ(WinTest::FreeLibraryCalls(), 3);
}

TEST_F(ModuleTest, FindsABareNameBesideTheExecutable) {
    HMODULE plugin = LoadLibraryA("testplugin.SO");
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(g_pluginStarts, 1);
    EXPECT_EQ(GetModuleHandleA("TestPlugin.so"), plugin);
    EXPECT_TRUE(FreeLibrary(plugin));
    EXPECT_EQ(g_pluginStops, 1);
}

TEST_F(ModuleTest, FailsCleanlyOnWhatIsNoLibrary) {
    folder_.WriteFile("junk.so", "not a shared library");
    for (const char* name : {"T:\\missing.so", "no-such-plugin.so", "T:\\junk.so", "\\\\server\\x.so", ""}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(LoadLibraryA(name), nullptr);
    }
    EXPECT_EQ(LoadLibraryA(nullptr), nullptr);
    EXPECT_EQ(WinTest::LoadLibraryCalls(), 6);

    EXPECT_FALSE(FreeLibrary(nullptr));
    int notAModule = 0;
    auto bogus = reinterpret_cast<HMODULE>(&notAModule);
    EXPECT_FALSE(FreeLibrary(bogus));
    EXPECT_EQ(GetProcAddress(bogus, "PetWinTestPluginAnswer"), nullptr);
    EXPECT_EQ(GetProcAddress(nullptr, "PetWinTestPluginAnswer"), nullptr);
    EXPECT_EQ(GetModuleHandleA("no-such-plugin.so"), nullptr);
    EXPECT_EQ(g_pluginStarts, 0);
}

IServiceInterfaceManager* ReplacementManager() { return nullptr; }

TEST_F(ModuleTest, LooksUpTheMainProgramThroughTheTestExportTable) {
    HMODULE program = GetModuleHandleA(nullptr);
    ASSERT_NE(program, nullptr);
    const char* name = "GetServiceInterfaceManager";

    // The program's own export first, then the table's entry in its place, then the own again.
    EXPECT_EQ(GetProcAddress(program, name), reinterpret_cast<FARPROC>(&GetServiceInterfaceManager));
    WinTest::SetMainProgramExport(name, reinterpret_cast<FARPROC>(&ReplacementManager));
    EXPECT_EQ(GetProcAddress(program, name), reinterpret_cast<FARPROC>(&ReplacementManager));
    WinTest::SetMainProgramExport(name, nullptr);
    EXPECT_EQ(GetProcAddress(program, name), reinterpret_cast<FARPROC>(&GetServiceInterfaceManager));
    EXPECT_EQ(WinTest::MainProgramLookupCount(name), 3);

    EXPECT_EQ(GetProcAddress(program, "NoSuchExport"), nullptr);
    EXPECT_EQ(WinTest::MainProgramLookupCount("NoSuchExport"), 1);
    EXPECT_EQ(WinTest::MainProgramLookupCount("NeverAsked"), 0);
    EXPECT_TRUE(FreeLibrary(program));  // the program stays
    EXPECT_EQ(GetProcAddress(program, name), reinterpret_cast<FARPROC>(&GetServiceInterfaceManager));
}

TEST_F(ModuleTest, ReportsTheExecutablePath) {
    char path[MAX_PATH];
    ASSERT_GT(GetModuleFileNameA(nullptr, path, sizeof path), 0u);
    EXPECT_EQ(std::string(path).rfind("C:\\", 0), 0u);
    EXPECT_NE(std::string(path).find("\\t_platform_win_test_Modules"), std::string::npos);

    WinTest::SetExecutablePath("C:\\game\\pet.exe");
    EXPECT_EQ(GetModuleFileNameA(nullptr, path, sizeof path), 15u);
    EXPECT_STREQ(path, "C:\\game\\pet.exe");
    EXPECT_EQ(GetModuleFileNameA(GetModuleHandleA(nullptr), path, sizeof path), 15u);

    // Truncated to the buffer, terminated, and the buffer's size returned.
    char small[8];
    EXPECT_EQ(GetModuleFileNameA(nullptr, small, sizeof small), 8u);
    EXPECT_STREQ(small, "C:\\game");
    EXPECT_EQ(GetModuleFileNameA(nullptr, small, 0), 0u);
}

}  // namespace
