// Keyed transforms: interpolation, cycle types, controllers in a scene and controller sequences.

#include "platform/engine/animation/NiControllerManager.h"
#include "platform/engine/animation/NiControllerSequence.h"
#include "platform/engine/animation/NiTransformController.h"
#include "platform/engine/core/NiCloningProcess.h"
#include "platform/engine/scene/NiNode.h"
#include "tests/support/PointNear.h"

#include <gtest/gtest.h>

#include <cmath>

using pettest::PointNear;

namespace {

// Checks keyed animation from the bottom up: the interpolator alone, the folding of time by cycle
// type, a controller in a scene update, and a sequence that drives nodes by name. Nearly all tests
// share the keys of MakeInterpolator, whose path turns a corner at 1 s, so a bone's position tells
// which time was applied. Sequences must be bound to a model and activated before an update moves
// anything. The clone tests check that a copy animates its own model and leaves the source still.
constexpr float kHalfPi = 1.57079633f;

// The angle about z of a rotation that turns only about z.
float AngleAboutZ(const NiMatrix3& rotation) {
    // Turns the x axis and reads the angle of its image. The result lies in -π to π, which covers
    // the 0 to 90° used here.
    const NiPoint3 x = rotation * NiPoint3::UNIT_X;
    return std::atan2(x.y, x.x);
}

// Translation (0,0,0) → (10,0,0) → (10,10,0) at 0, 1, 2 s; rotation 0 → 90° about z over 0..2 s;
// scale 1 → 3 over 0..2 s.
NiTransformInterpolator* MakeInterpolator() {
    auto* interpolator = new NiTransformInterpolator;
    // Given out of order: the keys are sorted.
    interpolator->SetPosKeys({{2.0f, {10, 10, 0}}, {0.0f, {0, 0, 0}}, {1.0f, {10, 0, 0}}});
    interpolator->SetRotKeys({{0.0f, NiQuaternion::IDENTITY}, {2.0f, NiQuaternion(kHalfPi, NiPoint3::UNIT_Z)}});
    interpolator->SetScaleKeys({{0.0f, 1.0f}, {2.0f, 3.0f}});
    return interpolator;
}

NiNode* MakeModel() {
    NiNode* root = new NiNode;
    root->SetName("root");
    NiNode* bone = new NiNode;
    bone->SetName("bone");
    root->AttachChild(bone);
    return root;
}

NiControllerSequence* MakeSequence(NiTimeController::CycleType cycle) {
    auto* sequence = new NiControllerSequence("walk");
    sequence->SetCycleType(cycle);
    // The same 0 to 2 s as the interpolator's keys, so the cycle folds exactly at the ends of the
    // path.
    sequence->SetKeyTimes(0.0f, 2.0f);
    // The track knows its node only by name; the node itself is looked up when the sequence is
    // bound.
    sequence->AddTrack("bone", MakeInterpolator());
    return sequence;
}

}  // namespace

TEST(AnimInterpolator, InterpolatesEachChannelAndHoldsTheEnds) {
    NiTransformInterpolatorPtr interpolator = MakeInterpolator();
    // Times before the first key and after the last hold the end values. At 1.5 s the position is
    // halfway through its second segment, (10, 5, 0), while rotation and scale are three quarters
    // through their only one: 0.75 · 90° and 1 + 2 · 0.75 = 2.5.
    struct Case {
        float time;
        NiPoint3 translate;
        float angle;
        float scale;
    } cases[] = {
        {-1.0f, {0, 0, 0}, 0.0f, 1.0f},
        {0.0f, {0, 0, 0}, 0.0f, 1.0f},
        {0.5f, {5, 0, 0}, kHalfPi / 4, 1.5f},
        {1.0f, {10, 0, 0}, kHalfPi / 2, 2.0f},
        {1.5f, {10, 5, 0}, kHalfPi * 0.75f, 2.5f},
        {2.0f, {10, 10, 0}, kHalfPi, 3.0f},
        {9.0f, {10, 10, 0}, kHalfPi, 3.0f},
        // A corrupt key range makes a time of no number: the first key holds.
        {NAN, {0, 0, 0}, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        NiQuatTransform value;
        ASSERT_TRUE(interpolator->Update(c.time, value));
        EXPECT_TRUE(PointNear(value.m_kTranslate, c.translate, 1e-4f));
        NiMatrix3 rotation;
        value.m_kRotate.ToRotation(rotation);
        EXPECT_NEAR(AngleAboutZ(rotation), c.angle, 1e-4f);
        EXPECT_NEAR(value.m_fScale, c.scale, 1e-5f);
    }
    float begin, end;
    interpolator->GetActiveTimeRange(begin, end);
    EXPECT_EQ(begin, 0.0f);
    EXPECT_EQ(end, 2.0f);

    NiTransformInterpolatorPtr empty = new NiTransformInterpolator;
    NiQuatTransform value;
    // Without keys in any channel there is no value to give, which the result reports.
    EXPECT_FALSE(empty->Update(1.0f, value));
}

TEST(AnimCycle, ScaledTimeFoldsByCycleType) {
    // The range is 2 s long and starts at 1. LOOP at 2.5 is 0.5 into the second pass, so 1.5; at
    // -0.5 it wraps back from the end to 2.5. REVERSE at 2.5 has turned at 3 and come back to 2.5,
    // and at 4.5 it is 0.5 into a new forward pass, so 1.5.
    struct Case {
        NiTimeController::CycleType cycle;
        float elapsed;
        float expected;
    } cases[] = {
        {NiTimeController::LOOP, 0.5f, 1.5f},    {NiTimeController::LOOP, 2.5f, 1.5f},
        {NiTimeController::LOOP, 4.25f, 1.25f},  {NiTimeController::LOOP, -0.5f, 2.5f},
        {NiTimeController::CLAMP, 0.5f, 1.5f},   {NiTimeController::CLAMP, 7.0f, 3.0f},
        {NiTimeController::CLAMP, -1.0f, 1.0f},  {NiTimeController::REVERSE, 0.5f, 1.5f},
        {NiTimeController::REVERSE, 2.5f, 2.5f}, {NiTimeController::REVERSE, 3.5f, 1.5f},
        {NiTimeController::REVERSE, 4.5f, 1.5f},
    };
    // Key range [1, 3].
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cycle << " at " << c.elapsed);
        // Frequency 1 and phase 0 leave the elapsed time as it is, so only the fold is tested.
        EXPECT_NEAR(NiTimeController::ScaleTime(c.elapsed, 1.0f, 0.0f, c.cycle, 1.0f, 3.0f), c.expected, 1e-5f);
    }
    // Frequency and phase act before the fold; an empty range stays at its begin.
    EXPECT_NEAR(NiTimeController::ScaleTime(1.0f, 2.0f, 0.5f, NiTimeController::LOOP, 0.0f, 2.0f), 0.5f, 1e-5f);
    // The call above gives 1 · 2 + 0.5 = 2.5, which loops to 0.5 in a 2 s range. Here the range
    // has no length to fold by, and below the time is not a number; both must give the begin of
    // the range.
    EXPECT_EQ(NiTimeController::ScaleTime(5.0f, 1.0f, 0.0f, NiTimeController::LOOP, 1.0f, 1.0f), 1.0f);
    EXPECT_EQ(NiTimeController::ScaleTime(NAN, 1.0f, 0.0f, NiTimeController::CLAMP, 0.0f, 1.0f), 0.0f);
}

TEST(AnimController, TransformControllerDrivesItsNodeInSceneUpdates) {
    NiNodePtr root = MakeModel();
    NiAVObject* bone = root->GetObjectByName("bone");
    NiTransformControllerPtr controller = new NiTransformController(MakeInterpolator());
    controller->SetCycleType(NiTimeController::CLAMP);
    bone->PrependController(controller);

    // Scene times are counted from this start: the update at 10.5 applies the keys at 0.5 s.
    NiTimeController::StartAnimations(root, 10.0f);
    root->Update(10.5f);
    EXPECT_TRUE(PointNear(bone->GetTranslate(), {5, 0, 0}, 1e-4f));
    // The root stands at the origin, so the bone's world place equals its local one once the
    // update has carried it down.
    EXPECT_TRUE(PointNear(bone->GetWorldTranslate(), {5, 0, 0}, 1e-4f));
    EXPECT_NEAR(bone->GetScale(), 1.5f, 1e-5f);

    // Stopped controllers leave the node where it was; started again, they count from the new start.
    NiTimeController::StopAnimations(root);
    EXPECT_FALSE(controller->GetActive());
    // A controller still running would be at 1.5 s and move the bone to (10, 5, 0).
    root->Update(11.5f);
    EXPECT_TRUE(PointNear(bone->GetTranslate(), {5, 0, 0}, 1e-4f));
    NiTimeController::StartAnimations(root, 20.0f);
    root->Update(21.0f);
    EXPECT_TRUE(PointNear(bone->GetTranslate(), {10, 0, 0}, 1e-4f));
    // 10 s after the start is far past the last key; CLAMP holds the end, where LOOP would start
    // over.
    root->Update(30.0f);
    EXPECT_TRUE(PointNear(bone->GetTranslate(), {10, 10, 0}, 1e-4f));

    // An update without controllers leaves them alone.
    bone->SetTranslate(NiPoint3::ZERO);
    // With controllers running, 20.5 would put the bone at (5, 0, 0); it must stay where it was
    // set by hand.
    root->Update(20.5f, false);
    EXPECT_TRUE(PointNear(bone->GetTranslate(), {0, 0, 0}, 1e-4f));
}

TEST(AnimController, ClonedSceneCarriesItsOwnController) {
    NiNodePtr root = MakeModel();
    root->GetObjectByName("bone")->PrependController(new NiTransformController(MakeInterpolator()));
    NiCloningProcess cloning(NiCloningProcess::COPY_EXACT, 37);
    NiNodePtr copy = static_cast<NiNode*>(root->Clone(cloning));
    NiAVObject* copiedBone = copy->GetObjectByName("bone");
    ASSERT_NE(copiedBone, root->GetObjectByName("bone"));
    ASSERT_TRUE(NiIsKindOf(NiTransformController, copiedBone->GetControllers()));
    // The cloned controller must drive the cloned bone; a target still in the source would let the
    // copy's updates move the source.
    EXPECT_EQ(copiedBone->GetControllers()->GetTarget(), copiedBone);

    // No StartAnimations call comes first: a new controller counts from 0, so scene time 1 is also
    // key time 1.
    copy->Update(1.0f);
    EXPECT_TRUE(PointNear(copiedBone->GetTranslate(), {10, 0, 0}, 1e-4f));
    EXPECT_TRUE(PointNear(root->GetObjectByName("bone")->GetTranslate(), {0, 0, 0}, 1e-4f));
}

TEST(AnimSequence, DrivesBoundNodesAtChosenTimesByCycleType) {
    // The expected places come from folding into 0 to 2 s: LOOP at 5 s is 1 s into its third pass,
    // at the corner (10, 0, 0); REVERSE at 3.5 s is 1.5 s into its way back, so at key time 0.5,
    // (5, 0, 0).
    struct Case {
        NiTimeController::CycleType cycle;
        float time;  // seconds after activation at 100 s
        NiPoint3 translate;
    } cases[] = {
        {NiTimeController::LOOP, 0.5f, {5, 0, 0}},     {NiTimeController::LOOP, 1.5f, {10, 5, 0}},
        {NiTimeController::LOOP, 2.5f, {5, 0, 0}},     {NiTimeController::LOOP, 5.0f, {10, 0, 0}},
        {NiTimeController::CLAMP, 2.5f, {10, 10, 0}},  {NiTimeController::CLAMP, 40.0f, {10, 10, 0}},
        {NiTimeController::REVERSE, 2.5f, {10, 5, 0}}, {NiTimeController::REVERSE, 3.5f, {5, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cycle << " at " << c.time);
        // A new model for each case, so that no position carries over from the one before.
        NiNodePtr root = MakeModel();
        NiControllerSequencePtr sequence = MakeSequence(c.cycle);
        EXPECT_EQ(sequence->Bind(root), 1u);
        // Starting at 100 rather than 0 shows that the sequence counts from its activation and not
        // from absolute time.
        sequence->Activate(100.0f);
        sequence->Update(100.0f + c.time);
        // The sequence sets only the bone's local transform. This update, without controllers,
        // brings the world transforms up to date before they are read.
        root->Update(0.0f, false);
        EXPECT_TRUE(PointNear(root->GetObjectByName("bone")->GetWorldTranslate(), c.translate, 1e-4f));
    }
}

TEST(AnimSequence, InactiveOrUnboundSequencesMoveNothing) {
    NiNodePtr root = MakeModel();
    NiAVObject* bone = root->GetObjectByName("bone");
    NiControllerSequencePtr sequence = MakeSequence(NiTimeController::LOOP);
    sequence->Bind(root);
    // Bound but not activated: if it played, the bone would be at (10, 0, 0).
    sequence->Update(1.0f);
    EXPECT_TRUE(PointNear(bone->GetTranslate(), {0, 0, 0}, 1e-4f));

    NiNodePtr other = new NiNode;
    other->SetName("other");
    // The new model has no node named "bone". Binding drops the earlier target instead of keeping
    // it, so the sequence no longer reaches the first model.
    EXPECT_EQ(sequence->Bind(other), 0u);
    EXPECT_EQ(sequence->GetTrackTarget(0), nullptr);
    sequence->Activate(0.0f);
    // Now activated but without a target, the other half of the condition.
    sequence->Update(1.0f);
    EXPECT_TRUE(PointNear(bone->GetTranslate(), {0, 0, 0}, 1e-4f));
}

TEST(AnimSequence, CloneAloneIsUnboundAndCloneWithModelFollowsTheCopy) {
    NiNodePtr root = MakeModel();
    NiControllerManagerPtr manager = new NiControllerManager;
    root->PrependController(manager);
    NiControllerSequencePtr sequence = MakeSequence(NiTimeController::LOOP);
    // The manager is already attached to the root, and adding the sequence binds it there; Bind is
    // not called.
    ASSERT_TRUE(manager->AddSequence(sequence));
    ASSERT_EQ(sequence->GetTrackTarget(0), root->GetObjectByName("bone"));

    NiCloningProcess alone(NiCloningProcess::COPY_EXACT, 37);
    NiControllerSequencePtr copy = static_cast<NiControllerSequence*>(sequence->Clone(alone));
    ASSERT_NE(copy, sequence);
    EXPECT_EQ(copy->GetName(), sequence->GetName());
    // The bone was not cloned in this process, so the copy gets no target rather than sharing the
    // source's bone.
    EXPECT_EQ(copy->GetTrackTarget(0), nullptr);
    // Each copy has its own interpolator, so changing the keys of one leaves the other alone.
    EXPECT_NE(copy->GetTrackInterpolator(0), sequence->GetTrackInterpolator(0));

    NiCloningProcess withModel(NiCloningProcess::COPY_EXACT, 37);
    // Cloning from the root takes bone, manager and sequence through one process, which lets the
    // copied track find the copied bone.
    NiNodePtr rootCopy = static_cast<NiNode*>(root->Clone(withModel));
    auto* managerCopy = NiDynamicCast(NiControllerManager, rootCopy->GetControllers());
    ASSERT_NE(managerCopy, nullptr);
    ASSERT_EQ(managerCopy->GetSequenceCount(), 1u);
    NiControllerSequence* sequenceCopy = managerCopy->GetSequenceByName("walk");
    ASSERT_NE(sequenceCopy, nullptr);
    EXPECT_EQ(sequenceCopy->GetTrackTarget(0), rootCopy->GetObjectByName("bone"));

    // The copy plays on its own model only.
    managerCopy->ActivateSequence(sequenceCopy, 0.0f);
    // The update of the copied model reaches its manager, which plays the sequence; at 1 s the
    // bone is at (10, 0, 0).
    rootCopy->Update(1.0f);
    // The source gets the same update, but its own sequence was never activated, so its bone must
    // stay at the origin.
    root->Update(1.0f);
    EXPECT_TRUE(PointNear(rootCopy->GetObjectByName("bone")->GetTranslate(), {10, 0, 0}, 1e-4f));
    EXPECT_TRUE(PointNear(root->GetObjectByName("bone")->GetTranslate(), {0, 0, 0}, 1e-4f));
}
