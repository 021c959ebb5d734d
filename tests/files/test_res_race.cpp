// A model loaded at once while the loading thread is in the middle of loading the same resource.

#include "tests/files/AssetFiles.h"
#include "tests/files/LoadingFixtures.h"

#include "files/KfmRes.h"
#include "files/NifRes.h"
#include "platform/win/WinTestHooks.h"
#include "tests/support/TempDataFolder.h"

namespace restest {
namespace {

// Stops the loading thread inside a file open, by means of a PausedFileOpen tied to gate_, and
// calls Load on the test's own thread meanwhile. WaitReached confirms that the thread has arrived
// there, so the overlap does not depend on timing. An animated model is ready when Load returns,
// whereas a plain model is left to the thread and the pump.
class LoadRace : public LoadingLibrary {
protected:
    void SetUp() override {
        LoadingLibrary::SetUp();
        folder_.MakeFolder("kfm");
        ASSERT_TRUE(WinTest::SetCurrentDirectory(folder_.WindowsPath().c_str()));
        ASSERT_TRUE(SaveNif(folder_.WindowsPath("kfm\\model.nif"), {MakeModel(2, "")}));
        ASSERT_TRUE(SaveKf(folder_.WindowsPath("kfm\\idle.kf"), {"idle"}));
        ASSERT_TRUE(SaveKfm(folder_.WindowsPath("kfm\\pet.kfm"), "model.nif", {{0, "idle.kf", 0}}));
        ASSERT_TRUE(SaveNif(folder_.WindowsPath("tree.nif"), {MakeModel(2, "")}));
    }
    void TearDown() override {
        LoadingLibrary::TearDown();
        WinTest::ResetCurrentDirectory();
    }
    pettest::TempDataFolder folder_;
};

TEST_F(LoadRace, AnAnimatedModelLoadedAtOnceDuringItsThreadLoadIsReadyAndStillTellsItsListeners) {
    std::vector<std::string> log;
    RecordingListener listener(&log);
    KfmRes* res = cache_->GetKfmRes("kfm\\pet.kfm");
    {
        PausedFileOpen pause("model.nif", &gate_);
        res->RequestLoad(&listener);
        ASSERT_TRUE(gate_.WaitReached());
        // Made before Load, because this thread cannot open the gate itself while it is inside
        // that call.
        DelayedOpener opener(&gate_);
        res->Load();
    }
    ASSERT_TRUE(res->IsLoaded());
    ASSERT_NE(res->GetActorManager(), nullptr);
    EXPECT_NE(res->GetActorManager()->GetNIFRoot(), nullptr);
    EXPECT_EQ(res->GetActorManager()->GetCurAnimation(), 0u);
    EXPECT_NE(res->CloneActorManager(), nullptr);

    // IsLoaded is already true, so the pump waits for the listener's entries instead. Both end in
    // 1, where an ordinary thread load gives 0 for the first.
    ASSERT_TRUE(PumpUntil([&] { return log.size() == 2; }));
    EXPECT_EQ(log, (std::vector<std::string>{"loaded:kfm\\pet.kfm:1", "commands:kfm\\pet.kfm:1"}));
}

TEST_F(LoadRace, AModelLoadedAtOnceWhileTheThreadHasItWaitsForTheFinish) {
    std::vector<std::string> log;
    RecordingListener listener(&log);
    NifRes* res = cache_->GetNifRes("tree.nif");
    PausedFileOpen pause("tree.nif", &gate_);
    res->RequestLoad(&listener);
    ASSERT_TRUE(gate_.WaitReached());
    res->Load();
    EXPECT_FALSE(res->IsLoaded());
    // Opened only after the check above, so the thread cannot have completed the load before
    // IsLoaded was read.
    gate_.Open();
    ASSERT_TRUE(PumpUntil([&] { return res->IsLoaded(); }));
    EXPECT_NE(res->GetRoot(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"loaded:tree.nif:0", "commands:tree.nif:1"}));
}

}  // namespace
}  // namespace restest
