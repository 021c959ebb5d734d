// The application's release and the loading thread: a model still loading ends its load and the
// thread stops before the cache, and the resource with it, goes; a release starts no thread; and
// the application's end stops a thread that outlived its renderer.

#include "tests/app/GameAppFixture.h"
#include "tests/files/AssetFiles.h"
#include "tests/files/LoadingFixtures.h"

#include "files/IOThreadManagerTestHooks.h"
#include "files/NifRes.h"
#include "platform/engine/core/NiObjectTestHooks.h"

#include <atomic>

namespace restest {
namespace {

std::atomic<const NiRefObject*> g_watched{nullptr};
std::atomic<bool> g_watchedDestroyed{false};

void OnDestroyed(const NiRefObject* object, void*) {
    if (object == g_watched.load())
        g_watchedDestroyed = true;
}

class ReleaseWhileLoading : public gameapptest::RunningLibrary {
protected:
    void TearDown() override {
        gate_.Open();
        NiObjectTestSetDestructionCallback(nullptr, nullptr);
        gameapptest::RunningLibrary::TearDown();
    }
    Gate gate_;
};

TEST_F(ReleaseWhileLoading, TheThreadFinishesItsLoadAndStopsBeforeTheCacheGoes) {
    ASSERT_NE(Start(), nullptr);
    // Written past the application's file hook, which opens files for reading only.
    const NiFile::FileCreateFunc hook = NiFile::GetFileCreateFunc();
    NiFile::SetFileCreateFunc(nullptr);
    ASSERT_TRUE(SaveNif(folder_.WindowsPath("slow.nif"), {MakeModel(2, "")}));
    NiFile::SetFileCreateFunc(hook);
    ModelMgr* cache = ModelMgr::Get();
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(cache, app_->GetModelMgr());

    std::vector<std::string> log;
    RecordingListener listener(&log);
    NifRes* res = cache->GetNifRes("slow.nif");
    g_watched = res;
    NiObjectTestSetDestructionCallback(&OnDestroyed, nullptr);
    PausedFileOpen pause("slow.nif", &gate_);
    res->RequestLoad(&listener);
    ASSERT_TRUE(gate_.WaitReached());

    // Release waits for the thread, which is held until the opener lets it go; the resource is
    // still there the whole time.
    DelayedOpener opener(&gate_);
    EXPECT_FALSE(g_watchedDestroyed);
    app_->Release();
    EXPECT_TRUE(g_watchedDestroyed);
    EXPECT_EQ(ModelMgr::Get(), nullptr);
    // Nothing of the old cache is left to pump.
    EXPECT_EQ(IOThreadManager::GetInstance()->GetCompletedCount(), 0u);
    IOThreadManager::GetInstance()->ProcessCompleted(0.0f);
    EXPECT_TRUE(log.empty());
}

TEST_F(ReleaseWhileLoading, ReleaseOfAnApplicationThatNeverRequestedALoadStartsNoThread) {
    ASSERT_NE(Start(), nullptr);
    const unsigned int starts = IOThreadManagerTestGetThreadStarts();
    app_->Release();
    EXPECT_EQ(IOThreadManagerTestGetThreadStarts(), starts);
    EXPECT_FALSE(IOThreadManager::GetInstance()->IsThreadRunning());
    EXPECT_EQ(ModelMgr::Get(), nullptr);
}

TEST_F(ReleaseWhileLoading, TheApplicationsEndStopsAThreadThatOutlivedItsRenderer) {
    // Released first, and without a renderer the destructor might think nothing is left; then a
    // resource an actor still holds asks for its load.
    ASSERT_NE(Start(), nullptr);
    app_->Release();
    std::vector<std::string> finished;
    RecordingListener listener(&finished);
    ResObjPtr late = new ProbeRes("late", &finished);
    late->RequestLoad(&listener);
    ASSERT_TRUE(PumpUntil([&] { return late->IsLoaded(); }));
    late = nullptr;
    ASSERT_TRUE(IOThreadManager::GetInstance()->IsThreadRunning());

    ShutdownSys();
    EXPECT_FALSE(IOThreadManager::GetInstance()->IsThreadRunning());
    IOThreadManager::GetInstance()->Shutdown();
}

}  // namespace
}  // namespace restest
