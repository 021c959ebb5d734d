// The actor manager over a model and sequences built in code: switching, ids, reset, clones.

#include "AnimFixtures.h"

#include "platform/engine/animation/NiActorManager.h"
#include "platform/engine/core/NiCloningProcess.h"

#include <gtest/gtest.h>

using anim_fixtures::MakeSkeleton;
using anim_fixtures::MakeSwing;

namespace {

// Drives actor managers at explicit update times and reads the height of bone0 to tell which
// sequence plays and how far it has got. MakeManager supplies a model and two sequences of
// different length and lift, so the height at a chosen time tells them apart. Asking for a target
// only records its id; the next Update makes it current and starts it at that update's time. The
// tests therefore update once to start a sequence and again to measure it.
constexpr unsigned int kBones = 3;
constexpr float kLift = 4.0f;
constexpr unsigned int kNone = NiActorManager::INVALID_SEQUENCE_ID;

// Sequence 0 lifts bone0 by kLift over 2 s; sequence 1 lifts it by 2·kLift over 1 s.
NiActorManager* MakeManager() {
    // The returned manager is a bare pointer to a new object, so each caller puts it straight into
    // a NiActorManagerPtr. The checks here are EXPECT_ because a failing ASSERT_ returns no value,
    // which a function with a result cannot do.
    NiKFMToolPtr tool = new NiKFMTool;
    tool->SetModelPath("pet.nif");
    tool->AddSequence(0, "idle.kf", 0);
    tool->AddSequence(1, "run.kf", 0);
    auto* manager = new NiActorManager(tool, false);
    EXPECT_TRUE(manager->ChangeNIFRoot(MakeSkeleton(kBones)));
    EXPECT_TRUE(manager->ChangeSequence(0, MakeSwing("idle", kBones, 2.0f, 0.5f, kLift)));
    EXPECT_TRUE(manager->ChangeSequence(1, MakeSwing("run", kBones, 1.0f, 1.0f, 2.0f * kLift)));
    return manager;
}

// Needs a manager with a root that contains bone0; both pointers are followed unchecked.
float Lift(const NiActorManager& manager) { return manager.GetNIFRoot()->GetObjectByName("bone0")->GetTranslate().z; }

}  // namespace

TEST(AnimActorManager, TargetBecomesCurrentAtTheNextUpdateAndStartsThere) {
    NiActorManagerPtr manager = MakeManager();
    EXPECT_EQ(manager->GetTargetAnimation(), kNone);
    EXPECT_EQ(manager->GetCurAnimation(), kNone);

    ASSERT_TRUE(manager->SetTargetAnimation(0));
    EXPECT_EQ(manager->GetTargetAnimation(), 0u);
    EXPECT_EQ(manager->GetCurAnimation(), kNone);
    manager->Update(10.0f);
    EXPECT_EQ(manager->GetCurAnimation(), 0u);
    // The swing peaks at its middle and comes down again: 11 - 10 = 1 s is the middle of the 2 s
    // sequence, so the bone stands at the full 4.
    manager->Update(11.0f);  // half of sequence 0
    EXPECT_NEAR(Lift(*manager), kLift, 1e-4f);

    // Switching: sequence 1 starts at the update that takes it up.
    ASSERT_TRUE(manager->SetTargetAnimation(1));
    EXPECT_EQ(manager->GetCurAnimation(), 0u);
    manager->Update(20.0f);
    EXPECT_EQ(manager->GetCurAnimation(), 1u);
    EXPECT_EQ(manager->GetTargetAnimation(), 1u);
    EXPECT_NEAR(Lift(*manager), 0.0f, 1e-4f);
    // 20.5 - 20 = 0.5 s is the middle of the 1 s sequence, where its peak is 2 · 4 = 8.
    manager->Update(20.5f);
    EXPECT_NEAR(Lift(*manager), 2.0f * kLift, 1e-4f);
    EXPECT_FALSE(manager->GetSequence(0)->GetActive());
}

TEST(AnimActorManager, UnknownIdsLeaveTheTargetAndNoSequenceStops) {
    NiActorManagerPtr manager = MakeManager();
    manager->SetTargetAnimation(1);
    manager->Update(0.0f);
    EXPECT_FALSE(manager->SetTargetAnimation(7));
    EXPECT_FALSE(manager->HasSequence(7));
    EXPECT_EQ(manager->GetTargetAnimation(), 1u);

    ASSERT_TRUE(manager->SetTargetAnimation(kNone));
    // Were sequence 1 still playing, 0.5 s would put the bone at its peak of 8.
    manager->Update(0.5f);
    EXPECT_EQ(manager->GetCurAnimation(), kNone);
    EXPECT_NEAR(Lift(*manager), 0.0f, 1e-4f);  // held where the last played update left it
}

TEST(AnimActorManager, ResetClearsIdsAndAskingAgainRestarts) {
    NiActorManagerPtr manager = MakeManager();
    manager->SetTargetAnimation(0);
    manager->Update(1.0f);
    manager->Update(2.0f);
    EXPECT_NEAR(Lift(*manager), kLift, 1e-4f);

    manager->Reset();
    EXPECT_EQ(manager->GetTargetAnimation(), kNone);
    EXPECT_EQ(manager->GetCurAnimation(), kNone);
    EXPECT_EQ(manager->GetLastUpdateTime(), 0.0f);
    manager->SetTargetAnimation(0);
    // The same time as the last update before the reset. Had the sequence kept its old start at 1
    // s, the bone would stand at 4 instead of 0.
    manager->Update(2.0f);  // restarted: time 0 of the sequence
    EXPECT_EQ(manager->GetCurAnimation(), 0u);
    EXPECT_NEAR(Lift(*manager), 0.0f, 1e-4f);
}

TEST(AnimActorManager, ChangeSequenceReplacesAndRemoves) {
    NiActorManagerPtr manager = MakeManager();
    manager->SetTargetAnimation(0);
    manager->Update(0.0f);

    // The replacement of the playing sequence starts at the next update.
    NiControllerSequencePtr faster = MakeSwing("idle2", kBones, 0.5f, 0.5f, 3.0f);
    ASSERT_TRUE(manager->ChangeSequence(0, faster));
    EXPECT_EQ(manager->GetSequence(0), faster);
    // The replacement is bound to the model by ChangeSequence itself, before any update.
    EXPECT_EQ(faster->GetTrackTarget(0), manager->GetNIFRoot()->GetObjectByName("bone0"));
    manager->Update(5.0f);
    // 5.25 - 5 = 0.25 s is the middle of the 0.5 s replacement, hence its full lift of 3.
    manager->Update(5.25f);
    EXPECT_NEAR(Lift(*manager), 3.0f, 1e-4f);

    ASSERT_TRUE(manager->ChangeSequence(0, nullptr));
    EXPECT_FALSE(manager->HasSequence(0));
    EXPECT_EQ(manager->GetTargetAnimation(), kNone);
    // The id that stands for no sequence cannot be given one.
    EXPECT_FALSE(manager->ChangeSequence(kNone, faster));
}

TEST(AnimActorManager, NewRootRebindsSequences) {
    NiActorManagerPtr manager = MakeManager();
    NiNodePtr other = MakeSkeleton(kBones);
    ASSERT_TRUE(manager->ChangeNIFRoot(other));
    EXPECT_FALSE(manager->ChangeNIFRoot(nullptr));
    EXPECT_EQ(manager->GetNIFRoot(), other);
    EXPECT_EQ(manager->GetSequence(1)->GetTrackTarget(0), other->GetObjectByName("bone0"));
    manager->SetTargetAnimation(1);
    manager->Update(0.0f);
    manager->Update(0.5f);
    EXPECT_NEAR(other->GetObjectByName("bone0")->GetTranslate().z, 2.0f * kLift, 1e-4f);
}

TEST(AnimActorManager, CloneAnimatesIndependentlyOfItsSource) {
    NiActorManagerPtr source = MakeManager();
    source->SetTargetAnimation(0);
    source->Update(0.0f);

    NiCloningProcess cloning(NiCloningProcess::COPY_EXACT, 37);
    NiActorManagerPtr copy = source->Clone(&cloning);
    ASSERT_NE(copy, nullptr);
    // The tool is shared between source and copy, while the model and the sequences are
    // duplicated.
    EXPECT_EQ(copy->GetKFMTool(), source->GetKFMTool());
    ASSERT_NE(copy->GetNIFRoot(), source->GetNIFRoot());
    EXPECT_EQ(copy->GetCurAnimation(), 0u);
    EXPECT_EQ(copy->GetTargetAnimation(), 0u);
    for (unsigned int id : {0u, 1u}) {
        NiControllerSequence* sequence = copy->GetSequence(id);
        ASSERT_NE(sequence, nullptr);
        EXPECT_NE(sequence, source->GetSequence(id));
        // The copied track must point into the copied model; a target left in the source's model
        // would make the two move each other.
        EXPECT_EQ(sequence->GetTrackTarget(0), copy->GetNIFRoot()->GetObjectByName("bone0"));
    }

    copy->SetTargetAnimation(1);
    copy->Update(0.0f);
    copy->Update(0.5f);
    // The source still plays sequence 0 from time 0: 0.5 s is half of its 1 s rise, so 4 · 0.5 =
    // 2.
    source->Update(0.5f);
    EXPECT_NEAR(Lift(*copy), 2.0f * kLift, 1e-4f);
    EXPECT_NEAR(Lift(*source), kLift * 0.5f, 1e-4f);
    EXPECT_EQ(source->GetCurAnimation(), 0u);

    // The source lives on after its copy and the other way round.
    NiActorManagerPtr second = copy->Clone();
    copy = nullptr;
    // The second clone takes over the running sequence with its start at 0. At 0.75 s the 1 s
    // swing is halfway down from 8, which gives 4.
    second->Update(0.75f);
    EXPECT_NEAR(Lift(*second), kLift, 1e-4f);
}
