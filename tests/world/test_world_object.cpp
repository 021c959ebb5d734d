// The world object without an application: a new world's scene and values, what a reset replaces and
// what it keeps, the fog and the clouds, the main light, and the device-reset hand-on.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "files/IOThreadManager.h"
#include "platform/engine/core/NiInit.h"
#include "platform/engine/scene/NiFogProperty.h"
#include "tests/support/PointNear.h"
#include "tests/world/WorldFixtures.h"

namespace {

using worldtest::RecordingActor;

// Builds a fresh World for each test between engine start and shutdown, then checks its scene tree
// and stored values through its getters. Tests that need actors put recording ones straight into a
// layer; these report back through a shared log and a shared destruction count, which the reset
// and device-reset tests read. No application is set up, so fonts and the cloud image are absent
// and the expected values reflect that. After a reset the scene nodes are new ones, so tests fetch
// them from the world again.
class WorldObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        NiInit();
        world_ = new World("Level One");
    }
    // The order matters: the world lets go of its scene objects while the engine is still running,
    // the I/O threads stop next, and NiShutdown comes last to match NiInit coming first.
    void TearDown() override {
        world_ = nullptr;
        IOThreadManager::GetInstance()->Shutdown();
        NiShutdown();
    }

    // The layer holds the actor once it is filed, and ResetScene destroys it, so the returned
    // pointer must not be used after a reset.
    RecordingActor* File(Layer layer, const char* name) {
        RecordingActor* actor = new RecordingActor(&log_, &destroyed_);
        WorldTestAccess::File(*world_, layer, actor, name);
        return actor;
    }

    // Effects of the node that are projected textures.
    static std::vector<NiTextureEffect*> TextureEffects(const NiNode* node) {
        std::vector<NiTextureEffect*> found;
        for (const auto& effect : node->GetEffectList()) {
            // The type check is what makes the downcast valid, since lights can sit in the same
            // effect list.
            if (effect->GetEffectType() == NiDynamicEffect::TEXTURE_EFFECT)
                found.push_back(static_cast<NiTextureEffect*>(effect.Get()));
        }
        return found;
    }
    static int FogProperties(const NiNode* node) {
        int count = 0;
        for (const auto& property : node->GetPropertyList())
            count += property->Type() == NiProperty::FOG ? 1 : 0;
        return count;
    }

    // Members are destroyed in reverse order, so the log and the counter would go before the
    // world. Actors hold pointers to both, which is why TearDown clears this pointer first.
    WorldPtr world_;
    std::vector<std::string> log_;
    int destroyed_ = 0;
};

TEST_F(WorldObjectTest, ANewWorldHasAnEmptySceneAndZeroValues) {
    EXPECT_STREQ(world_->GetName(), "Level One");
    EXPECT_EQ(world_->GetTime(), 0.0f);
    EXPECT_EQ(world_->GetFrameCount(), 0u);
    EXPECT_EQ(world_->GetUserInt0(), 0);
    EXPECT_EQ(world_->GetUserInt1(), 0);
    EXPECT_EQ(world_->GetUserInt2(), 0);
    EXPECT_EQ(world_->GetUserFlag(), 0);
    EXPECT_EQ(world_->GetModelCount(), 0u);
    EXPECT_EQ(world_->FindActor("anything"), nullptr);
    EXPECT_TRUE(world_->GetScreenTexts().empty());
    EXPECT_EQ(world_->GetCurrentCamera(), nullptr);
    EXPECT_NE(world_->GetPathModel(), nullptr);

    // The tree: the world node and the actor node under the root, the sub-group under the actor
    // node; the toggle and overlay nodes hang nowhere.
    NiNode* root = world_->GetSceneRoot();
    ASSERT_EQ(root->GetArrayCount(), 2);
    EXPECT_EQ(root->GetAt(0), world_->GetWorldNode());
    EXPECT_EQ(root->GetAt(1), world_->GetActorNode());
    ASSERT_EQ(world_->GetActorNode()->GetArrayCount(), 1);
    EXPECT_EQ(world_->GetActorNode()->GetAt(0), world_->GetSubGroupNode());
    EXPECT_EQ(world_->GetWorldNode()->GetArrayCount(), 0);
    EXPECT_EQ(world_->GetToggleNode()->GetParent(), nullptr);
    EXPECT_EQ(world_->GetOverlayNode()->GetParent(), nullptr);
    EXPECT_FALSE(world_->GetWorldNode()->GetName().Exists());

    auto* fog = static_cast<NiFogProperty*>(world_->GetWorldNode()->GetProperty(NiProperty::FOG));
    ASSERT_NE(fog, nullptr);
    EXPECT_TRUE(fog->GetFog());
    EXPECT_EQ(fog->GetDepth(), 0.7f);
    EXPECT_EQ(fog->GetFogColor(), NiColor(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(fog->GetFogFunction(), NiFogProperty::FOG_RANGE_SQ);
    ASSERT_NE(world_->GetCloudEffect(), nullptr);
    EXPECT_FALSE(world_->GetCloudEffect()->GetSwitchState());

    // Twenty log lines; without the application's font they hold no strings.
    ASSERT_EQ(world_->GetLogLines().size(), 20u);
    for (const NiString2DPtr& line : world_->GetLogLines())
        EXPECT_EQ(line, nullptr);
    // Nothing is checked after these two calls: they only have to cope with a list whose twenty
    // entries are all null.
    world_->AddLogLine("kept nowhere");
    world_->ClearLogLines();
}

TEST_F(WorldObjectTest, CloudsProjectAlongTheirFixedDirectionOverTheWorldAndActorNodes) {
    NiTextureEffect* cloud = world_->GetCloudEffect();
    const NiMatrix3& projection = cloud->m_kModelProjMat;
    // This is (2, -1, -4) scaled to unit length: the square root of 21 is about 4.5826, and 2 /
    // 4.5826 gives 0.43644.
    const NiPoint3 d(0.4364358f, -0.2182179f, -0.8728715f);
    // The first two rows halve x and y and shift them by height along the direction. Row by row,
    // the point (2, 4, 1) gives 1 + 0.4364 = 1.4364 and 2 - 0.2182 = 1.7818.
    EXPECT_TRUE(pettest::PointNear(projection.GetRow(0), NiPoint3(0.5f, 0.0f, d.x)));
    EXPECT_TRUE(pettest::PointNear(projection.GetRow(1), NiPoint3(0.0f, 0.5f, d.y)));
    EXPECT_EQ(projection.GetRow(2), NiPoint3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(cloud->m_kModelProjTrans, NiPoint3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(cloud->GetScale(), 0.01f);
    EXPECT_EQ(cloud->m_eFilter, NiTexturingProperty::FILTER_BILERP);
    EXPECT_EQ(cloud->m_eClamp, NiTexturingProperty::WRAP_S_WRAP_T);
    EXPECT_EQ(cloud->m_eTextureMode, NiTextureEffect::PROJECTED_SHADOW);
    EXPECT_EQ(cloud->m_eCoordMode, NiTextureEffect::WORLD_PARALLEL);
    // "Data/clouds.tga" is not in the current directory here: the clouds have no image.
    EXPECT_EQ(cloud->GetEffectTexture(), nullptr);
    const std::vector<NiNode*> affected = cloud->GetAffectedNodeList();
    ASSERT_EQ(affected.size(), 2u);
    EXPECT_EQ(affected[0], world_->GetWorldNode());
    EXPECT_EQ(affected[1], world_->GetActorNode());
}

TEST_F(WorldObjectTest, ResetReplacesTheSceneAndTheLayersAndKeepsTheRest) {
    File(Layer::Main, "pet");
    File(Layer::Toggle, "npc");
    File(Layer::Overlay, "arrow");
    world_->SetUserInt1(7);
    world_->SetUserFlag(1);
    world_->ShowMessage("hello");
    world_->Update(0.5f);
    // Switched on here so that finding it off later shows the reset's effect, not the starting
    // state.
    world_->GetCloudEffect()->SetSwitchState(true);
    NiNode* oldRoot = world_->GetSceneRoot();
    // Holding a reference keeps the old path model alive, so a new one cannot turn up at the same
    // address and compare equal.
    const PathModelPtr oldPathModel = world_->GetPathModel();
    const std::list<NiString2DPtr> lines = world_->GetLogLines();
    log_.clear();

    world_->ResetScene();
    // The second reset runs on layers that are already empty. It must not destroy anything twice,
    // and a fog property or cloud effect added without replacing the earlier one would show up as
    // a count of two.
    world_->ResetScene();

    EXPECT_EQ(destroyed_, 3);
    for (Layer layer : {Layer::Main, Layer::Toggle, Layer::Overlay})
        EXPECT_EQ(WorldTestAccess::Count(*world_, layer), 0u);
    EXPECT_NE(world_->GetSceneRoot(), oldRoot);
    EXPECT_NE(world_->GetPathModel(), oldPathModel);
    // The one child left is the sub-group node.
    EXPECT_EQ(world_->GetActorNode()->GetArrayCount(), 1);
    EXPECT_EQ(world_->GetToggleNode()->GetArrayCount(), 0);
    EXPECT_EQ(world_->GetOverlayNode()->GetArrayCount(), 0);

    // Exactly one fog property and one cloud effect, switched off, on each of the two nodes.
    EXPECT_EQ(FogProperties(world_->GetWorldNode()), 1);
    const std::vector<NiTextureEffect*> onWorld = TextureEffects(world_->GetWorldNode());
    const std::vector<NiTextureEffect*> onActors = TextureEffects(world_->GetActorNode());
    ASSERT_EQ(onWorld.size(), 1u);
    ASSERT_EQ(onActors.size(), 1u);
    EXPECT_EQ(onWorld[0], world_->GetCloudEffect());
    EXPECT_EQ(onActors[0], world_->GetCloudEffect());
    EXPECT_FALSE(world_->GetCloudEffect()->GetSwitchState());
    // The main light lights the new world node only.
    ASSERT_EQ(world_->GetMainLight()->GetAffectedNodeList().size(), 1u);
    EXPECT_EQ(world_->GetMainLight()->GetAffectedNodeList()[0], world_->GetWorldNode());

    EXPECT_EQ(world_->GetUserInt1(), 7);
    EXPECT_EQ(world_->GetUserFlag(), 1);
    EXPECT_EQ(world_->GetMessage(), "hello");
    // This fits a timer that starts at 5 and lost 0.5 in the single update; the resets neither
    // restart nor clear it.
    EXPECT_EQ(world_->GetMessageTimer(), 4.5f);
    EXPECT_EQ(world_->GetTime(), 0.5f);
    EXPECT_EQ(world_->GetFrameCount(), 1u);
    EXPECT_EQ(world_->GetScreenTexts().size(), 1u);
    EXPECT_EQ(world_->GetLogLines(), lines);
}

TEST_F(WorldObjectTest, FogSwitchesOffAndOnAndIsOnAgainAfterAReset) {
    NiNode* worldNode = world_->GetWorldNode();
    // Looks the property up through the current world node on each call, because a reset replaces
    // that node and its properties.
    auto fog = [&] { return static_cast<NiFogProperty*>(world_->GetWorldNode()->GetProperty(NiProperty::FOG)); };
    NiFogProperty* property = fog();
    world_->SetFogEnabled(false);
    // Switching fog off changes a flag on the property and leaves the same object attached to the
    // node.
    EXPECT_EQ(fog(), property);
    EXPECT_FALSE(property->GetFog());
    world_->SetFogEnabled(true);
    EXPECT_EQ(fog(), property);
    EXPECT_TRUE(property->GetFog());
    world_->SetFogEnabled(false);
    world_->ResetScene();
    EXPECT_NE(world_->GetWorldNode(), worldNode);
    EXPECT_TRUE(fog()->GetFog());
}

TEST_F(WorldObjectTest, TheMainLightTurnsToEachRequestedDirection) {
    float out[3] = {};
    EXPECT_EQ(world_->GetLightDirection(out), out);
    EXPECT_TRUE(pettest::PointNear(NiPoint3(out[0], out[1], out[2]), NiPoint3(1.0f, 0.0f, 0.0f)));

    // Each turn starts from the light as the one before left it. The turn's angle comes from an
    // arcsine in single precision, which is coarse near a right angle.
    const NiPoint3 requests[] = {{0.0f, 0.0f, -1.0f}, {1.0f, 1.0f, 0.0f}, {0.0f, -3.0f, 4.0f}, {-1.0f, 0.0f, 0.0f}};
    for (const NiPoint3& request : requests) {
        world_->SetLightDirection(request.x, request.y, request.z);
        world_->GetLightDirection(out);
        EXPECT_TRUE(pettest::PointNear(NiPoint3(out[0], out[1], out[2]), request.UnitVector(), 1e-3f))
            << request.x << " " << request.y << " " << request.z;
    }

    world_->SetAmbientColor(0.1f, 0.2f, 0.3f);
    world_->SetDiffuseColor(0.4f, 0.5f, 0.6f);
    EXPECT_EQ(world_->GetAmbientColor(out), out);
    EXPECT_EQ(NiColor(out[0], out[1], out[2]), NiColor(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(world_->GetDiffuseColor(out), out);
    EXPECT_EQ(NiColor(out[0], out[1], out[2]), NiColor(0.4f, 0.5f, 0.6f));
    // Both getters return the pointer they are given, so null comes back as null and nothing is
    // written.
    EXPECT_EQ(world_->GetAmbientColor(nullptr), nullptr);
    EXPECT_EQ(world_->GetLightDirection(nullptr), nullptr);
}

TEST_F(WorldObjectTest, UserValuesAreStoredForTheClient) {
    world_->SetUserInt0(-1);
    world_->SetUserInt1(2147483647);
    world_->SetUserInt2(3);
    // 255 must come back whole, neither reduced to 1 as a truth value nor turned into -1 by a
    // signed byte.
    world_->SetUserFlag(255);
    EXPECT_EQ(world_->GetUserInt0(), -1);
    EXPECT_EQ(world_->GetUserInt1(), 2147483647);
    EXPECT_EQ(world_->GetUserInt2(), 3);
    EXPECT_EQ(world_->GetUserFlag(), 255);
}

// The main actors are filed as b, then a, yet a is logged first, so filing order does not count.
// The overlay actor leaves no entry.
TEST_F(WorldObjectTest, DeviceResetReachesTheMainThenTheToggleLayerInNameOrder) {
    File(Layer::Main, "b");
    File(Layer::Overlay, "arrow");
    File(Layer::Toggle, "c");
    File(Layer::Main, "a");
    world_->OnDeviceReset();
    EXPECT_EQ(log_, (std::vector<std::string>{"reset a", "reset b", "reset c"}));
}

}  // namespace
