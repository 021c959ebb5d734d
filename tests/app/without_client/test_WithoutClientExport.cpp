// A client program without the "GetServiceInterfaceManager" export at all: every lookup fails and
// is tried again on the next call, and nothing is logged or formatted.

#include <gtest/gtest.h>

#include <cstdio>

#include "app/core/ClientServices.h"
#include "app/core/LogTrace.h"
#include "platform/win/WinTestHooks.h"
#include "platform/win/Windows.h"
#include "tests/support/CountedConversion.h"

namespace {

TEST(ClientWithoutTheExport, EveryLookupFailsIsTriedAgainAndNothingIsFormatted) {
    ASSERT_EQ(GetProcAddress(GetModuleHandleA(nullptr), "GetServiceInterfaceManager"), nullptr);
    ASSERT_TRUE(pettest::InstallCountedConversion());
    const char* counted = "%Y";
    char probe[8];
    std::snprintf(probe, sizeof probe, counted, 1);
    ASSERT_EQ(pettest::CountedConversions(), 1) << "the counting conversion is in place";
    WinTest::ResetMainProgramLookupCounts();

    IServiceInterfaceManager* manager = reinterpret_cast<IServiceInterfaceManager*>(&probe);
    EXPECT_FALSE(GetServiceManager(&manager));
    EXPECT_EQ(manager, nullptr);
    EXPECT_FALSE(GetServiceManager(nullptr));
    INavigationSystemMgr* navigation = nullptr;
    EXPECT_FALSE(GetNavigationSystemMgr(&navigation));
    LogTrace(4, "ModelMgr", 4, counted, 7);

    EXPECT_EQ(WinTest::MainProgramLookupCount("GetServiceInterfaceManager"), 4);
    EXPECT_EQ(pettest::CountedConversions(), 1);
}

}  // namespace
