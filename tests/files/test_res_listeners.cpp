// How resources tell the actors waiting for them: the order of the steps, repeated and removed
// listeners, and listeners that change the list while they are told.

#include "tests/files/LoadingFixtures.h"

#include "files/NifRes.h"
#include "files/TextureRes.h"

namespace restest {
namespace {

using Listeners = LoadingLibrary;

// Requests resources whose files do not exist, so that the telling itself is under test, and pumps
// until they finish. The listeners of a test write to one shared log, which shows the order among
// them. A model's finish goes through its listeners twice, first for loaded and then for commands,
// while a texture's makes only the first pass. RequestLoad adds an entry to the list on every
// call, RemoveListener takes one entry out, and the finish leaves the list empty.
TEST_F(Listeners, ModelsTellEveryListenerThenRunCommandsThenEmptyTheList) {
    std::vector<std::string> log;
    RecordingListener first(&log, "1.");
    RecordingListener second(&log, "2.");
    ResObj* res = cache_->GetRes(RES_NIF, "missing.nif");
    res->RequestLoad(&first);
    res->RequestLoad(&second);
    res->RequestLoad(&first);
    EXPECT_TRUE(res->IsRequested());
    // Three requests announce one load, and the line is already there before anything is pumped.
    // The repeated listener still keeps both its places, so it is told first and third in each
    // pass below.
    EXPECT_EQ(CacheLog(), (std::vector<std::string>{"0 2 IO Thread is going to Load missing.nif\n"}));

    ASSERT_TRUE(PumpUntil([&] { return res->IsLoaded(); }));
    EXPECT_EQ(log, (std::vector<std::string>{"1.loaded:missing.nif:0", "2.loaded:missing.nif:0",
                                             "1.loaded:missing.nif:0", "1.commands:missing.nif:1",
                                             "2.commands:missing.nif:1", "1.commands:missing.nif:1"}));
    EXPECT_TRUE(res->GetListeners().empty());
    // A file that does not load reports twice, and the resource has no root.
    EXPECT_EQ(CacheLog(),
              (std::vector<std::string>{
                  "0 2 IO Thread is going to Load missing.nif\n", "4 4 Error Loading nif from missing.nif failed\n",
                  "4 4 Error Loading nif from missing.nif failed\n", "0 2 IO Thread finish Loading missing.nif\n"}));
    EXPECT_EQ(static_cast<NifRes*>(res)->GetRoot(), nullptr);
    EXPECT_EQ(static_cast<NifRes*>(res)->CloneScene(), nullptr);
}

TEST_F(Listeners, TexturesTellTheirListenersAndRunNoCommands) {
    std::vector<std::string> log;
    RecordingListener listener(&log);
    TextureRes* res = cache_->GetTextureRes(RES_TEXTURE, "missing.tga");
    res->RequestLoad(&listener);
    ASSERT_TRUE(PumpUntil([&] { return res->IsLoaded(); }));
    EXPECT_EQ(log, (std::vector<std::string>{"loaded:missing.tga:0"}));
    // The loading phase always makes a texture; only its renderer copy is missing.
    ASSERT_NE(res->GetTexturingProperty(), nullptr);
    // This differs from a texture loaded at once, whose base texture is null when the file is
    // missing.
    EXPECT_NE(res->GetTexturingProperty()->GetBaseTexture(), nullptr);
    EXPECT_EQ(CacheLog().back(), "0 2 IO Thread finish Loading missing.tga\n");
}

TEST_F(Listeners, RemovedListenersAreNotToldAndAFinishedResourceQueuesNothing) {
    std::vector<std::string> log;
    RecordingListener kept(&log, "kept.");
    RecordingListener gone(&log, "gone.");
    RecordingListener stranger(&log, "stranger.");
    ResObj* res = cache_->GetRes(RES_NIF, "x.nif");
    res->RequestLoad(&gone);
    res->RequestLoad(&kept);
    res->RequestLoad(&gone);
    res->RemoveListener(&gone);
    res->RemoveListener(&stranger);
    // One call removes one entry, the earliest: gone, kept, gone becomes kept, gone. Removing a
    // listener that is not in the list changes nothing.
    EXPECT_EQ(res->GetListeners(), (std::vector<ResListener*>{&kept, &gone}));
    res->RemoveListener(&gone);
    ASSERT_TRUE(PumpUntil([&] { return res->IsLoaded(); }));
    EXPECT_EQ(log, (std::vector<std::string>{"kept.loaded:x.nif:0", "kept.commands:x.nif:1"}));

    res->RequestLoad(&stranger);
    // After the finish a request only puts the listener into the list; no load is queued for it.
    EXPECT_EQ(IOThreadManager::GetInstance()->GetRequestCount(), 0u);
    EXPECT_EQ(res->GetListeners(), (std::vector<ResListener*>{&stranger}));
}

TEST_F(Listeners, AListenerToldMayRemoveAnotherOrAskAgainWithoutUpsettingTheFinish) {
    std::vector<std::string> log;
    RecordingListener first(&log, "1.");
    // This one lives on the heap because the callback below deletes it. The callback also sets the
    // pointer to null, which later proves that it ran.
    auto* second = new RecordingListener(&log, "2.");
    ResObj* res = cache_->GetRes(RES_NIF, "y.nif");
    // The first listener's commands destroy the second, which leaves the list as it goes.
    first.onCommands = [&] {
        // This runs in the middle of the commands pass. The second listener has been told loaded
        // but must not get its commands call, which would reach a deleted object.
        res->RemoveListener(second);
        delete second;
        second = nullptr;
        // Asking again from inside the finish must neither bring a second commands call nor leave
        // an entry behind.
        res->RequestLoad(&first);
    };
    res->RequestLoad(&first);
    res->RequestLoad(second);
    ASSERT_TRUE(PumpUntil([&] { return res->IsLoaded(); }));
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"1.loaded:y.nif:0", "2.loaded:y.nif:0", "1.commands:y.nif:1"}));
    EXPECT_TRUE(res->GetListeners().empty());
}

}  // namespace
}  // namespace restest
