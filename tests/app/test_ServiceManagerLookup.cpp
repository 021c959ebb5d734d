// The manager is looked up from the executable's export until the client offers one, and then kept.
// Its own executable, since the first manager handed out stays for the whole process.

#include <gtest/gtest.h>

#include "app/core/ClientServices.h"
#include "app/core/LogTrace.h"
#include "platform/win/WinTestHooks.h"
#include "tests/support/RecordingClient.h"

namespace {

using pettest::ClientPart;
using pettest::RecordingClient;

TEST(GetServiceManager, RetriesUntilTheClientOffersAManagerThenKeepsIt) {
    RecordingClient& client = RecordingClient::Get();
    client.SetPresent(ClientPart::Manager, false);
    WinTest::ResetMainProgramLookupCounts();

    IServiceInterfaceManager* manager = client.Manager();
    EXPECT_FALSE(GetServiceManager(&manager));
    EXPECT_EQ(manager, nullptr);
    INavigationSystemMgr* navigation = client.NavigationSystem();
    EXPECT_FALSE(GetNavigationSystemMgr(&navigation));
    EXPECT_EQ(navigation, client.NavigationSystem()) << "untouched without a manager";
    LogTrace(4, "ModelMgr", 4, "Error Loading texture from %s failed\n", "a.dds");
    EXPECT_EQ(client.ExportCount(), 3);
    EXPECT_EQ(WinTest::MainProgramLookupCount("GetServiceInterfaceManager"), 3);
    EXPECT_TRUE(client.Calls().empty());

    client.SetPresent(ClientPart::Manager, true);
    EXPECT_TRUE(GetServiceManager(&manager));
    EXPECT_EQ(manager, client.Manager());
    EXPECT_EQ(client.ExportCount(), 4);

    // Kept from now on: the export is not asked again, whatever it would answer.
    client.SetPresent(ClientPart::Manager, false);
    EXPECT_TRUE(GetServiceManager(&manager));
    LogTrace(4, "ModelMgr", 4, "Error Loading texture from %s failed\n", "a.dds");
    EXPECT_EQ(client.ExportCount(), 4);
    EXPECT_EQ(client.Traces().size(), 1u);
}

}  // namespace
