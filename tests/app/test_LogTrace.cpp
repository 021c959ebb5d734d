// Log lines and the navigation module reach the client through its service-interface manager.

#include <gtest/gtest.h>

#include <string>

#include "app/core/ClientServices.h"
#include "app/core/LogTrace.h"
#include "tests/support/CountedConversion.h"
#include "tests/support/RecordingClient.h"

namespace {

using pettest::ClientCall;
using pettest::ClientPart;
using pettest::RecordingClient;

TEST(LogTrace, PassesCategoryModuleLevelAndTheFormattedLine) {
    LogTrace(4, "ModelMgr", 4, "Error Loading nif from %s failed\n", "pet\\cat.nif");
    LogTrace(0, "Path::SetPoint", 3, "i = %d, length = %f, pos.x = %f, pos.y = %f, pos.z = %f\n", 2, 1.5f, 1.0f, -2.0f,
             0.25f);
    LogTrace(6, nullptr, 1, "[%s] end rotate 1\n", "KfmActor::TickByWorld");
    LogTrace(0, "ModelMgr", 2, "IO Thread finish Loading %s\n", "");

    const std::vector<ClientCall> traces = RecordingClient::Get().Traces();
    ASSERT_EQ(traces.size(), 4u);
    EXPECT_EQ(traces[0].Describe(), "Trace(4, ModelMgr, 4, Error Loading nif from pet\\cat.nif failed\n)");
    EXPECT_EQ(traces[1].Describe(),
              "Trace(0, Path::SetPoint, 3, i = 2, length = 1.500000, pos.x = 1.000000, pos.y = -2.000000, "
              "pos.z = 0.250000\n)");
    EXPECT_EQ(traces[2].Describe(), "Trace(6, null, 1, [KfmActor::TickByWorld] end rotate 1\n)");
    EXPECT_FALSE(traces[2].hasModule);
    EXPECT_EQ(traces[3].text, "IO Thread finish Loading \n");
}

TEST(LogTrace, LooksTheLogUpForEveryLine) {
    LogTrace(0, "ModelMgr", 2, "one");
    LogTrace(0, "ModelMgr", 2, "two");
    const std::vector<std::string> expected = {
        "GetInterface(IKivLogTrace)",
        "Trace(0, ModelMgr, 2, one)",
        "GetInterface(IKivLogTrace)",
        "Trace(0, ModelMgr, 2, two)",
    };
    EXPECT_EQ(RecordingClient::Get().Log(true), expected);
}

// 600 characters without a conversion.
#define TEN_W "wwwwwwwwww"
#define HUNDRED_W TEN_W TEN_W TEN_W TEN_W TEN_W TEN_W TEN_W TEN_W TEN_W TEN_W

TEST(LogTrace, CutsALongLineAtFiveHundredElevenCharacters) {
    const std::string word(600, 'w');
    LogTrace(0, "ModelMgr", 3, "%s", word.c_str());
    LogTrace(0, "ModelMgr", 3, "ab%s", std::string(509, 'c').c_str());
    LogTrace(0, "ModelMgr", 3, HUNDRED_W HUNDRED_W HUNDRED_W HUNDRED_W HUNDRED_W HUNDRED_W);
    LogTrace(0, "ModelMgr", 3, "100%% plain");
    const std::vector<ClientCall> traces = RecordingClient::Get().Traces();
    ASSERT_EQ(traces.size(), 4u);
    EXPECT_EQ(traces[0].text, word.substr(0, 511));
    EXPECT_EQ(traces[1].text.size(), 511u);
    EXPECT_EQ(traces[2].text, word.substr(0, 511)) << "a line without conversions is cut too";
    EXPECT_EQ(traces[3].text, "100% plain");
}

// The lookup still takes place, but the line is dropped without a Trace call when the interface is
// missing.
TEST(LogTrace, NothingWithoutTheClientsLogTrace) {
    RecordingClient::Get().SetPresent(ClientPart::LogTrace, false);
    LogTrace(4, "ModelMgr", 4, "Error Loading KFM from %s failed\n", "a.kfm");
    EXPECT_TRUE(RecordingClient::Get().Traces().empty());
    EXPECT_EQ(RecordingClient::Get().Log(true), std::vector<std::string>{"GetInterface(IKivLogTrace)"});
}

TEST(LogTrace, WithoutTheClientsLogTraceTheFormatIsNotEvaluated) {
    ASSERT_TRUE(pettest::InstallCountedConversion());
    const char* counted = "%Y";
    const int before = pettest::CountedConversions();
    LogTrace(0, "ModelMgr", 2, counted, 1);
    ASSERT_EQ(pettest::CountedConversions(), before + 1) << "formatted while the log is there";
    RecordingClient::Get().SetPresent(ClientPart::LogTrace, false);
    LogTrace(0, "ModelMgr", 2, counted, 1);
    EXPECT_EQ(pettest::CountedConversions(), before + 1);
}

TEST(GetServiceManager, HandsOutTheClientsManager) {
    IServiceInterfaceManager* manager = nullptr;
    EXPECT_TRUE(GetServiceManager(&manager));
    EXPECT_EQ(manager, RecordingClient::Get().Manager());
    // The output pointer is optional: with null the result still tells whether there is a manager.
    EXPECT_TRUE(GetServiceManager(nullptr));
}

TEST(GetNavigationSystemMgr, FillsTheCallersCacheWhenOffered) {
    INavigationSystemMgr* cache = nullptr;
    EXPECT_TRUE(GetNavigationSystemMgr(&cache));
    EXPECT_EQ(cache, RecordingClient::Get().NavigationSystem());

    // The cache still holds the pointer from the first call. A failed lookup must overwrite it
    // with null, so that the caller is not left with an interface the client has withdrawn.
    RecordingClient::Get().SetPresent(ClientPart::NavigationSystem, false);
    EXPECT_FALSE(GetNavigationSystemMgr(&cache));
    EXPECT_EQ(cache, nullptr);
    // Without a cache to fill, the answer still reports the missing navigation system.
    EXPECT_FALSE(GetNavigationSystemMgr(nullptr));
}

}  // namespace
