// The game's asset handlers in the entity factories and the actor manager they build: NIF models
// through the file access with their textures beside them, KFM actor managers whose model comes
// from the KFM's own folder, KF sequences; everything read from a pack.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/EngineLibraries.h"
#include "files/CResource.h"
#include "files/GfxExternalAssetKFHandler.h"
#include "files/GfxExternalAssetKFMHandler.h"
#include "files/GfxExternalAssetNIFHandler.h"
#include "files/gbActorManager.h"
#include "platform/engine/core/NiExtraData.h"
#include "platform/engine/images/NiDevImageConverter.h"
#include "platform/engine/images/NiSourceTexture.h"
#include "platform/engine/scene/NiNode.h"
#include "platform/engine/scene/NiTexturingProperty.h"
#include "platform/engine/stream/KfFormat.h"
#include "platform/engine/stream/KfmFormat.h"
#include "tests/files/AssetFiles.h"
#include "tests/files/ResourceTest.h"

namespace {

// A node with a child "bone".
std::string ModelNif(const char* rootName) {
    // The smart pointer owns the root, and the root owns the bone once it is attached. The root's
    // name is what later tells a test which of several models was loaded.
    NiPointer<NiNode> root = new NiNode;
    root->SetName(rootName);
    NiNode* bone = new NiNode;
    bone->SetName("bone");
    root->AttachChild(bone);
    return restest::NifBytes({root});
}

// Each pair is a sequence id and the path of its KF file. The paths are only written down, not
// checked, so a KFM can name files that the pack does not hold.
std::string KfmBytes(const char* modelPath, const std::vector<std::pair<uint32_t, const char*>>& sequences) {
    KfmFormat::File file;
    file.m_kModelPath = modelPath;
    file.m_kModelRoot = "root";
    for (const auto& [id, kf] : sequences) {
        KfmFormat::SequenceRecord record;
        record.m_uiId = id;
        record.m_kKfFile = kf;
        file.m_kSequences.push_back(record);
    }
    std::vector<uint8_t> bytes;
    KfmFormat::Write(file, bytes);
    return std::string(bytes.begin(), bytes.end());
}

// One sequence of one second in which "bone", the child that ModelNif makes, moves from the origin
// to x = 1.
std::string WalkKf() {
    KfFormat::Sequence walk;
    walk.m_kName = "walk";
    walk.m_fEndTime = 1.0f;
    KfFormat::TransformTrack track;
    track.m_kTargetName = "bone";
    track.m_kTranslations = {{0.0f, NiPoint3(0, 0, 0)}, {1.0f, NiPoint3(1, 0, 0)}};
    walk.m_kTracks.push_back(track);
    KfFormat::File file;
    file.m_kSequences.push_back(walk);
    std::vector<uint8_t> bytes;
    KfFormat::Write(file, bytes);
    return std::string(bytes.begin(), bytes.end());
}

// Packs one set of assets, good and bad, and starts the entity libraries over it, so that a test
// only has to pick a handler and a path. No test here calls Start(); the CResource they use is
// there once the constructor has run.
class AssetHandlersTest : public assettest::ResourceTest {
protected:
    AssetHandlersTest() {
        NiImageConverter::SetImageConverter(new NiDevImageConverter);
        // The model names its texture by file name alone; the file is beside the model.
        work_.WriteDiskFile("tiny.bmp", restest::Bmp(2, 2));
        std::string house;
        {
            // The inner block lets go of the node and its texture as soon as the bytes are made,
            // so the tests see only objects read back from the pack.
            NiPointer<NiNode> root = new NiNode;
            root->SetName("house");
            NiSourceTexture* texture = NiSourceTexture::Create("tiny.bmp");
            // A constructor cannot use the ASSERT form, which returns from the function, so a
            // failure here is reported and the set-up goes on.
            EXPECT_NE(texture, nullptr);
            root->AttachProperty(new NiTexturingProperty(texture));
            house = restest::NifBytes({root});
        }
        // With the loose file gone, the copy in data\models is the only tiny.bmp left. A texture
        // that loads therefore shows that the handler looked beside the model and not in the
        // current directory.
        work_.Files().Remove("tiny.bmp");
        // A valid engine object that is not a scene object: its file loads but gives no scene.
        NiPointer<NiStringExtraData> note = new NiStringExtraData("note", "no scene here");

        // Several entries are traps. cat.kfm names other\cat.nif, which exists but has the root
        // "decoy", while the model expected is the cat.nif beside the KFM. Its sequence 2 names a
        // KF file that is not packed. dog.kfm names a model and a sequence that are both absent
        // from data\dogs.
        work_.WriteArchive("assets.pak", {{"data\\models\\house.nif", house},
                                          {"data\\models\\tiny.bmp", restest::Bmp(2, 2)},
                                          {"data\\models\\note.nif", restest::NifBytes({note})},
                                          {"data\\pets\\cat.kfm",
                                           KfmBytes("other\\cat.nif", {{1, "anim\\walk.kf"}, {2, "anim\\gone.kf"}})},
                                          {"data\\pets\\cat.nif", ModelNif("cat")},
                                          {"data\\pets\\other\\cat.nif", ModelNif("decoy")},
                                          {"data\\pets\\anim\\walk.kf", WalkKf()},
                                          {"data\\dogs\\dog.kfm", KfmBytes("dog.nif", {{1, "walk.kf"}})}});
        work_.WritePackageList({"assets.pak"});
        // Comes last, so that the pack and its list are complete on disk before the libraries
        // start.
        InitEntityLibraries();
    }

    // This body runs before the base destructor destroys the CResource and before work_ removes
    // the folder, so the libraries shut down with both still in place.
    ~AssetHandlersTest() override {
        ShutdownEntityLibraries();
        NiImageConverter::SetImageConverter(nullptr);
    }

    // Gives null when there is no factory, so each test checks the result before using it.
    static NiExternalAssetHandler* Handler(const char* key) {
        NiExternalAssetHandlerFactory* factory = GetExternalAssetHandlerFactory();
        return factory ? factory->GetPersistent(key) : nullptr;
    }

    static NiExternalAssetParamsPtr Params(const char* path) { return new NiExternalAssetParams(path); }

    // Gathers reports over a whole test. A check on their number therefore counts every earlier
    // load too, unless ClearReports() is called in between.
    NiDefaultErrorHandler errors_;
};

TEST_F(AssetHandlersTest, TheFactoryHoldsTheGamesHandlersUnderTheEngineKeys) {
    ASSERT_NE(GetExternalAssetHandlerFactory(), nullptr);
    // The exact count also catches a handler registered under a further key, which the three
    // lookups below would miss.
    EXPECT_EQ(GetExternalAssetHandlerFactory()->GetRegistrationCount(), 3u);
    EXPECT_NE(dynamic_cast<GfxExternalAssetNIFHandler*>(Handler("NIF")), nullptr);
    EXPECT_NE(dynamic_cast<GfxExternalAssetKFHandler*>(Handler("KF")), nullptr);
    EXPECT_NE(dynamic_cast<GfxExternalAssetKFMHandler*>(Handler("KFM")), nullptr);
    for (const char* key : {"NIF", "KF", "KFM"}) {
        SCOPED_TRACE(key);
        ASSERT_NE(Handler(key), nullptr);
        EXPECT_EQ(Handler(key)->GetAssetType(), NiFixedString(key));
        EXPECT_FALSE(Handler(key)->GetCloneFromPristine());
    }
}

TEST_F(AssetHandlersTest, NifHandlerLoadsScenesWithTheirTexturesBesideThem) {
    NiExternalAssetHandler* handler = Handler("NIF");
    ASSERT_NE(handler, nullptr);
    const NiExternalAssetParamsPtr house = Params("data\\models\\house.nif");
    ASSERT_TRUE(handler->Load(house, &errors_, nullptr));
    EXPECT_TRUE(errors_.GetReports().empty());

    // Retrieve gives a plain NiRefObject, so the pointer is first taken down to NiObject
    // unchecked; the dynamic_cast then tests that it really is a node.
    auto* root = dynamic_cast<NiNode*>(static_cast<NiObject*>(handler->Retrieve(house)));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetName(), NiFixedString("house"));
    const auto* texturing = static_cast<NiTexturingProperty*>(root->GetProperty(NiTexturingProperty::TYPE));
    ASSERT_NE(texturing, nullptr);
    const auto* texture = NiDynamicCast(NiSourceTexture, texturing->GetBaseTexture());
    ASSERT_NE(texture, nullptr);
    // The name stored in the model was "tiny.bmp"; loading put the model's own folder,
    // data\models\, in front of it.
    EXPECT_STREQ(texture->GetFilename(), "data\\models\\tiny.bmp");
    EXPECT_EQ(texture->GetWidth(), 2u);
    // The handler's stream is empty again after the load, so the scene does not depend on it to
    // stay alive.
    EXPECT_EQ(handler->GetStream().GetObjectCount(), 0u);
}

TEST_F(AssetHandlersTest, NifHandlerReportsFilesThatGiveNoScene) {
    NiExternalAssetHandler* handler = Handler("NIF");
    ASSERT_NE(handler, nullptr);
    struct Case {
        const char* path;
        NiEntityErrorInterface::ErrorType error;
    };
    // The first path is not in the pack at all; the second is there and readable but holds only
    // the string note. The two must give different error types.
    for (const Case& c : {Case{"data\\models\\missing.nif", NiEntityErrorInterface::ERR_ASSET_LOAD_FAILED},
                          Case{"data\\models\\note.nif", NiEntityErrorInterface::ERR_ASSET_NOT_SCENE_OBJECT}}) {
        SCOPED_TRACE(c.path);
        // Without this the second case would find two reports and fail the check for exactly one.
        errors_.ClearReports();
        const NiExternalAssetParamsPtr params = Params(c.path);
        EXPECT_FALSE(handler->Load(params, &errors_, nullptr));
        ASSERT_EQ(errors_.GetReports().size(), 1u);
        EXPECT_EQ(errors_.GetReports()[0].m_eType, c.error);
        EXPECT_EQ(errors_.GetReports()[0].m_kAssetName, NiFixedString(c.path));
        EXPECT_EQ(handler->Retrieve(params), nullptr);
        // Without an error handler the failure is only the result.
        EXPECT_FALSE(handler->Load(params, nullptr, nullptr));
    }
}

TEST_F(AssetHandlersTest, LoadAllLoadsWhatIsNotLoadedAndSucceedsOnlyWhenAllDid) {
    NiExternalAssetHandler* handler = Handler("NIF");
    ASSERT_NE(handler, nullptr);
    const NiExternalAssetParamsPtr house = Params("data\\models\\house.nif");
    const NiExternalAssetParamsPtr missing = Params("data\\models\\missing.nif");
    // Register only makes the asset known; LoadAll then does the loading.
    ASSERT_TRUE(handler->Register(house));
    EXPECT_TRUE(handler->LoadAll(nullptr, &errors_, nullptr));
    // Kept just to compare addresses: a second read of the file would have built another object.
    NiRefObject* first = handler->Retrieve(house);
    ASSERT_NE(first, nullptr);

    ASSERT_TRUE(handler->Register(missing));
    EXPECT_FALSE(handler->LoadAll(nullptr, &errors_, nullptr));
    // The reports were not cleared since the first LoadAll, so a count of one also shows that the
    // first call reported nothing.
    ASSERT_EQ(errors_.GetReports().size(), 1u);
    EXPECT_EQ(errors_.GetReports()[0].m_kAssetName, NiFixedString("data\\models\\missing.nif"));
    // The loaded asset was not read again.
    EXPECT_EQ(handler->Retrieve(house), first);
}

TEST_F(AssetHandlersTest, KfmHandlerBuildsTheGamesActorManagers) {
    NiExternalAssetHandler* handler = Handler("KFM");
    ASSERT_NE(handler, nullptr);
    const NiExternalAssetParamsPtr cat = Params("data\\pets\\cat.kfm");
    ASSERT_TRUE(handler->Load(cat, &errors_, nullptr));
    auto* manager = dynamic_cast<gbActorManager*>(handler->Retrieve(cat));
    ASSERT_NE(manager, nullptr);
    // The model comes from the KFM's folder under the file name of the model path.
    ASSERT_NE(manager->GetNIFRoot(), nullptr);
    // The model path other\cat.nif is cut to cat.nif and joined to data\pets\. Following the path
    // as written would give the root "decoy" instead.
    EXPECT_EQ(manager->GetNIFRoot()->GetName(), NiFixedString("cat"));
    EXPECT_TRUE(manager->HasSequence(1));
    // A sequence whose KF file is missing is left out, and the manager is still made.
    EXPECT_FALSE(manager->HasSequence(2));

    const NiExternalAssetParamsPtr dog = Params("data\\dogs\\dog.kfm");
    // Here the model itself is missing, and that fails the whole load. The single report below
    // also shows that the cat's missing sequence was not reported.
    EXPECT_FALSE(handler->Load(dog, &errors_, nullptr));
    ASSERT_EQ(errors_.GetReports().size(), 1u);
    EXPECT_EQ(errors_.GetReports()[0].m_eType, NiEntityErrorInterface::ERR_ASSET_LOAD_FAILED);
    EXPECT_EQ(handler->Retrieve(dog), nullptr);
}

TEST_F(AssetHandlersTest, KfHandlerLoadsSequences) {
    // The concrete type is needed because the sequences are fetched by path through its
    // GetSequences.
    auto* handler = dynamic_cast<GfxExternalAssetKFHandler*>(Handler("KF"));
    ASSERT_NE(handler, nullptr);
    ASSERT_TRUE(handler->Load(Params("data\\pets\\anim\\walk.kf"), &errors_, nullptr));
    const std::vector<NiControllerSequencePtr> sequences = handler->GetSequences("data\\pets\\anim\\walk.kf");
    ASSERT_EQ(sequences.size(), 1u);
    EXPECT_EQ(sequences[0]->GetName(), NiFixedString("walk"));
}

TEST_F(AssetHandlersTest, ActorManagersFromKfmFiles) {
    struct Case {
        const char* kfm;
        bool made;
    };
    // The cat is asked for with both kinds of slash and must give the same manager. The dog has a
    // KFM but no model, and the last path has no KFM; both give null.
    for (const Case& c : {Case{"data\\pets\\cat.kfm", true}, Case{"data/pets/cat.kfm", true},
                          Case{"data\\dogs\\dog.kfm", false}, Case{"data\\pets\\none.kfm", false}}) {
        SCOPED_TRACE(c.kfm);
        NiPointer<gbActorManager> manager = CResource::GetInstance()->LoadKfm(c.kfm);
        // Stops the test on a mismatch, so the null check that follows only skips the cases where
        // no manager was expected.
        ASSERT_EQ(manager != nullptr, c.made);
        if (!manager)
            continue;
        EXPECT_FALSE(manager->GetCumulativeAnimations());
        ASSERT_NE(manager->GetNIFRoot(), nullptr);
        EXPECT_EQ(manager->GetNIFRoot()->GetName(), NiFixedString("cat"));
        EXPECT_TRUE(manager->HasSequence(1));
        EXPECT_FALSE(manager->HasSequence(2));
    }

    // Without loading files the manager has its tool and base path only; a stream given is used.
    NiPointer<gbActorManager> bare = gbActorManager::CreateFromFile("data\\pets\\cat.kfm", true, false, nullptr);
    ASSERT_NE(bare, nullptr);
    // The first flag given to CreateFromFile comes back here, whereas the managers that LoadKfm
    // made above have it false.
    EXPECT_TRUE(bare->GetCumulativeAnimations());
    EXPECT_EQ(bare->GetNIFRoot(), nullptr);
    EXPECT_EQ(bare->GetKFMTool()->GetBaseKFMPath(), "data\\pets\\");
    NiStream stream;
    ASSERT_TRUE(bare->LoadFiles(&stream, true));
    // The model was read into the caller's stream, and the manager's root is the very object at
    // index 0, not a copy.
    EXPECT_EQ(bare->GetNIFRoot(), stream.GetObjectAt(0));
    EXPECT_FALSE(bare->LoadFiles(nullptr, true));
}

TEST_F(AssetHandlersTest, AKfmFolderTooLongForTheBasePathMakesNoManager) {
    NiKFMToolPtr tool = new NiKFMTool;
    tool->SetModelPath("cat.nif");
    tool->SetBaseKFMPath("data\\pets\\");
    // The folder part comes to 5 + 290 + 1 = 296 characters, and the whole path to 303.
    const std::string longPath = "data\\" + std::string(290, 'p') + "\\cat.kfm";
    EXPECT_EQ(gbActorManager::Create(tool, longPath.c_str(), false, false, nullptr), nullptr);
    // The failed call must leave the caller's tool with the base path it had.
    EXPECT_EQ(tool->GetBaseKFMPath(), "data\\pets\\");
}

TEST(AssetPathParts, FileAndDirectoryParts) {
    struct Case {
        const char* path;
        const char* file;
        const char* directory;
    };
    for (const Case& c : {Case{"a\\b\\c.nif", "c.nif", "a\\b\\"}, Case{"a\\b\\", "", "a\\"}, Case{"c.nif", "c.nif", ""},
                          Case{"", "", ""}, Case{"a\\", "", ""}, Case{"C:\\kfm\\x.kfm", "x.kfm", "C:\\kfm\\"}}) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(GetFileNamePart(c.path), c.file);
        EXPECT_EQ(GetDirectoryPart(c.path), c.directory);
    }
}

}  // namespace
