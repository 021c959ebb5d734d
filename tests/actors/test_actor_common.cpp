// What every actor shares, in a world without an application: its fields after construction, the
// two views of one actor, placement and rotation, highlight, blending and wireframe, hiding, child
// visibility, ground projection and picks, debug polylines, the actor XML element, and null input.

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <cmath>
#include <string>
#include <vector>

#include "actors/ActorWorld.h"
#include "app/core/AppFacts.h"
#include "files/ModelMgr.h"
#include "nav/PathModel.h"
#include "platform/engine/scene/NiAlphaProperty.h"
#include "platform/engine/scene/NiCullingProcess.h"
#include "platform/engine/scene/NiLines.h"
#include "platform/engine/scene/NiMaterialProperty.h"
#include "platform/engine/scene/NiVertexColorProperty.h"
#include "platform/engine/scene/NiVisibleArray.h"
#include "platform/engine/scene/NiWireframeProperty.h"
#include "tests/actors/ActorFixtures.h"
#include "tests/nav/TerrainScene.h"
#include "tests/support/PointNear.h"
#include "tests/support/VirtualSlot.h"

namespace {

using actortest::ActorTest;
using pettest::PointNear;

constexpr float kPi = 3.14159265f;

// Uses the local rotation, which changes as soon as a rotate call returns. The world rotation
// stays as it was until the node is updated, so it would show old values here.
NiPoint3 Turned(const PetActorInternal& actor, const NiPoint3& v) { return actor.GetRotate() * v; }

// Adds ground on request to the shared actor fixture. A test that does not call FlatGround runs
// without terrain, which the ground projection test relies on for its first check.
class ActorCommon : public ActorTest {
protected:
    // A flat terrain square of side 2 x half at height z, as the world's navigation.
    void FlatGround(float z, float half = 1000.0f) {
        // Both triangles share the diagonal from (-half, -half) to (half, half) and run
        // counterclockwise seen from above, so they face the same way and leave no gap. With the
        // default half the square spans -1000 to 1000 in x and y.
        const std::vector<navtest::Triangle> triangles = {
            {{-half, -half, z}, {half, -half, z}, {half, half, z}},
            {{-half, -half, z}, {half, half, z}, {-half, half, z}},
        };
        world_->GetPathModel()->SetTerrain(navtest::MakeTerrain({navtest::MakeShape(triangles)}));
    }
};

// The operations the actor kinds override, one after another in their order; the command's table
// after the engine object's destructor and self-deletion.
TEST(ActorTables, NodeSideOperationsAndCommandOperationsKeepTheirOrder) {
    using pettest::SlotOf;
    // The slots below are measured from this one, so the test does not depend on how many virtual
    // functions the engine's base classes put in front. Inserting or reordering one among the
    // listed operations does fail it.
    const std::ptrdiff_t first = SlotOf(&PetActorInternal::QueryBool);
    const std::ptrdiff_t order[] = {
        SlotOf(&PetActorInternal::QueryBool),
        SlotOf(&PetActorInternal::OnResourceLoaded),
        SlotOf(&PetActorInternal::OnPositionChanged),
        SlotOf(&PetActorInternal::Notify),
        SlotOf(&PetActorInternal::LoadFromXml),
        SlotOf(&PetActorInternal::AttachTrailEffect),
        SlotOf(&PetActorInternal::TickByWorld),
        SlotOf(&PetActorInternal::OnDeviceReset),
        SlotOf(&PetActorInternal::ProcessCommands),
        SlotOf(&PetActorInternal::AddSkinItemImpl),
        SlotOf(&PetActorInternal::AddAdornmentImpl),
        SlotOf(&PetActorInternal::RemoveAdornmentFromImpl),
        SlotOf(&PetActorInternal::RemoveAdornmentImpl),
        SlotOf(&PetActorInternal::ApplyTexture),
        SlotOf(&PetActorInternal::PlayDefaultAnimationImpl),
        SlotOf(&PetActorInternal::PlayAnimationByIDImpl),
        SlotOf(&PetActorInternal::RunReadyCommands),
    };
    // QueryBool is compared with itself at i = 0, OnResourceLoaded must be at first + 1, and so on
    // to RunReadyCommands at first + 16. The message counts from 1.
    for (size_t i = 0; i < std::size(order); ++i)
        EXPECT_EQ(order[i], first + static_cast<std::ptrdiff_t>(i)) << "operation " << i + 1;
    EXPECT_GT(first, SlotOf(&NiNode::OnVisible)) << "after the engine's own";

    // Unlike the actor's slots, these are absolute numbers. A virtual function added to a base
    // class ahead of them fails the test even if the commands' own order is kept.
    EXPECT_EQ(SlotOf(&ActorCommand::DeleteThis), 2);
    EXPECT_EQ(SlotOf(&ActorCommand::Execute), 3);
    EXPECT_EQ(SlotOf(&ActorCommand::Detach), 4);
    EXPECT_EQ(SlotOf(&ActorCommand::DetachFromSource), 5);
    EXPECT_EQ(SlotOf(&ActorCommand::DetachFromTarget), 6);
    EXPECT_EQ(SlotOf(&ActorCommand::Attach), 7);
}

TEST_F(ActorCommon, ANewActorHoldsItsInitialValues) {
    const NifActorPtr still = Make<NifActor>();
    const KfmActorPtr pet = Make<KfmActor>();
    for (PetActorInternal* actor : {static_cast<PetActorInternal*>(still), static_cast<PetActorInternal*>(pet)}) {
        // Starts at 9 so that an output left unwritten would show. GetPosition fills the caller's
        // point and returns its address, and the comparison reads through that returned pointer.
        NiPoint3 position(9.0f, 9.0f, 9.0f);
        EXPECT_EQ(*actor->GetPosition(&position), NiPoint3::ZERO);
        EXPECT_EQ(actor->GetTagType(), -1);
        EXPECT_EQ(actor->GetTagId(), -1);
        EXPECT_EQ(actor->GetTagParam(), -1);
        EXPECT_EQ(actor->GetTypeId(), -1);
        EXPECT_EQ(actor->GetAnimTime(), 0.0f);
        EXPECT_EQ(actor->GetMoveSpeed(), 0.0f);
        EXPECT_EQ(actor->GetScale(), 1.0f);
        EXPECT_FALSE(actor->IsReady());
        EXPECT_FALSE(actor->IsHidden());
        EXPECT_FALSE(actor->IsWalking());
        EXPECT_FALSE(actor->HasTorsoAnchor());
        EXPECT_EQ(actor->GetActorLight(), nullptr);
        EXPECT_FALSE(actor->GetSkipNextUpdate());
        EXPECT_TRUE(actor->GetQueue().empty() && actor->GetDependents().empty());
        // An actor that has not been sent anywhere has no path to describe, so the call reports
        // false even with a valid output.
        WalkPathInfo info{};
        EXPECT_FALSE(actor->GetWalkPathInfo(&info));
    }
    // The 7s prove that the anchor is written: without a torso anchor the call still stores 0, 0
    // instead of leaving the outputs alone. HasTorsoAnchor is what tells the two situations apart.
    float x = 7.0f, y = 7.0f;
    pet->GetTorsoAnchor(&x, &y);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
    // The two kinds answer differently before any rotation: a static actor gives the zero vector,
    // which is no direction at all, and an animated one gives forward, (0, -1, 0). Code that
    // normalises a facing must allow for the first.
    NiPoint3 facing;
    EXPECT_EQ(*still->GetFacing(&facing), NiPoint3::ZERO);
    EXPECT_TRUE(PointNear(*pet->GetFacing(&facing), {0, -1, 0}));
}

TEST_F(ActorCommon, TheHandleAndTheNodeAreTwoViewsOfOneActor) {
    const NifActorPtr a = Make<NifActor>("a");
    const NifActorPtr b = Make<NifActor>("b");
    PetActor* handle = PetActorInternal::ToHandle(a);
    // Compared as untyped addresses, because a typed comparison would convert one pointer to the
    // other's class first and find them equal. The addresses differ, so going from one view to the
    // other takes ToHandle and FromHandle, not a reinterpreting cast.
    EXPECT_NE(static_cast<void*>(handle), static_cast<void*>(a.Get())) << "the interface is the second part";
    EXPECT_EQ(PetActorInternal::FromHandle(handle), a);
    // Null must stay null both ways. Shifting it by the distance between the two parts would give
    // a pointer that passes a null check and refers to nothing.
    EXPECT_EQ(PetActorInternal::FromHandle(nullptr), nullptr);
    EXPECT_EQ(PetActorInternal::ToHandle(nullptr), nullptr);

    // b still stands at the origin, so the distance is the square root of 9 + 16, which is 5. A
    // null handle also gives 0, the same answer as an actor standing on the same spot.
    a->SetPositionXYZ(3.0f, 4.0f, 0.0f);
    EXPECT_FLOAT_EQ(b->DistanceTo(handle), 5.0f);
    EXPECT_FLOAT_EQ(b->DistanceTo(nullptr), 0.0f);
}

TEST_F(ActorCommon, PlacementRotationAndScale) {
    const NifActorPtr actor = Make<NifActor>();
    PetActor& client = *PetActorInternal::ToHandle(actor);

    // The sign is dropped: -2 is stored as 2, so a negative scale cannot mirror the model.
    client.SetScale(-2.0f);
    EXPECT_EQ(client.GetScale(), 2.0f);

    // A tilt first: the yaw replaces the whole rotation, and faces forward (0, -1, 0) along +x.
    const float tilt[3] = {0.3f, 0.2f, 0.0f};
    client.RotateEuler(tilt);
    client.SetYawDegrees(90.0f);
    EXPECT_TRUE(PointNear(Turned(*actor, {0, -1, 0}), {1, 0, 0}, 1e-5f));
    // The up axis shows that the tilt is gone. Had the 0.3 and 0.2 radians survived under the yaw,
    // this vector would lean away from z.
    EXPECT_TRUE(PointNear(Turned(*actor, {0, 0, 1}), {0, 0, 1}, 1e-5f));

    // The increment comes before the rotation it finds: x, then y, then z of it, then the yaw.
    const float aboutXThenY[3] = {kPi / 2, kPi / 2, 0.0f};
    client.RotateEuler(aboutXThenY);
    // (0, -1, 0) -yaw-> (1, 0, 0) -about y-> (0, 0, -1) -about x-> (0, 1, 0).
    EXPECT_TRUE(PointNear(Turned(*actor, {0, -1, 0}), {0, 1, 0}, 1e-5f));

    // Quaternions go in and out as x, y, z, w, made unit.
    const float unnormalised[4] = {0.0f, 0.0f, 2.0f, 2.0f};
    // The length is the square root of 8, about 2.828, and 2 / 2.828 gives 0.7071 for z and w.
    // That is a quarter turn about z, the same rotation as the yaw of 90 degrees above.
    client.SetRotation(unnormalised);
    float q[4];
    client.GetRotation(q);
    EXPECT_NEAR(q[0], 0.0f, 1e-6f);
    EXPECT_NEAR(q[1], 0.0f, 1e-6f);
    EXPECT_NEAR(q[2], 0.70710678f, 1e-6f);
    EXPECT_NEAR(q[3], 0.70710678f, 1e-6f);

    // None of the rotations updated the node; a position does.
    EXPECT_EQ(actor->GetWorldRotate(), NiMatrix3::IDENTITY);
    const NiPoint3 at(10.0f, 20.0f, 30.0f);
    // Setting the position updates the node, and that update carries the pending rotation into the
    // world transform too. Until then, code that reads world values after a rotate call sees the
    // previous placement.
    client.SetPosition(&at);
    EXPECT_EQ(actor->GetWorldTranslate(), at);
    EXPECT_TRUE(PointNear(actor->GetWorldRotate() * NiPoint3(0, -1, 0), {1, 0, 0}, 1e-5f));
    NiPoint3 position;
    EXPECT_EQ(*client.GetPosition(&position), at);
}

TEST_F(ActorCommon, TheAnimatedCullPassSparesTheNextPositionItsUpdate) {
    WritePet();
    const KfmActorPtr pet = Make<KfmActor>();
    pet->SetModel(At("pet\\pet.kfm").c_str());
    ASSERT_TRUE(pet->IsReady());
    NiVisibleArray visible;
    NiCullingProcess culler(&visible);
    // Called directly in place of a whole frame. For an animated actor with a model, the cull pass
    // leaves a flag behind that the next position change consumes.
    pet->OnVisible(culler);
    EXPECT_TRUE(pet->GetSkipNextUpdate());

    // The flag works once. Moving to 100 clears it and leaves the world position at 0; moving to
    // 200 finds it clear and updates at once. Between the two calls the world position lags behind
    // the one that was set.
    pet->SetPositionXYZ(100.0f, 0.0f, 0.0f);
    EXPECT_EQ(pet->GetWorldTranslate(), NiPoint3::ZERO) << "left for the pass that just ran";
    EXPECT_FALSE(pet->GetSkipNextUpdate());
    pet->SetPositionXYZ(200.0f, 0.0f, 0.0f);
    EXPECT_EQ(pet->GetWorldTranslate(), NiPoint3(200.0f, 0.0f, 0.0f));
}

TEST_F(ActorCommon, HighlightSwitchesTheActorsOwnLightOnceEachWay) {
    WritePet();
    // A static actor has no light: nothing changes, the flag stays clear.
    const NifActorPtr still = Make<NifActor>();
    still->SetHighlight(true);
    EXPECT_FALSE(still->GetHighlightFlag());

    const KfmActorPtr pet = Make<KfmActor>();
    pet->SetModel(At("pet\\pet.kfm").c_str());
    // The light arrives with the model: the same kind of actor has none right after construction.
    // Highlighting therefore has something to act on once SetModel has succeeded.
    NiDirectionalLight* light = pet->GetActorLight();
    ASSERT_NE(light, nullptr);
    // The revision number shows whether the light was written to. The first highlight is checked
    // with greater-than, because changing ambient and diffuse may raise it more than once, while
    // the repeated request must leave it exactly equal.
    const unsigned int revision = light->GetRevisionID();
    pet->SetHighlight(true);
    EXPECT_TRUE(pet->GetHighlightFlag());
    EXPECT_EQ(light->GetAmbientColor(), NiColor(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(light->GetDiffuseColor(), NiColor(1.0f, 1.0f, 1.0f));
    const unsigned int lit = light->GetRevisionID();
    EXPECT_GT(lit, revision);
    pet->SetHighlight(true);
    EXPECT_EQ(light->GetRevisionID(), lit) << "a request that matches the flag changes nothing";
    pet->SetHighlight(false);
    EXPECT_FALSE(pet->GetHighlightFlag());
    EXPECT_EQ(light->GetAmbientColor(), NiColor(0.87f, 0.87f, 0.87f));
    EXPECT_EQ(light->GetDiffuseColor(), NiColor(0.5f, 0.5f, 0.5f));
}

TEST_F(ActorCommon, BlendingWireframeAndHiding) {
    WriteStatic("box.nif");
    const NifActorPtr actor = Make<NifActor>();
    actor->SetModel(At("box.nif").c_str());
    // An alpha property is in place beforehand, and blending is then enabled twice. The list is
    // counted by hand because GetProperty returns a single match and would not reveal duplicates.
    actor->AttachProperty(new NiAlphaProperty);
    actor->EnableAlphaBlend(0);
    actor->EnableAlphaBlend(12345);
    int alphas = 0;
    for (const NiPropertyPtr& property : actor->GetPropertyList())
        alphas += property->Type() == NiProperty::ALPHA;
    EXPECT_EQ(alphas, 1);
    const auto* alpha = static_cast<NiAlphaProperty*>(actor->GetProperty(NiProperty::ALPHA));
    ASSERT_NE(alpha, nullptr);
    // The whole flag word is compared first, so a stray bit fails too, and then its parts by name.
    // The 12345 passed last leaves no trace in it: the argument does not select the blend modes
    // here.
    EXPECT_EQ(alpha->GetFlags(), 0x8D);
    EXPECT_TRUE(alpha->GetAlphaBlending());
    EXPECT_EQ(alpha->GetSrcBlendMode(), NiAlphaProperty::ALPHA_SRCALPHA);
    EXPECT_EQ(alpha->GetDestBlendMode(), NiAlphaProperty::ALPHA_DESTCOLOR);
    EXPECT_FALSE(alpha->GetAlphaTesting());
    // The geometry below got it.
    const auto* mesh = NiDynamicCast(NiGeometry, actor->GetObjectByName("mesh"));
    ASSERT_NE(mesh, nullptr);
    // A property attached to the root reaches the geometry through its property state, which has
    // to be refreshed. The test does not refresh it, so EnableAlphaBlend must; without that the
    // mesh would keep drawing with its earlier state.
    EXPECT_EQ(mesh->GetPropertyState()->GetProperty(NiProperty::ALPHA), alpha);

    actor->SetWireframe(true);
    const auto* wireframe = static_cast<NiWireframeProperty*>(actor->GetProperty(NiProperty::WIREFRAME));
    ASSERT_NE(wireframe, nullptr);
    EXPECT_TRUE(wireframe->GetWireframe());
    actor->SetWireframe(false);
    // Switching wireframe off takes the property away instead of leaving one that says false, so
    // code that looks it up must expect null.
    EXPECT_EQ(actor->GetProperty(NiProperty::WIREFRAME), nullptr);

    // Hiding works through the engine's cull flag on the actor's root node, which keeps the whole
    // model below it from being drawn.
    actor->SetHidden(true);
    EXPECT_TRUE(actor->IsHidden());
    EXPECT_TRUE(actor->GetAppCulled());
    actor->Show();
    EXPECT_FALSE(actor->IsHidden());
}

TEST_F(ActorCommon, ShowChildActsOnNodesOnly) {
    WriteStatic("box.nif");
    const NifActorPtr actor = Make<NifActor>();
    actor->SetModel(At("box.nif").c_str());
    actor->ShowChild("body", false);
    EXPECT_TRUE(actor->GetObjectByName("body")->GetAppCulled());
    actor->ShowChild("mesh", false);
    EXPECT_FALSE(actor->GetObjectByName("mesh")->GetAppCulled()) << "a geometry is left alone";
    // An unknown name is ignored, and the next call shows that the actor still works normally
    // afterwards.
    actor->ShowChild("missing", false);
    actor->ShowChild("body", true);
    EXPECT_FALSE(actor->GetObjectByName("body")->GetAppCulled());
}

TEST_F(ActorCommon, GroundProjectionNeedsAWorldAndTheTerrainUnderThePoint) {
    const NifActorPtr actor = Make<NifActor>();
    NiPoint3 point(10.0f, 20.0f, 300.0f);
    EXPECT_FALSE(actor->ProjectToGround(&point)) << "no terrain yet";
    FlatGround(40.0f);
    // x and y are kept and only the height changes, from 300 to 40.
    EXPECT_TRUE(actor->ProjectToGround(&point));
    EXPECT_TRUE(PointNear(point, {10, 20, 40}, 1e-3f));
    // The probe starts 500 above the point: a point further below stays where it is.
    NiPoint3 deep(10.0f, 20.0f, -600.0f);
    // The probe for -600 starts at -100, already under the ground at 40, and finds nothing going
    // down. The one for -400 starts at 100, above the ground, so that point is lifted to 40.
    EXPECT_FALSE(actor->ProjectToGround(&deep));
    EXPECT_EQ(deep, NiPoint3(10.0f, 20.0f, -600.0f));
    NiPoint3 slightlyBelow(10.0f, 20.0f, -400.0f);
    EXPECT_TRUE(actor->ProjectToGround(&slightlyBelow));
    EXPECT_NEAR(slightlyBelow.z, 40.0f, 1e-3f);

    // Made without being given a world, so it has no navigation to ask. The call fails although
    // the same point was projected successfully by the actor above.
    const NifActorPtr homeless = new NifActor;
    EXPECT_FALSE(homeless->ProjectToGround(&point));
}

TEST_F(ActorCommon, APickNamesTheNearestObjectAndWritesWhereItMetIt) {
    WriteStatic("box.nif");
    const NifActorPtr actor = Make<NifActor>();
    actor->SetModel(At("box.nif").c_str());
    NiTriShapePtr top = actortest::MakeQuad(0.0f, 0.0f, 50.0f, 20.0f, 0xFFFFFFFF);
    top->SetName("lid");
    actor->AttachChild(top);
    // Placed after the lid is attached, because setting the position is what updates the world
    // transforms that the pick reads. In the other order the lid would still lack its place in the
    // world.
    actor->SetPositionXYZ(100.0f, 0.0f, 0.0f);

    // A ray is six floats, origin and then direction. At x = 105 it meets the lid at height 50
    // before the mesh at 0; at x = 135 it passes beside the lid and reaches the mesh.
    const float down[6] = {105.0f, 5.0f, 500.0f, 0.0f, 0.0f, -1.0f};
    NiPoint3 hit;
    EXPECT_STREQ(actor->PickRay(down, &hit), "lid");
    EXPECT_TRUE(PointNear(hit, {105, 5, 50}, 1e-3f));
    EXPECT_EQ(world_->GetPicker().GetTarget(), actor) << "the world's picker, aimed at the actor";

    const float beside[6] = {135.0f, 5.0f, 500.0f, 0.0f, 0.0f, -1.0f};
    EXPECT_STREQ(actor->PickRay(beside, &hit), "mesh");
    EXPECT_TRUE(PointNear(hit, {135, 5, 0}, 1e-3f));

    const float miss[6] = {500.0f, 5.0f, 500.0f, 0.0f, 0.0f, -1.0f};
    // On a miss the name is null and the output keeps its old contents, so the point may be used
    // only after a non-null result.
    NiPoint3 untouched(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(actor->PickRay(miss, &untouched), nullptr);
    EXPECT_EQ(untouched, NiPoint3(1.0f, 2.0f, 3.0f));
}

TEST_F(ActorCommon, DebugLinesReplaceTheirPolylineAndMakeTheActorReady) {
    const NifActorPtr actor = Make<NifActor>();
    const float points[9] = {0, 0, 0, 10, 0, 0, 10, 10, 0};
    const float red[3] = {1.0f, 0.0f, 0.0f};
    const auto lines = [&](const char* name) {
        std::vector<NiLines*> found;
        // Walks the array slots and not the child count, because detaching a child can leave an
        // empty slot between the others. The cast yields null for an empty slot or for a child of
        // another type.
        for (unsigned int slot = 0; slot < actor->GetArrayCount(); ++slot) {
            auto* child = NiDynamicCast(NiLines, actor->GetAt(slot));
            if (child && child->GetName() == name)
                found.push_back(child);
        }
        return found;
    };

    actor->SetDebugLines(points, 0, red);
    EXPECT_TRUE(lines("Debug_Lines").empty());
    EXPECT_FALSE(actor->IsReady());

    actor->SetDebugLines(points, 3, red);
    ASSERT_EQ(lines("Debug_Lines").size(), 1u);
    // The smart pointer keeps the first polyline alive after it is replaced. Otherwise the new one
    // could be allocated at the same address, and the later check that they differ would mean
    // nothing.
    const NiLinesPtr first = lines("Debug_Lines")[0];
    EXPECT_EQ(first->GetVertexCount(), 3);
    EXPECT_EQ(first->GetModelData()->GetVertices()[2], NiPoint3(10, 10, 0));
    const auto* material = static_cast<NiMaterialProperty*>(first->GetProperty(NiProperty::MATERIAL));
    ASSERT_NE(material, nullptr);
    // The colour is carried by the material's emittance, so the lines show it without any light on
    // the actor.
    EXPECT_EQ(material->GetEmittance(), NiColor(1.0f, 0.0f, 0.0f));
    const auto* vertexColour = first->GetProperty(NiProperty::VERTEX_COLOR);
    ASSERT_NE(vertexColour, nullptr);
    EXPECT_EQ(vertexColour->GetFlags(), 0);
    EXPECT_TRUE(actor->IsReady()) << "an actor of debug lines only is ready";

    // Count 0 keeps the polyline; count 2 replaces it; a named set is a polyline of its own.
    actor->SetDebugLines(points, 0, red);
    EXPECT_EQ(lines("Debug_Lines")[0], first);
    actor->SetDebugLines(points, 2, red);
    ASSERT_EQ(lines("Debug_Lines").size(), 1u);
    EXPECT_NE(lines("Debug_Lines")[0], first);
    EXPECT_EQ(lines("Debug_Lines")[0]->GetVertexCount(), 2);
    actor->SetNamedLines(points, 3, red, "route");
    // A null name falls back to "Debug_Lines". This call replaces the two-point polyline under
    // that name and leaves "route" alone, so one of each remains.
    actor->SetNamedLines(points, 3, red, nullptr);
    EXPECT_EQ(lines("route").size(), 1u);
    EXPECT_EQ(lines("Debug_Lines").size(), 1u);

    // Ready: an operation that waits for the model runs at once.
    actor->PlayDefaultAnimation();
    EXPECT_TRUE(actor->GetQueue().empty());
}

// The actor element, whole and with each part taken out in turn: what is missing leaves its value.
TEST_F(ActorCommon, TheActorElementSkipsWhatIsMissing) {
    folder_.MakeFolder("data\\models");
    WriteStatic("data\\models\\box.nif");
    AppFacts::Paths().SetDataPath("Data\\");
    // The resource is named by its lower-cased path, so the expected name goes through the same
    // function. It is built from the data path and must therefore come after SetDataPath.
    const std::string joined = ToLowerString(AppFacts::Paths().CopyDataPath() + "Models/Box.NIF");

    struct Case {
        const char* name;
        const char* xml;
        NiPoint3 position;
        float rotationZ;  // the quaternion's z
        float scale;
        bool model;
    };
    const float half = 0.70710678f;
    // A missing attribute and a malformed one differ. Without pos the actor stays at 9, 9, 9, but
    // pos='1 2' holds too few numbers and gives 0, 0, 0, with neither the old values nor the two
    // that were read.
    const Case cases[] = {
        {"whole",
         "<a><trans pos='1 2 3' rot='0 0 0.7071068 0.7071068' scale='-2'/><model src='Models/Box.NIF'/><tagPoint/></a>",
         {1, 2, 3},
         half,
         2.0f,
         true},
        {"no pos",
         "<a><trans rot='0 0 0.7071068 0.7071068' scale='-2'/><model src='Models/Box.NIF'/></a>",
         {9, 9, 9},
         half,
         2.0f,
         true},
        {"two numbers",
         "<a><trans pos='1 2' rot='0 0 0.7071068 0.7071068' scale='3'/></a>",
         {0, 0, 0},
         half,
         3.0f,
         false},
        {"no rot", "<a><trans pos='1 2 3' scale='-2'/><model src='Models/Box.NIF'/></a>", {1, 2, 3}, 0.0f, 2.0f, true},
        {"no scale",
         "<a><trans pos='1 2 3' rot='0 0 0.7071068 0.7071068'/><model src='Models/Box.NIF'/></a>",
         {1, 2, 3},
         half,
         5.0f,
         true},
        {"no trans", "<a><model src='Models/Box.NIF'/></a>", {9, 9, 9}, 0.0f, 5.0f, true},
        {"no src", "<a><trans pos='1 2 3'/><model/></a>", {1, 2, 3}, 0.0f, 5.0f, false},
        {"no model", "<a><trans pos='1 2 3'/></a>", {1, 2, 3}, 0.0f, 5.0f, false},
        {"empty", "<a/>", {9, 9, 9}, 0.0f, 5.0f, false},
    };
    for (const Case& c : cases) {
        TiXmlDocument document;
        document.Parse(c.xml);
        ASSERT_NE(document.RootElement(), nullptr) << c.name;
        const NifActorPtr actor = Make<NifActor>();
        // The elements above contain neither a 9 nor a 5, so finding these values afterwards
        // proves that the loader left position or scale alone. A rotation z of 0 likewise means
        // the actor was not turned.
        actor->SetPositionXYZ(9.0f, 9.0f, 9.0f);
        actor->SetScale(5.0f);
        actor->LoadFromXml(document.RootElement());
        NiPoint3 position;
        EXPECT_TRUE(PointNear(*actor->GetPosition(&position), c.position, 1e-5f)) << c.name;
        float q[4];
        actor->GetRotation(q);
        EXPECT_NEAR(q[2], c.rotationZ, 1e-5f) << c.name;
        EXPECT_EQ(actor->GetScale(), c.scale) << c.name;
        EXPECT_EQ(actor->GetNifRes() != nullptr, c.model) << c.name;
        if (c.model) {
            EXPECT_EQ(actor->GetNifRes()->GetName(), joined) << c.name;
            // Ready straight after the call: a model named in the element is loaded before
            // LoadFromXml returns.
            EXPECT_TRUE(actor->IsReady()) << c.name;
            EXPECT_NE(actor->GetObjectByName("mesh"), nullptr) << c.name;
        }
    }
    PetActorInternalPtr actor = Make<NifActor>();
    actor->LoadFromXml(nullptr);
}

// Null names, handles, points and outputs do nothing and give the failure value.
TEST_F(ActorCommon, NullInputDoesNothing) {
    WritePet();
    const NifActorPtr still = Make<NifActor>();
    const KfmActorPtr pet = Make<KfmActor>();
    pet->SetModel(At("pet\\pet.kfm").c_str());
    // The static actor has no model and the animated one is ready, so the calls run both before
    // and after a model is there.
    for (PetActorInternal* node : {static_cast<PetActorInternal*>(still), static_cast<PetActorInternal*>(pet)}) {
        PetActor& actor = *PetActorInternal::ToHandle(node);
        actor.SetPosition(nullptr);
        EXPECT_EQ(actor.GetPosition(nullptr), nullptr);
        actor.RotateEuler(nullptr);
        actor.LookTo(nullptr);
        EXPECT_EQ(actor.GetRotation(nullptr), nullptr);
        actor.SetRotation(nullptr);
        EXPECT_EQ(actor.PickRay(nullptr, nullptr), nullptr);
        actor.SetModel(nullptr);
        actor.SetModelAsync(nullptr);
        actor.SetTexture(nullptr);
        actor.SetTextureAsync(nullptr);
        actor.SetMergedTexture(nullptr, "b.png");
        actor.SetMergedTexture("a.png", nullptr);
        actor.ShowChild(nullptr, false);
        actor.RemoveAdornment(nullptr);
        actor.RemoveAdornmentFrom(nullptr);
        actor.AddAdornment(nullptr, "part", "head_dummy");
        actor.AddSkinItem(nullptr, "body_part");
        actor.InitializeTrailEffect(nullptr);
        actor.SetCaption(nullptr, 100.0f, 0xFFFFFFFF);
        actor.SetSubCaption(nullptr, 100.0f, 0xFFFFFFFF);
        const float colour[3] = {1, 1, 1};
        // The count claims four points although there are none, so the pointer has to be checked
        // as well as the count.
        actor.SetDebugLines(nullptr, 4, colour);
        EXPECT_FALSE(actor.DefaultGenPath2(nullptr, nullptr, 0));
        EXPECT_FALSE(actor.CatchUpWalk(nullptr, nullptr, 1.0f, true));
        actor.Teleport(nullptr);
        EXPECT_EQ(actor.GetFacing(nullptr), nullptr);
        EXPECT_FALSE(actor.GetWalkPathInfo(nullptr));
        // Starts negative, which no real radius is, so the check below shows that it was written.
        // The two outputs are handled separately: a null centre gives a null result but does not
        // suppress the radius.
        float radius = -1.0f;
        EXPECT_EQ(actor.GetBound(nullptr, &radius), nullptr);
        EXPECT_GE(radius, 0.0f) << "the other output is still written";
        EXPECT_FALSE(actor.ProjectToGround(nullptr));
        actor.GetTorsoAnchor(nullptr, nullptr);
        EXPECT_FLOAT_EQ(actor.DistanceTo(nullptr), 0.0f);
    }
    EXPECT_TRUE(pet->GetCaption().empty());
    // The shown flag reads true beside an empty text, so the flag alone does not mean that there
    // is a caption to draw.
    EXPECT_TRUE(pet->GetCaptionShown());
    // A null path is not a request to unload: the model set before the loop is kept.
    EXPECT_NE(pet->GetActorManager(), nullptr) << "the model stays";
    // Covers the calls that would attach something, such as the debug lines and the trail effect:
    // none left a child behind.
    EXPECT_EQ(still->GetChildCount(), 0u);
}

}  // namespace
