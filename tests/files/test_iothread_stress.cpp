// Many requests from the client's thread while the loading thread loads, the thread shut down
// half-way, then a second cache that loads everything: every resource either finishes whole or is
// never told, and the data path may be set while the thread retries models under it.

#include "tests/files/AssetFiles.h"
#include "tests/files/LoadingFixtures.h"

#include "files/NifRes.h"
#include "platform/win/WinTestHooks.h"
#include "tests/support/TempDataFolder.h"

#include <map>

namespace restest {
namespace {

constexpr int kResources = 200;
constexpr int kRequests = 2000;

// Counts what each listener is told.
class CountingListener final : public ResListener {
public:
    void OnResourceLoaded(ResObj*) override { ++loaded; }
    void ProcessCommands() override { ++commands; }
    int loaded = 0;
    int commands = 0;
};

class LoadingStress : public LoadingLibrary {
protected:
    void SetUp() override {
        LoadingLibrary::SetUp();
        folder_.MakeFolder("data");
        ASSERT_TRUE(WinTest::SetCurrentDirectory(folder_.WindowsPath().c_str()));
        // Odd models exist only under the data path, so their loads retry there.
        const NiNodePtr model = MakeModel(8, "");
        for (int i = 0; i < kResources; ++i)
            ASSERT_TRUE(SaveNif(folder_.WindowsPath((i % 2 ? "data\\" : "") + Name(i)), {model}));
        AppFacts::Paths().SetDataPath("data\\");
    }
    void TearDown() override {
        LoadingLibrary::TearDown();
        WinTest::ResetCurrentDirectory();
    }
    // GCC 12 at -O3 reports a false -Wrestrict inside std::string's operator+ here (its bug 105651).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    static std::string Name(int i) { return "m" + std::to_string(i) + ".nif"; }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

    // Requests from..to (of kRequests), one listener per resource and request slot, pumping and
    // setting the data path between them.
    void Request(int from, int to) {
        for (int r = from; r < to; ++r) {
            const int i = r % kResources;
            ResObj* res = cache_->GetRes(RES_NIF, Name(i));
            if (!res->IsLoaded()) {
                res->RequestLoad(&listeners_[i][r / kResources]);
                ++asked_[i];
            }
            if (r % 3 == 0)
                IOThreadManager::GetInstance()->ProcessCompleted(0.016f);
            if (r % 50 == 0)
                AppFacts::Paths().SetDataPath("data\\");
        }
    }

    pettest::TempDataFolder folder_;
    CountingListener listeners_[kResources][kRequests / kResources];
    std::map<int, int> asked_;
};

TEST_F(LoadingStress, ShutDownHalfWayEveryResourceIsWholeOrUntouchedAndANewCacheLoadsAll) {
    Request(0, kRequests / 2);
    // The requests may outrun the thread on a busy machine: shut down once something has finished,
    // with most of the queue still waiting.
    ASSERT_TRUE(PumpUntil([this] {
        for (int i = 0; i < kResources; ++i)
            if (cache_->GetRes(RES_NIF, Name(i))->IsLoaded())
                return true;
        return false;
    }));
    IOThreadManager::GetInstance()->Shutdown();

    int finished = 0;
    for (int i = 0; i < kResources; ++i) {
        ResObj* res = cache_->GetRes(RES_NIF, Name(i));
        int told = 0;
        for (const CountingListener& listener : listeners_[i]) {
            EXPECT_EQ(listener.loaded, listener.commands);
            told += listener.loaded;
        }
        if (res->IsLoaded()) {
            ++finished;
            EXPECT_EQ(told, asked_[i]) << i;
            EXPECT_NE(static_cast<NifRes*>(res)->GetRoot(), nullptr) << i;
        } else {
            EXPECT_EQ(told, 0) << i;
        }
    }
    EXPECT_GT(finished, 0);

    // A second cache, as the next library lifetime has, gets every model loaded.
    delete cache_;
    cache_ = new ModelMgr;
    for (auto& row : listeners_)
        for (CountingListener& listener : row)
            listener = CountingListener();
    asked_.clear();
    Request(kRequests / 2, kRequests);
    ASSERT_TRUE(PumpUntil([this] {
        for (int i = 0; i < kResources; ++i)
            if (!cache_->GetRes(RES_NIF, Name(i))->IsLoaded())
                return false;
        return true;
    }));
    for (int i = 0; i < kResources; ++i) {
        int told = 0;
        for (const CountingListener& listener : listeners_[i])
            told += listener.commands;
        EXPECT_EQ(told, asked_[i]) << i;
        EXPECT_NE(cache_->GetNifRes(Name(i))->GetRoot(), nullptr) << i;
    }
}

}  // namespace
}  // namespace restest
