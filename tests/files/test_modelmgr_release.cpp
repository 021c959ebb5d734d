// The application's release with a model still loading: the loading thread ends its load and
// stops before the cache, and the resource with it, goes.

#include "tests/app/GameAppFixture.h"
#include "tests/files/AssetFiles.h"
#include "tests/files/LoadingFixtures.h"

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

}  // namespace
}  // namespace restest
