// Animated and skinned scenes through the NIF stream: saved, loaded back equal, still animating
// and deforming; truncated files refused.

#include "AnimFixtures.h"

#include "MemoryFileSource.h"

#include "platform/engine/animation/NiControllerManager.h"
#include "platform/engine/animation/NiTransformController.h"
#include "platform/engine/core/NiObjectTestHooks.h"
#include "platform/engine/scene/NiTriShape.h"
#include "platform/engine/skin/NiSkinInstance.h"
#include "platform/engine/stream/NiStream.h"

#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {

constexpr float kHalfPi = 1.57079633f;

// A 2-bone skeleton with a controller manager playing a swing, a transform controller on bone1,
// and a quad skinned to both bones.
NiNode* MakeAnimatedScene() {
    NiNode* root = anim_fixtures::MakeSkeleton(2);
    NiControllerManager* manager = new NiControllerManager;
    root->PrependController(manager);
    NiControllerSequence* swing = anim_fixtures::MakeSwing("swing", 2, 2.0f, kHalfPi, 3.0f);
    swing->SetCycleType(NiTimeController::CLAMP);
    swing->AddTextKey(1.0f, "middle");
    manager->AddSequence(swing);
    manager->ActivateSequence(swing, 0.0f);

    NiAVObject* bone1 = root->GetObjectByName("bone1");
    NiTransformInterpolatorPtr scale = new NiTransformInterpolator;
    scale->SetScaleKeys({{0.0f, 1.0f}, {1.0f, 2.0f}});
    NiTransformController* controller = new NiTransformController(scale);
    controller->SetCycleType(NiTimeController::REVERSE);
    bone1->PrependController(controller);

    NiPoint3* vertex = NiAlloc<NiPoint3>(4);
    const NiPoint3 corners[4] = {{0, -1, 0}, {2, -1, 0}, {2, 1, 0}, {0, 1, 0}};
    std::memcpy(static_cast<void*>(vertex), corners, sizeof(corners));
    unsigned short* list = NiAlloc<unsigned short>(6);
    const unsigned short indices[6] = {0, 1, 2, 0, 2, 3};
    std::memcpy(list, indices, sizeof(indices));
    NiTriShape* quad = new NiTriShape(4, vertex, nullptr, nullptr, nullptr, 0, 2, list);
    quad->SetName("quad");
    NiSkinData::BoneData first;
    first.m_kWeights = {{0, 1.0f}, {3, 1.0f}};
    NiSkinData::BoneData second;
    second.m_kSkinToBone.m_Translate = NiPoint3(-1, 0, 0);
    second.m_kWeights = {{1, 1.0f}, {2, 1.0f}};
    NiSkinInstance* skin = new NiSkinInstance(new NiSkinData({first, second}), root);
    skin->SetBone(0, root->GetObjectByName("bone0"));
    skin->SetBone(1, bone1);
    NiSkinInstance::SetSkinInstance(quad, skin);
    root->AttachChild(quad);
    return root;
}

// Saves both objects as top-level objects, then cuts the file's top-level list (which ends the
// file) to the first or the second.
bool SaveListingOne(const pettest::TempDataFolder& folder, const char* name, NiObject* first, NiObject* second,
                    bool keepSecond) {
    NiStream save;
    save.InsertObject(first);
    save.InsertObject(second);
    if (!save.Save(folder.WindowsPath(name).c_str()))
        return false;
    std::string bytes = folder.ReadFile(name);
    if (bytes.size() < 12)
        return false;
    bytes.erase(bytes.size() - (keepSecond ? 8 : 4), 4);
    const uint32_t one = 1;
    std::memcpy(&bytes[bytes.size() - 8], &one, sizeof(one));
    folder.WriteFile(name, bytes);
    return true;
}

class AnimStream : public testing::Test {
protected:
    void SetUp() override {
        NiNodePtr scene = MakeAnimatedScene();
        NiStream stream;
        stream.InsertObject(scene);
        ASSERT_TRUE(stream.Save(folder_.WindowsPath("scene.nif").c_str()));
        bytes_ = folder_.ReadFile("scene.nif");
        ASSERT_FALSE(bytes_.empty());
        original_ = scene;
    }

    pettest::TempDataFolder folder_;
    std::string bytes_;
    NiNodePtr original_;
};

}  // namespace

TEST_F(AnimStream, AnimatedSkinnedSceneLoadsBackEqualAndStillMoves) {
    NiStream stream;
    ASSERT_TRUE(stream.Load(folder_.WindowsPath("scene.nif").c_str()));
    auto* root = NiDynamicCast(NiNode, stream.GetObjectAt(0));
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(NiStream::AreEqual(root, original_));

    auto* manager = NiDynamicCast(NiControllerManager, root->GetControllers());
    ASSERT_NE(manager, nullptr);
    NiControllerSequence* swing = manager->GetSequenceByName("swing");
    ASSERT_NE(swing, nullptr);
    ASSERT_EQ(swing->GetTextKeys().size(), 1u);
    EXPECT_EQ(swing->GetTextKeys()[0].m_kText, "middle");

    // Bound to the loaded nodes; the manager's sequence and bone1's own controller both play.
    EXPECT_EQ(swing->GetTrackTarget(1), root->GetObjectByName("bone1"));
    manager->ActivateSequence(swing, 0.0f);
    NiTimeController::StartAnimations(root, 0.0f);
    root->Update(1.0f);
    EXPECT_EQ(swing->GetTrackTarget(0), root->GetObjectByName("bone0"));
    EXPECT_NEAR(root->GetObjectByName("bone0")->GetTranslate().z, 3.0f, 1e-4f);
    EXPECT_NEAR(root->GetObjectByName("bone1")->GetScale(), 2.0f, 1e-5f);

    auto* quad = NiDynamicCast(NiGeometry, root->GetObjectByName("quad"));
    ASSERT_NE(quad, nullptr);
    NiSkinInstance* skin = NiSkinInstance::GetSkinInstance(quad);
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->GetRootParent(), root);
    EXPECT_EQ(skin->GetBone(1), root->GetObjectByName("bone1"));
    const NiPoint3* positions = nullptr;
    const NiPoint3* normals = nullptr;
    ASSERT_TRUE(NiSkinInstance::GetDeformedVertices(*quad, positions, normals));
    EXPECT_NE(positions, quad->GetModelData()->GetVertices());
    // The far corner follows bone1 (its world place, carried back into the quad's model space).
    const NiPoint3 expected = quad->GetWorldTransform().Inverse() *
                              (root->GetObjectByName("bone1")->GetWorldTransform() * NiPoint3(1, -1, 0));
    EXPECT_NEAR((positions[1] - expected).Length(), 0.0f, 1e-4f);
}

TEST_F(AnimStream, TruncatedFilesFailCleanly) {
    pettest::MemoryFileSource source;
    for (size_t length = 0; length < bytes_.size(); length += 3) {
        const std::string path = "C:\\cut" + std::to_string(length) + ".nif";
        source.Add(path, bytes_.substr(0, length));
        NiStream stream;
        EXPECT_FALSE(stream.Load(path.c_str())) << length;
        EXPECT_EQ(stream.GetObjectCount(), 0u);
    }
}

TEST_F(AnimStream, SkinWithoutANodeForEveryBoneIsRefused) {
    auto* quad = NiDynamicCast(NiGeometry, original_->GetObjectByName("quad"));
    NiSkinInstance::GetSkinInstance(quad)->SetBoneCount(1);
    NiStream save;
    save.InsertObject(original_);
    ASSERT_TRUE(save.Save(folder_.WindowsPath("short.nif").c_str()));
    NiStream load;
    EXPECT_FALSE(load.Load(folder_.WindowsPath("short.nif").c_str()));
    EXPECT_EQ(load.GetObjectCount(), 0u);
}

// A skin does not hold its bones: a bone or root parent outside the skinned geometry's own scene
// would be freed after the load and leave the skin pointing at it.
TEST_F(AnimStream, SkinReachingOutsideItsSceneIsRefused) {
    struct Case {
        const char* what;
        void (*place)(NiSkinInstance* skin, NiAVObject* loose);
    } cases[] = {
        {"bone", [](NiSkinInstance* skin, NiAVObject* loose) { skin->SetBone(1, loose); }},
        {"root parent", [](NiSkinInstance* skin, NiAVObject* loose) { skin->SetRootParent(loose); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NiNodePtr scene = MakeAnimatedScene();
        NiNodePtr loose = new NiNode;
        loose->SetName("loose");
        c.place(NiSkinInstance::GetSkinInstance(NiDynamicCast(NiGeometry, scene->GetObjectByName("quad"))), loose);
        NiStream save;
        save.InsertObject(scene);
        ASSERT_TRUE(save.Save(folder_.WindowsPath("loose.nif").c_str()));
        NiStream load;
        EXPECT_FALSE(load.Load(folder_.WindowsPath("loose.nif").c_str()));
        EXPECT_EQ(load.GetObjectCount(), 0u);
    }
}

// A sequence plays for one manager. Here a second manager, on a skeleton the file does not list as
// a top-level object, binds the shared sequence last: that skeleton is freed after the load while
// the first manager still plays the sequence into it.
TEST_F(AnimStream, SequenceOfTwoManagersIsRefused) {
    NiNodePtr kept = anim_fixtures::MakeSkeleton(2);
    NiNodePtr dropped = anim_fixtures::MakeSkeleton(2);
    NiControllerSequencePtr swing = anim_fixtures::MakeSwing("swing", 2, 2.0f, kHalfPi, 3.0f);
    for (NiNode* root : {kept.Get(), dropped.Get()}) {
        NiControllerManager* manager = new NiControllerManager;
        root->PrependController(manager);
        manager->AddSequence(swing);
    }
    swing->Activate(0.0f);
    ASSERT_TRUE(SaveListingOne(folder_, "shared.nif", kept, dropped, false));

    NiStream load;
    EXPECT_FALSE(load.Load(folder_.WindowsPath("shared.nif").c_str()));
    EXPECT_EQ(load.GetObjectCount(), 0u);
}

// Saving the skinned geometry alone still writes its skeleton, reached through the skin, but not as
// a top-level object: once loaded, that skeleton would be freed under the geometry's skin.
TEST_F(AnimStream, FileListingASubtreeButNotItsTreeIsRefused) {
    NiStream save;
    save.InsertObject(original_->GetObjectByName("quad"));
    ASSERT_TRUE(save.Save(folder_.WindowsPath("quad.nif").c_str()));
    NiStream load;
    EXPECT_FALSE(load.Load(folder_.WindowsPath("quad.nif").c_str()));
    EXPECT_EQ(load.GetObjectCount(), 0u);

    // Listed together with its tree, the same geometry loads.
    save.InsertObject(original_);
    ASSERT_TRUE(save.Save(folder_.WindowsPath("both.nif").c_str()));
    EXPECT_TRUE(load.Load(folder_.WindowsPath("both.nif").c_str()));
    EXPECT_EQ(load.GetObjectCount(), 2u);
}

// A file may list a skin, a manager or a sequence without the model it points into, which then
// belongs to no top-level object. The stream keeps that model while it holds the object, and no
// longer.
TEST_F(AnimStream, TopLevelObjectsPointingIntoAnUnlistedModelKeepIt) {
    struct Case {
        const char* what;
        NiObject* (*pick)(NiNode* scene);
        NiAVObject* (*reach)(NiObject* object);  // bone1, through the object
    } cases[] = {
        {"skin",
         [](NiNode* scene) -> NiObject* {
             return NiSkinInstance::GetSkinInstance(NiDynamicCast(NiGeometry, scene->GetObjectByName("quad")));
         },
         [](NiObject* object) { return NiDynamicCast(NiSkinInstance, object)->GetBone(1); }},
        {"manager", [](NiNode* scene) -> NiObject* { return scene->GetControllers(); },
         [](NiObject* object) {
             return NiDynamicCast(NiControllerManager, object)->GetSequenceAt(0)->GetTrackTarget(1);
         }},
        {"sequence",
         [](NiNode* scene) -> NiObject* {
             return NiDynamicCast(NiControllerManager, scene->GetControllers())->GetSequenceAt(0);
         },
         [](NiObject* object) { return NiDynamicCast(NiControllerSequence, object)->GetTrackTarget(1); }},
    };
    const unsigned int nodesBefore = NiObjectTestGetLiveCount(&NiNode::ms_RTTI);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NiObject* picked = c.pick(original_);
        ASSERT_NE(picked, nullptr);
        ASSERT_TRUE(SaveListingOne(folder_, "listed.nif", original_, picked, true));
        {
            NiStream load;
            ASSERT_TRUE(load.Load(folder_.WindowsPath("listed.nif").c_str()));
            ASSERT_EQ(load.GetObjectCount(), 1u);
            NiObject* object = load.GetObjectAt(0);
            ASSERT_EQ(object->GetRTTI(), picked->GetRTTI());
            // The loaded model's three nodes live on.
            EXPECT_EQ(NiObjectTestGetLiveCount(&NiNode::ms_RTTI), nodesBefore + 3);
            NiAVObject* bone = c.reach(object);
            ASSERT_NE(bone, nullptr);
            EXPECT_EQ(bone->GetName(), "bone1");
        }
        EXPECT_EQ(NiObjectTestGetLiveCount(&NiNode::ms_RTTI), nodesBefore);
    }
}

// Key times and a sequence's timing as the KF reader takes them: a saved interpolator and sequence
// with one value of the bytes replaced, each value written once in the file.
TEST_F(AnimStream, KeysAndTimingAreRefusedAsTheKfReaderRefusesThem) {
    NiTransformInterpolatorPtr interpolator = new NiTransformInterpolator;
    interpolator->SetPosKeys({{0.3125f, NiPoint3(1, 2, 3)}, {0.5625f, NiPoint3(4, 5, 6)}});
    interpolator->SetRotKeys({{0.6875f, NiQuaternion::IDENTITY}, {0.8125f, NiQuaternion::IDENTITY}});
    interpolator->SetScaleKeys({{1.1875f, 2.0f}, {1.3125f, 3.0f}});
    NiControllerSequencePtr sequence = new NiControllerSequence("walk");
    sequence->SetFrequency(1.4375f);
    sequence->SetKeyTimes(0.0625f, 2.0625f);
    sequence->AddTextKey(1.5625f, "start");
    sequence->AddTextKey(1.6875f, "end");
    sequence->AddTrack("bone0", interpolator);
    NiStream save;
    save.InsertObject(sequence);
    ASSERT_TRUE(save.Save(folder_.WindowsPath("keys.nif").c_str()));
    const std::string bytes = folder_.ReadFile("keys.nif");

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        float written, replaced;
        bool loads;
    } cases[] = {
        {"as written", 0.3125f, 0.3125f, true},
        {"two positions at one time", 0.5625f, 0.3125f, true},
        {"a position before the one before it", 0.5625f, 0.25f, false},
        {"a position time that is not a number", 0.3125f, nan, false},
        {"a rotation before the one before it", 0.8125f, 0.5f, false},
        {"a scale time that is not a number", 1.3125f, nan, false},
        {"a text key before the one before it", 1.6875f, 1.5f, false},
        {"a text key time that is not a number", 1.5625f, nan, false},
        {"a frequency of zero", 1.4375f, 0.0f, false},
        {"a frequency that is not a number", 1.4375f, nan, false},
        {"a begin after the end", 0.0625f, 3.0f, false},
        {"an infinite end", 2.0625f, inf, false},
    };
    pettest::MemoryFileSource source;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string damaged = bytes;
        const std::string written(reinterpret_cast<const char*>(&c.written), sizeof(float));
        const size_t at = damaged.find(written);
        ASSERT_NE(at, std::string::npos);
        ASSERT_EQ(damaged.find(written, at + 1), std::string::npos);
        std::memcpy(&damaged[at], &c.replaced, sizeof(float));
        const std::string path = std::string("C:\\keys ") + c.what + ".nif";
        source.Add(path, damaged);
        NiStream load;
        EXPECT_EQ(load.Load(path.c_str()), c.loads);
        EXPECT_EQ(load.GetObjectCount(), c.loads ? 1u : 0u);
    }
}
