// The external asset handlers: parameter checks, lists, loading all or one, errors, and the KFM
// handler's replaceable actor-manager step.

#include "AnimFixtures.h"

#include "platform/engine/entities/NiEntityStaticData.h"
#include "platform/engine/entities/NiExternalAssetKFHandler.h"
#include "platform/engine/entities/NiExternalAssetKFMHandler.h"
#include "platform/engine/entities/NiExternalAssetNIFHandler.h"
#include "platform/engine/scene/NiMaterialProperty.h"
#include "platform/engine/stream/KfFormat.h"
#include "platform/engine/stream/KfmFormat.h"

#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

namespace {

// Counts the managers it makes, and makes them the standard way.
class CountingKFMHandler : public NiExternalAssetKFMHandler {
public:
    CountingKFMHandler() : NiExternalAssetKFMHandler(false) {}
    unsigned int m_uiMade = 0;

protected:
    // Reached from the base class's Load. It checks the arguments Load passes, among them that the
    // stream is the handler's own, then hands over to the base version so that the test gets a
    // real manager.
    NiActorManager* CreateActorManager(NiKFMTool* tool, const char* kfmPath, bool cumulative, bool loadFiles,
                                       NiStream* stream) override {
        ++m_uiMade;
        EXPECT_FALSE(cumulative);
        EXPECT_TRUE(loadFiles);
        EXPECT_EQ(stream, &GetStream());
        return NiExternalAssetKFMHandler::CreateActorManager(tool, kfmPath, cumulative, loadFiles, stream);
    }
};

// Writes a fresh set of small assets for each test: a KF with two sequences, a KFM naming that KF
// and a model, the model itself, and a NIF whose only object is a material property.
class EntityHandlers : public testing::Test {
protected:
    void SetUp() override {
        // Runs before the test body and its shutdown runs after it, so handlers local to a test
        // live wholly between the two calls.
        NiEntityStaticData::InitStandardHandlers();
        KfFormat::File kf;
        KfFormat::Sequence idle;
        idle.m_kName = "idle";
        idle.m_fEndTime = 1.0f;
        // Copied from idle, so the two sequences differ in name only and a test can tell by name
        // which one was picked.
        KfFormat::Sequence run = idle;
        run.m_kName = "run";
        kf.m_kSequences = {idle, run};
        // A fatal failure here keeps the test body from running on missing files.
        ASSERT_TRUE(KfFormat::WriteFile(Path("a.kf").c_str(), kf));

        KfmFormat::File kfm;
        kfm.m_kModelPath = "a.nif";
        // The third value picks the sequence inside the KF, counted from 0: 1 means "run", not
        // "idle". The KFM test relies on this when it looks up sequence 0 and expects the name
        // "run".
        kfm.m_kSequences = {{0, "a.kf", 1, {}}};
        ASSERT_TRUE(KfmFormat::WriteFile(Path("a.kfm").c_str(), kfm));

        NiStream scene;
        scene.InsertObject(NiNodePtr(anim_fixtures::MakeSkeleton(2)));
        ASSERT_TRUE(scene.Save(Path("a.nif").c_str()));
        NiStream property;
        // A readable file holding no scene object, which separates the wrong-kind error from the
        // load failure.
        property.InsertObject(NiPointer<NiMaterialProperty>(new NiMaterialProperty));
        ASSERT_TRUE(property.Save(Path("property.nif").c_str()));
    }
    void TearDown() override { NiEntityStaticData::ShutdownStandardHandlers(); }

    std::string Path(const char* name) const { return folder_.WindowsPath(name); }
    // Makes a new parameter object on each call, so tests that use the same asset repeatedly keep
    // the pointer.
    NiExternalAssetParamsPtr Params(const char* name) const { return new NiExternalAssetParams(Path(name).c_str()); }

    pettest::TempDataFolder folder_;
};

}  // namespace

TEST_F(EntityHandlers, KeysAndParameterChecks) {
    NiExternalAssetNIFHandler nif(false);
    NiExternalAssetKFHandler kf(false);
    NiExternalAssetKFMHandler kfm(false);
    EXPECT_EQ(nif.GetAssetType(), "NIF");
    EXPECT_EQ(kf.GetAssetType(), "KF");
    EXPECT_EQ(kfm.GetAssetType(), "KFM");
    // The extension decides, whatever its case. It must match whole, so "x.kfm" is no KF, and it
    // must belong to the file name, so "dir.kfm\\x" is no KFM although its folder ends that way.
    struct Case {
        const NiExternalAssetHandler* handler;
        const char* asset;
        bool accepted;
    } cases[] = {
        {&nif, "x.nif", true}, {&nif, "X.NIF", true},       {&nif, "x.kf", false}, {&kf, "x.kf", true},
        {&kf, "x.kfm", false}, {&kfm, "dir.kfm\\x", false}, {&kfm, "x.kfm", true}, {&kfm, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asset);
        NiExternalAssetParamsPtr params = new NiExternalAssetParams(c.asset);
        EXPECT_EQ(c.handler->CanHandleParams(params), c.accepted);
    }
    EXPECT_FALSE(nif.CanHandleParams(nullptr));
    EXPECT_FALSE(nif.Load(nullptr, nullptr, nullptr));
}

TEST_F(EntityHandlers, KfHandlerLoadsListedAssetsOnceAndReportsFailures) {
    NiExternalAssetKFHandler handler(false);
    NiExternalAssetParamsPtr good = Params("a.kf");
    NiExternalAssetParamsPtr missing = Params("none.kf");
    ASSERT_TRUE(handler.Register(good));
    // Registering only lists the asset: the absent file is accepted here and fails later, when it
    // is loaded.
    ASSERT_TRUE(handler.Register(missing));
    ASSERT_TRUE(handler.Register(good));  // listed once
    EXPECT_EQ(handler.GetAssetList().size(), 2u);
    EXPECT_TRUE(handler.GetPristineList().empty());

    NiDefaultErrorHandler errors;
    // Null parameters mean the whole list. One failure makes the result false but does not undo
    // the load of the good asset, and only the failed one is reported.
    EXPECT_FALSE(handler.LoadAll(nullptr, &errors, nullptr));
    EXPECT_TRUE(handler.IsAssetLoaded(good->GetAssetPath()));
    EXPECT_FALSE(handler.IsAssetLoaded(missing->GetAssetPath()));
    ASSERT_EQ(errors.GetReports().size(), 1u);
    EXPECT_EQ(errors.GetReports()[0].m_eType, NiEntityErrorInterface::ERR_ASSET_LOAD_FAILED);
    EXPECT_EQ(errors.GetReports()[0].m_kAssetName, missing->GetAssetPath());
    ASSERT_EQ(handler.GetSequences(good->GetAssetPath()).size(), 2u);
    // An asset may hold several sequences; Retrieve gives the first of them.
    EXPECT_EQ(handler.Retrieve(good), handler.GetSequences(good->GetAssetPath())[0]);

    // Loading a loaded asset again keeps what was loaded; without an error handler nothing is reported.
    NiRefObject* first = handler.Retrieve(good);
    EXPECT_TRUE(handler.Load(good, nullptr, nullptr));
    // The same pointer comes back, so the second Load did not replace the stored object with a
    // newly read one.
    EXPECT_EQ(handler.Retrieve(good), first);
    EXPECT_FALSE(handler.Load(missing, nullptr, nullptr));

    handler.UnloadAll();
    EXPECT_EQ(handler.Retrieve(good), nullptr);
    // Succeeds after UnloadAll, which therefore drops the loaded objects but keeps the list of
    // registered assets.
    EXPECT_TRUE(handler.Unregister(missing));
    EXPECT_TRUE(handler.LoadAll(good, nullptr, nullptr));
    EXPECT_FALSE(handler.LoadAll(Params("a.nif"), nullptr, nullptr));  // fails the parameter check
}

TEST_F(EntityHandlers, NifHandlerStoresSceneObjectsOnly) {
    NiExternalAssetNIFHandler handler(true);
    NiDefaultErrorHandler errors;
    NiExternalAssetParamsPtr model = Params("a.nif");
    NiExternalAssetParamsPtr property = Params("property.nif");
    ASSERT_TRUE(handler.Register(model));
    EXPECT_EQ(handler.GetPristineList().size(), 1u);
    EXPECT_TRUE(handler.Load(model, &errors, nullptr));
    EXPECT_NE(dynamic_cast<NiNode*>(handler.Retrieve(model)), nullptr);
    // Load leaves the handler's stream empty, so objects of one file cannot turn up in the next
    // load.
    EXPECT_EQ(handler.GetStream().GetObjectCount(), 0u);

    // Neither this asset nor the next was registered; Load takes its parameters directly. This
    // file reads well but holds the wrong kind of object, while the next does not exist, hence two
    // different error types in call order.
    EXPECT_FALSE(handler.Load(property, &errors, nullptr));
    EXPECT_FALSE(handler.Load(Params("none.nif"), &errors, nullptr));
    EXPECT_EQ(handler.Retrieve(property), nullptr);
    ASSERT_EQ(errors.GetReports().size(), 2u);
    EXPECT_EQ(errors.GetReports()[0].m_eType, NiEntityErrorInterface::ERR_ASSET_NOT_SCENE_OBJECT);
    EXPECT_EQ(errors.GetReports()[1].m_eType, NiEntityErrorInterface::ERR_ASSET_LOAD_FAILED);
}

TEST_F(EntityHandlers, KfmHandlerMakesManagersThroughItsReplaceableStep) {
    CountingKFMHandler handler;
    NiDefaultErrorHandler errors;
    EXPECT_FALSE(handler.Load(Params("none.kfm"), &errors, nullptr));
    EXPECT_EQ(handler.m_uiMade, 0u);  // an unreadable KFM makes no manager
    ASSERT_EQ(errors.GetReports().size(), 1u);
    EXPECT_EQ(errors.GetReports()[0].m_eType, NiEntityErrorInterface::ERR_ASSET_LOAD_FAILED);

    NiExternalAssetParamsPtr kfm = Params("a.kfm");
    ASSERT_TRUE(handler.Load(kfm, &errors, nullptr));
    EXPECT_EQ(handler.m_uiMade, 1u);
    auto* manager = dynamic_cast<NiActorManager*>(handler.Retrieve(kfm));
    ASSERT_NE(manager, nullptr);
    // The KFM gives only relative names, so a root and a sequence show that the model and the KF
    // were found and loaded too.
    EXPECT_NE(manager->GetNIFRoot(), nullptr);
    ASSERT_NE(manager->GetSequence(0), nullptr);
    EXPECT_EQ(manager->GetSequence(0)->GetName(), "run");
    EXPECT_TRUE(handler.Load(kfm, &errors, nullptr));
    // The count stays at 1: loading a loaded KFM succeeds without making a second manager.
    EXPECT_EQ(handler.m_uiMade, 1u);
}
