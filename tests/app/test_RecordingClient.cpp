// The recording client behaves as the tests of every other folder expect.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "app/PetEngine.h"
#include "tests/support/RecordingClient.h"

namespace {

using pettest::ClientPart;
using pettest::RecordingClient;

TEST(RecordingClient, ExportIsVisibleToTheDynamicLinker) {
    // A null name opens the running program itself. The lookup below finds the function only if
    // the executable was linked with its symbols exported.
    void* program = dlopen(nullptr, RTLD_NOW);
    ASSERT_NE(program, nullptr);
    auto proc = reinterpret_cast<GetServiceInterfaceManagerProc>(dlsym(program, "GetServiceInterfaceManager"));
    // Closing this handle does not unload the main program, so an address found through it stays
    // valid.
    dlclose(program);
    ASSERT_NE(proc, nullptr);
    EXPECT_EQ(proc(), RecordingClient::Get().Manager());
    EXPECT_EQ(proc(), RecordingClient::Get().Manager()) << "one stable manager";
    RecordingClient::Get().SetPresent(ClientPart::Manager, false);
    EXPECT_EQ(proc(), nullptr);
    // Counts the calls of the export, including the one that answered null.
    EXPECT_EQ(RecordingClient::Get().ExportCount(), 3);
}

TEST(RecordingClient, HandsOutPresentInterfacesAndLogsEveryCallInOrder) {
    RecordingClient& client = RecordingClient::Get();
    IServiceInterfaceManager* manager = client.Manager();
    // Withdrawing a part affects only the lookup by name: NpcLogic() below still returns the
    // object, and calls on it are still logged.
    client.SetPresent(ClientPart::NpcLogic, false);

    auto* trace = static_cast<IKivLogTrace*>(manager->GetInterface("IKivLogTrace"));
    auto* action = static_cast<IActionSystemMgr*>(manager->GetInterface("IActionSystemMgr"));
    EXPECT_EQ(manager->GetInterface("IKivNpcLogicModule"), nullptr);
    auto* nav = static_cast<INavigationSystemMgr*>(manager->GetInterface("INavigationSystemMgr"));
    EXPECT_EQ(manager->GetInterface("ISomethingElse"), nullptr);
    EXPECT_EQ(manager->GetInterface(nullptr), nullptr);
    ASSERT_EQ(trace, client.LogTrace());
    ASSERT_EQ(action, client.ActionSystem());
    ASSERT_EQ(nav, client.NavigationSystem());

    ActorKey key{7, 2};
    trace->Trace(4, "ModelMgr", 4, "Error Loading nif from a.nif failed\n");
    trace->Trace(6, nullptr, 1, "line");
    action->OnActorArrived(&key);
    client.NpcLogic()->OnNpcArrived(7);
    nav->OnActorArrived(7);

    // Three lookups that succeed and three that give null (withdrawn, unknown and null name) all
    // count.
    EXPECT_EQ(client.GetInterfaceCount(), 6);
    const std::vector<std::string> expected = {
        "Trace(4, ModelMgr, 4, Error Loading nif from a.nif failed\n)",
        "Trace(6, null, 1, line)",
        "IActionSystemMgr::OnActorArrived(7, 2)",
        "IKivNpcLogicModule::OnNpcArrived(7)",
        "INavigationSystemMgr::OnActorArrived(7)",
    };
    // The plain log leaves the lookups out, so tests can compare operations alone; with true they
    // appear too, the first lookup in front.
    EXPECT_EQ(client.Log(), expected);
    EXPECT_EQ(client.Log(true).front(), "GetInterface(IKivLogTrace)");
    ASSERT_EQ(client.Traces().size(), 2u);
    EXPECT_FALSE(client.Traces()[1].hasModule);
}

TEST(RecordingClient, KeepsEveryCallWholeAcrossThreadsAndClears) {
    RecordingClient& client = RecordingClient::Get();
    // Texts of every length up to a whole log line, so that calls lie at every offset.
    const auto text = [](int thread, int i) { return std::string(static_cast<size_t>(i) * 5 % 512, 'a' + thread); };
    const auto write = [&](int thread) {
        for (int i = 0; i < 300; ++i) {
            ActorKey key{static_cast<uint32_t>(i), static_cast<uint16_t>(thread)};
            client.LogTrace()->Trace(thread, thread == 0 ? "ModelMgr" : nullptr, i, text(thread, i).c_str());
            client.ActionSystem()->OnActorRotationFinished(&key);
            client.NpcLogic()->OnNpcArrived(static_cast<uint32_t>(i));
        }
    };
    client.Manager()->GetInterface("IKivLogTrace");
    client.ClearLog();
    std::thread other(write, 1);
    write(0);
    other.join();

    int next[2] = {0, 0};
    const std::vector<pettest::ClientCall> calls = client.Calls();
    ASSERT_EQ(calls.size(), 1800u);
    for (size_t c = 0; c < calls.size(); ++c) {
        const pettest::ClientCall& trace = calls[c];
        if (trace.op != pettest::ClientCall::Op::Trace)
            continue;
        const int thread = trace.category;
        ASSERT_TRUE(thread == 0 || thread == 1);
        const int i = next[thread]++;
        EXPECT_EQ(trace.level, i);
        EXPECT_EQ(trace.hasModule, thread == 0);
        EXPECT_EQ(trace.module, thread == 0 ? "ModelMgr" : "");
        EXPECT_EQ(trace.text, text(thread, i));
        EXPECT_TRUE(trace.name.empty());
        // Each thread's calls follow one another as it made them.
        const auto following = [&](pettest::ClientCall::Op op) {
            for (size_t f = c + 1; f < calls.size(); ++f) {
                if (calls[f].op == op && (op != pettest::ClientCall::Op::OnActorRotationFinished ||
                                          calls[f].key.type == static_cast<uint16_t>(thread)))
                    return f;
            }
            return calls.size();
        };
        const size_t rotation = following(pettest::ClientCall::Op::OnActorRotationFinished);
        ASSERT_LT(rotation, calls.size());
        EXPECT_EQ(calls[rotation].key.id, static_cast<uint32_t>(i));
    }
    EXPECT_EQ(next[0], 300);
    EXPECT_EQ(next[1], 300);

    client.ClearLog();
    client.Manager()->GetInterface("IActionSystemMgr");
    client.NavigationSystem()->OnActorArrived(9);
    const std::vector<std::string> expected = {"GetInterface(IActionSystemMgr)",
                                               "INavigationSystemMgr::OnActorArrived(9)"};
    EXPECT_EQ(client.Log(true), expected);
}

TEST(RecordingClient, ScriptedAnswersComeInOrderThenTheDefault) {
    RecordingClient& client = RecordingClient::Get();
    ActorKey key{1, 0};
    // Each call uses up one scripted answer, and the second argument answers once they run out:
    // the third false below is scripted, the fourth is the default.
    client.ScriptStartMoving({false, true, false}, false);
    // No default is given here, and the second query below still gets true.
    client.ScriptQueryContinue({true});
    EXPECT_FALSE(client.ActionSystem()->OnActorStartMoving(&key));
    EXPECT_TRUE(client.ActionSystem()->OnActorStartMoving(&key));
    EXPECT_FALSE(client.ActionSystem()->OnActorStartMoving(&key));
    EXPECT_FALSE(client.ActionSystem()->OnActorStartMoving(&key));
    EXPECT_TRUE(client.NavigationSystem()->QueryContinue());
    EXPECT_TRUE(client.NavigationSystem()->QueryContinue());
    // An empty script puts the default to work from the first call, in place of the earlier
    // answers.
    client.ScriptQueryContinue({}, false);
    EXPECT_FALSE(client.NavigationSystem()->QueryContinue());
}

TEST(RecordingClient, EveryTestStartsFromAFreshClient) {
    // The tests above withdrew interfaces and left calls in the log.
    RecordingClient& client = RecordingClient::Get();
    EXPECT_TRUE(client.Calls().empty());
    EXPECT_EQ(client.GetInterfaceCount(), 0);
    EXPECT_TRUE(client.IsPresent(ClientPart::Manager));
    EXPECT_TRUE(client.IsPresent(ClientPart::NpcLogic));
    ActorKey key{1, 0};
    // An earlier test left false as the default answer here, so true shows that scripts are reset
    // along with the log and the withdrawn parts.
    EXPECT_TRUE(client.ActionSystem()->OnActorStartMoving(&key));
}

}  // namespace
