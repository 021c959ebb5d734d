// The four kinds of resource, each from files written into a work folder: what loads, what the
// finish reports, and what actors get from the loaded resource.

#include "tests/files/AssetFiles.h"
#include "tests/files/LoadingFixtures.h"

#include "files/KfmRes.h"
#include "files/NifRes.h"
#include "files/TextureMergeRes.h"
#include "files/TextureRes.h"
#include "platform/engine/files/NiFileTestHooks.h"
#include "platform/engine/images/NiDevImageConverter.h"
#include "platform/engine/images/NiPNGReader.h"
#include "platform/engine/images/NiPixelData.h"
#include "platform/win/WinTestHooks.h"
#include "tests/support/TempDataFolder.h"

namespace restest {
namespace {

// Drives models, animated models, textures and merged textures through Load on the calling thread,
// through RequestLoad and the loading thread, or through both. The fixture makes a temporary
// folder the current directory, so the short names given to the cache lead to the files a test has
// just written. A test takes its resource from the inherited cache_, loads it, and then checks its
// content, the listener's log or the lines of CacheLog. AnimatedModels builds on this with a
// common set of model, sequence and KFM files.
class ResourceKinds : public LoadingLibrary {
protected:
    void SetUp() override {
        LoadingLibrary::SetUp();
        // The image readers the application installs when it starts on a window.
        NiDevImageConverter* converter = new NiDevImageConverter;
        converter->AddReader(new NiPNGReader);
        NiImageConverter::SetImageConverter(converter);
        for (const char* folder : {"data", "kfm\\other", "kfm\\anims"})
            folder_.MakeFolder(folder);
        ASSERT_TRUE(WinTest::SetCurrentDirectory(folder_.WindowsPath().c_str()));
    }
    void TearDown() override {
        // The loading thread is shut down before the converter is taken away, since a load still
        // running could be using it.
        IOThreadManager::GetInstance()->Shutdown();
        NiImageConverter::SetImageConverter(nullptr);
        LoadingLibrary::TearDown();
        // The directory is reset while folder_ still exists: the member is destroyed only after
        // TearDown, so the current directory is not a deleted folder.
        WinTest::ResetCurrentDirectory();
    }
    std::string At(const std::string& relative) const { return folder_.WindowsPath(relative); }
    // Requests the resource and pumps until it has finished.
    static bool LoadThroughThread(ResObj* res, ResListener* listener) {
        res->RequestLoad(listener);
        // IsLoaded says only that the resource has finished. After a thread load it is also true
        // for a file that is missing or has no usable root, so callers check the content as well.
        return PumpUntil([res] { return res->IsLoaded(); });
    }

    pettest::TempDataFolder folder_;
};

TEST_F(ResourceKinds, AModelLoadedThroughTheThreadGivesEachActorItsOwnCopy) {
    folder_.WriteFile("stone.bmp", Bmp(4, 4));
    ASSERT_TRUE(SaveNif(At("tree.nif"), {MakeModel(12, "stone.bmp")}));
    std::vector<std::string> log;
    RecordingListener listener(&log);
    NifRes* res = cache_->GetNifRes("tree.nif");
    ASSERT_TRUE(LoadThroughThread(res, &listener));

    ASSERT_NE(res->GetRoot(), nullptr);
    EXPECT_STREQ(res->GetRoot()->GetName(), "root");
    const NiPointer<NiNode> one = res->CloneScene();
    const NiPointer<NiNode> two = res->CloneScene();
    ASSERT_TRUE(one && two);
    EXPECT_NE(one.Get(), two.Get());
    EXPECT_NE(one.Get(), res->GetRoot());
    // Different objects with equal content: a copy carries what the root has, and what an actor
    // changes in it stays out of the shared root.
    EXPECT_TRUE(NiStream::AreEqual(one, res->GetRoot()));
    EXPECT_EQ(CacheLog().back(), "0 2 IO Thread finish Loading tree.nif\n");
    // The two lines are the announcement and the finish; the stone.bmp that the model was made
    // with adds none of its own.
    EXPECT_EQ(CacheLog().size(), 2u);
}

TEST_F(ResourceKinds, AModelWhoseFirstObjectIsNoNodeReportsOnceAndTellsItsListeners) {
    // A bare shape can be written and read as a file, but the resource accepts only a node as its
    // root.
    NiPointer<NiTriShape> mesh = MakeMesh(2, "");
    ASSERT_TRUE(SaveNif(At("flat.nif"), {mesh}));
    std::vector<std::string> log;
    RecordingListener listener(&log);
    NifRes* res = cache_->GetNifRes("flat.nif");
    ASSERT_TRUE(LoadThroughThread(res, &listener));
    EXPECT_EQ(res->GetRoot(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"loaded:flat.nif:0", "commands:flat.nif:1"}));
    const std::vector<std::string> lines = CacheLog();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "4 4 Error Loading nif from flat.nif failed\n"), 1);

    // Loaded at once, the same file leaves the resource unloaded and says nothing.
    NifRes* direct = cache_->GetNifRes("./flat.nif");
    direct->Load();
    EXPECT_FALSE(direct->IsLoaded());
    EXPECT_EQ(direct->GetRoot(), nullptr);
}

TEST_F(ResourceKinds, AModelMissingUnderItsNameLoadsFromTheDataPath) {
    ASSERT_TRUE(SaveNif(At("data\\shop.nif"), {MakeModel(2, "")}));
    AppFacts::Paths().SetDataPath("data\\");
    std::vector<std::string> log;
    RecordingListener listener(&log);
    NifRes* queued = cache_->GetNifRes("shop.nif");
    ASSERT_TRUE(LoadThroughThread(queued, &listener));
    EXPECT_NE(queued->GetRoot(), nullptr);
    // A model found through the data path counts as a successful thread load too.
    EXPECT_TRUE(queued->GetThreadLoadOk());

    // A second file is needed for the direct load, because the resource for shop.nif has already
    // finished.
    ASSERT_TRUE(SaveNif(At("data\\hut.nif"), {MakeModel(2, "")}));
    NifRes* direct = cache_->GetNifRes("hut.nif");
    direct->Load();
    EXPECT_TRUE(direct->IsLoaded());
    EXPECT_NE(direct->GetRoot(), nullptr);
}

TEST_F(ResourceKinds, ALoadAtOnceWaitsForTheThreadOnceTheModelIsRequested) {
    ASSERT_TRUE(SaveNif(At("cart.nif"), {MakeModel(2, "")}));
    std::vector<std::string> log;
    RecordingListener listener(&log);
    NifRes* res = cache_->GetNifRes("cart.nif");
    res->RequestLoad(&listener);
    res->Load();
    // Load has returned without finishing the resource: once a request is queued, the finish comes
    // from the pump below.
    EXPECT_FALSE(res->IsLoaded());
    ASSERT_TRUE(PumpUntil([res] { return res->IsLoaded(); }));
    EXPECT_NE(res->GetRoot(), nullptr);
    // One loaded entry and one commands entry: the extra Load does not make the listener hear
    // anything twice.
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(ResourceKinds, TexturesLoadAtOnceWithOrWithoutTheirFile) {
    folder_.WriteFile("wall.bmp", Bmp(8, 4));
    TextureRes* present = cache_->GetTextureRes(RES_TEXTURE, "wall.bmp");
    present->Load();
    EXPECT_TRUE(present->IsLoaded());
    ASSERT_NE(present->GetTexturingProperty(), nullptr);
    NiTexture* texture = present->GetTexturingProperty()->GetBaseTexture();
    ASSERT_NE(texture, nullptr);
    // The sides of the 8 x 4 image differ, so a width swapped with the height would show.
    EXPECT_EQ(texture->GetWidth(), 8u);

    TextureRes* absent = cache_->GetTextureRes(RES_TEXTURE, "none.bmp");
    absent->Load();
    // A missing file still finishes the resource and logs nothing. The property exists but its
    // base texture is null, so whoever uses it must test the texture and not rely on IsLoaded.
    EXPECT_TRUE(absent->IsLoaded());
    ASSERT_NE(absent->GetTexturingProperty(), nullptr);
    EXPECT_EQ(absent->GetTexturingProperty()->GetBaseTexture(), nullptr);
    EXPECT_TRUE(CacheLog().empty());
}

// The first pixel of a merged texture's base texture, as bytes R, G, B, A; empty without one.
std::vector<uint8_t> FirstPixel(TextureRes* res, unsigned int* width = nullptr) {
    NiTexturingProperty* property = res->GetTexturingProperty();
    // The cast gives null for a texture of another class, which then ends in the empty result like
    // a missing property.
    auto* texture = property ? NiDynamicCast(NiSourceTexture, property->GetBaseTexture()) : nullptr;
    NiPixelData* pixels = texture ? texture->GetSourcePixelData() : nullptr;
    // This way out leaves width untouched, which is why the caller starts it at 0 and expects 0
    // for gone.png+blue.png.
    if (!pixels)
        return {};
    if (width)
        *width = pixels->GetWidth(0);
    const uint8_t* p = pixels->GetPixels(0);
    // Copies one whole pixel, however wide it is: a 3-byte pixel would give three elements and
    // fail the comparison with a four-byte one.
    return std::vector<uint8_t>(p, p + pixels->GetPixelStride());
}

TEST_F(ResourceKinds, MergedTexturesBlendOnlyWhatBothImagesHold) {
    folder_.WriteFile("red.png", Png(2, 2, 255, 0, 0, 255));
    folder_.WriteFile("blue.png", Png(2, 2, 0, 0, 255, 128));
    folder_.WriteFile("small.png", Png(1, 1, 0, 0, 255, 128));
    folder_.WriteFile("flat.png", Png(2, 2, 0, 0, 255, 255, false));
    const std::vector<uint8_t> red = {255, 0, 0, 255};
    // Blue at alpha 128 over opaque red: (0 * 128 + 255 * 127) >> 8 = 126 red, (255 * 128) >> 8 = 127 blue.
    const std::vector<uint8_t> blended = {126, 0, 127, 255};
    // Each case holds a key, the expected first pixel and the expected width. One plus sign or two
    // separate the names alike. A missing second image leaves the first as it is, while a missing
    // first image leaves no pixels at all, even though the second exists.
    const struct {
        const char* key;
        std::vector<uint8_t> pixel;
        unsigned int width;
    } cases[] = {
        {"red.png+blue.png", blended, 2},  {"red.png++blue.png", blended, 2},
        {"red.png+small.png", blended, 2},  // the shared 1 x 1 corner only
        {"red.png+flat.png", red, 2},       // a 24-bit image is not blended
        {"red.png+gone.png", red, 2},      {"red.png", red, 2},
        {"gone.png+blue.png", {}, 0},
    };
    for (const auto& test : cases) {
        TextureRes* res = cache_->GetTextureRes(RES_TEXTURE_MERGE, test.key);
        ASSERT_NE(res, nullptr) << test.key;
        res->Load();
        EXPECT_TRUE(res->IsLoaded()) << test.key;
        ASSERT_NE(res->GetTexturingProperty(), nullptr) << test.key;
        unsigned int width = 0;
        EXPECT_EQ(FirstPixel(res, &width), test.pixel) << test.key;
        EXPECT_EQ(width, test.width) << test.key;
    }
    // The cast relies on the kind RES_TEXTURE_MERGE standing for TextureMergeRes objects. Both
    // plus signs belong to the separator, so neither name keeps one.
    auto* merged = static_cast<TextureMergeRes*>(cache_->GetRes(RES_TEXTURE_MERGE, "red.png++blue.png"));
    EXPECT_EQ(merged->GetFirstName(), "red.png");
    EXPECT_EQ(merged->GetSecondName(), "blue.png");
}

TEST_F(ResourceKinds, AMergedTextureReadsItsFirstImageThenItsSecondStraightFromDisk) {
    folder_.WriteFile("red.png", Png(2, 2, 255, 0, 0, 255));
    folder_.WriteFile("blue.png", Png(2, 2, 0, 0, 255, 128));
    // The counters are cleared just before the load, so that only its own opens are compared.
    NiFileTestResetOpenCounts();
    cache_->GetTextureRes(RES_TEXTURE_MERGE, "blue.png+red.png")->Load();
    // The order counts because the first image is the base that the second is blended over.
    EXPECT_EQ(NiFileTestGetDiskOpens(), (std::vector<std::string>{"blue.png", "red.png"}));
    // Disk opens are counted apart from those through the hook, so two there and none here show
    // that the images go past the hook.
    EXPECT_EQ(NiFileTestGetTotalOpenCount(), 0u) << "nothing through the file hook";
}

// Adds three KFM files. In pet.kfm sequence 0 is idle, sequence 5 is the entry at index 1 of
// multi.kf, and sequence 7 names a KF file that is not written. The file noidle.kfm has no
// sequence 0, and nomodel.kfm names a model that does not exist.
class AnimatedModels : public ResourceKinds {
protected:
    void SetUp() override {
        ResourceKinds::SetUp();
        ASSERT_TRUE(SaveNif(At("kfm\\other\\model.nif"), {MakeModel(2, "")}));
        ASSERT_TRUE(SaveKf(At("kfm\\anims\\idle.kf"), {"idle"}));
        ASSERT_TRUE(SaveKf(At("kfm\\anims\\multi.kf"), {"wave", "jump"}));
        // Paths inside a KFM are relative to its own folder: other\model.nif stands for
        // kfm\other\model.nif.
        ASSERT_TRUE(SaveKfm(At("kfm\\pet.kfm"), "other\\model.nif",
                            {{0, "anims\\idle.kf", 0}, {5, "anims\\multi.kf", 1}, {7, "anims\\lost.kf", 0}}));
        ASSERT_TRUE(SaveKfm(At("kfm\\noidle.kfm"), "other\\model.nif", {{5, "anims\\multi.kf", 1}}));
        ASSERT_TRUE(SaveKfm(At("kfm\\nomodel.kfm"), "other\\none.nif", {{0, "anims\\idle.kf", 0}}));
    }
};

TEST_F(AnimatedModels, LoadedAtOnceWithoutASequenceZeroTheManagerKeepsItsTarget) {
    KfmRes* res = cache_->GetKfmRes("kfm\\noidle.kfm");
    res->Load();
    ASSERT_TRUE(res->IsLoaded());
    NiActorManager* manager = res->GetActorManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_NE(manager->GetNIFRoot(), nullptr);
    // Without a sequence 0 nothing is chosen in its place, not even sequence 5, the only one this
    // file has.
    EXPECT_EQ(manager->GetTargetAnimation(), NiActorManager::INVALID_SEQUENCE_ID);
    EXPECT_EQ(manager->GetCurAnimation(), NiActorManager::INVALID_SEQUENCE_ID);
}

TEST_F(AnimatedModels, LoadedAtOnceTheManagerHasItsModelAndPlaysSequenceZero) {
    KfmRes* res = cache_->GetKfmRes("kfm\\pet.kfm");
    res->Load();
    ASSERT_TRUE(res->IsLoaded());
    NiActorManager* manager = res->GetActorManager();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(manager->GetNIFRoot(), nullptr);
    EXPECT_EQ(manager->GetCurAnimation(), 0u);

    const NiPointer<NiActorManager> copy = res->CloneActorManager();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.Get(), manager);
    ASSERT_NE(copy->GetNIFRoot(), nullptr);
    // The copied manager needs its own model too; with a shared root, two actors would animate the
    // same nodes.
    EXPECT_NE(copy->GetNIFRoot(), manager->GetNIFRoot());
}

TEST_F(AnimatedModels, LoadedThroughTheThreadSequenceZeroBecomesTheTarget) {
    std::vector<std::string> log;
    RecordingListener listener(&log);
    KfmRes* withIdle = cache_->GetKfmRes("kfm\\pet.kfm");
    KfmRes* withoutIdle = cache_->GetKfmRes("kfm\\noidle.kfm");
    ASSERT_TRUE(LoadThroughThread(withIdle, &listener));
    ASSERT_TRUE(LoadThroughThread(withoutIdle, &listener));
    EXPECT_EQ(withIdle->GetActorManager()->GetCurAnimation(), 0u);
    EXPECT_EQ(withoutIdle->GetActorManager()->GetTargetAnimation(), NiActorManager::INVALID_SEQUENCE_ID);
    EXPECT_NE(withoutIdle->GetActorManager()->GetNIFRoot(), nullptr);
    // One listener serves both resources, and the second is requested only after the first has
    // finished, so the pairs follow each other without mixing.
    EXPECT_EQ(log, (std::vector<std::string>{"loaded:kfm\\pet.kfm:0", "commands:kfm\\pet.kfm:1",
                                             "loaded:kfm\\noidle.kfm:0", "commands:kfm\\noidle.kfm:1"}));
}

TEST_F(AnimatedModels, MissingFilesLeaveAResourceWithoutContentThatStillFinishes) {
    KfmRes* noFile = cache_->GetKfmRes("kfm\\absent.kfm");
    noFile->Load();
    // A missing KFM file still finishes here, unlike NifRes::Load, which leaves a model without a
    // usable root unloaded.
    EXPECT_TRUE(noFile->IsLoaded());
    EXPECT_EQ(noFile->GetActorManager(), nullptr);
    EXPECT_EQ(noFile->CloneActorManager(), nullptr);
    EXPECT_EQ(noFile->GetSequence(0), nullptr);

    std::vector<std::string> log;
    RecordingListener listener(&log);
    KfmRes* queued = cache_->GetKfmRes("kfm\\gone.kfm");
    ASSERT_TRUE(LoadThroughThread(queued, &listener));
    EXPECT_EQ(queued->GetActorManager(), nullptr);
    EXPECT_EQ(log.size(), 2u);

    // A model file that does not load leaves a manager without a model, and says nothing.
    KfmRes* noModel = cache_->GetKfmRes("kfm\\nomodel.kfm");
    noModel->Load();
    ASSERT_NE(noModel->GetActorManager(), nullptr);
    EXPECT_EQ(noModel->GetActorManager()->GetNIFRoot(), nullptr);
    const NiPointer<NiActorManager> copy = noModel->CloneActorManager();
    // A manager without a model can still be cloned; null comes back only where there is no
    // manager, as for absent.kfm above.
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetNIFRoot(), nullptr);

    // Comparing the whole log tests the silence as well. Loading absent.kfm directly adds nothing,
    // since its line comes from GetSequence(0), and nomodel.kfm does not appear at all.
    EXPECT_EQ(CacheLog(), (std::vector<std::string>{"4 4 Error getting sequence 0 from kfm\\absent.kfm failed\n",
                                                    "0 2 IO Thread is going to Load kfm\\gone.kfm\n",
                                                    "4 4 Error Loading KFM from kfm\\gone.kfm failed\n",
                                                    "0 2 IO Thread finish Loading kfm\\gone.kfm\n"}));
}

TEST_F(AnimatedModels, ASequenceIsReadOnceAndEveryRequestGetsItsOwnCopy) {
    KfmRes* res = cache_->GetKfmRes("kfm\\pet.kfm");
    res->Load();
    // Clearing the counters after Load leaves out the files opened by the load itself, so the
    // count below covers the two requests alone.
    NiFileTestResetOpenCounts();
    const NiPointer<NiControllerSequence> first = res->GetSequence(5);
    const NiPointer<NiControllerSequence> second = res->GetSequence(5);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.Get(), second.Get());
    // Index 1 of multi.kf, counted from 0, is jump; index 0 would give wave.
    EXPECT_STREQ(first->GetName(), "jump");
    // The second request opens nothing: its copy is made from the sequence kept after the first
    // read.
    EXPECT_EQ(NiFileTestGetTotalOpenCount(), 1u);

    // Ids without a record, or whose KF file is missing, give nothing and are tried again.
    EXPECT_EQ(res->GetSequence(3), nullptr);
    EXPECT_EQ(res->GetSequence(7), nullptr);
    EXPECT_EQ(res->GetSequence(7), nullptr);
    const std::vector<std::string> lines = CacheLog();
    // Two calls, two lines: if the first failure were remembered, the second call would not log
    // again.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "4 4 Error getting sequence 7 from kfm\\pet.kfm failed\n"), 2);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "4 4 Error getting sequence 3 from kfm\\pet.kfm failed\n"), 1);
}

}  // namespace
}  // namespace restest
