// Commands and queues, driven by real loads on the loading thread that the world's updates pump:
// the order commands run in, the two-actor rule, destruction on either side (and the cascade it
// may start), the completion callback, the queue trace, and the loads an actor listens to.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "files/ModelMgr.h"
#include "files/TextureRes.h"
#include "platform/engine/animation/NiTimeController.h"
#include "tests/actors/ActorFixtures.h"
#include "tests/files/AssetFiles.h"

namespace {

using actortest::ActorTest;
using actortest::kIdle;
using actortest::kReach;
using actortest::kWalk;
using Log = std::vector<std::string>;

// An animated actor that writes the implementations it runs to a log, and applies the two-actor
// rule to its adornments: at once when the item and the wearer are ready and nothing is queued on
// the wearer, otherwise a command on the wearer's queue with the item as its source.
class LoggingKfm : public KfmActor {
public:
    explicit LoggingKfm(Log* log) : log_(log) {}

    void PlayAnimationByIDImpl(uint32_t id) override {
        Write("play " + std::to_string(id));
        KfmActor::PlayAnimationByIDImpl(id);
    }
    void AddAdornment(PetActor* item, const char* partName, const char* dummyName) override {
        PetActorInternal* actor = FromHandle(item);
        if (CanRunNow(actor))
            AddAdornmentImpl(item, partName, dummyName);
        else
            Queue(new AddAdormentToActorCommand(this, actor, partName, dummyName));
    }
    void AddAdornmentImpl(PetActor* item, const char* partName, const char* dummyName) override {
        Write("adorn " + std::string(FromHandle(item)->GetName()) + " " + partName + " " + dummyName);
        if (onAdorn)
            onAdorn();
    }

    std::function<void()> onAdorn;

private:
    void Write(const std::string& what) {
        log_->push_back(std::string(GetName()) + " " + what + (GetAppCulled() ? " hidden" : ""));
    }
    Log* log_;
};
NiSmartPointer(LoggingKfm);

class ActorQueues : public ActorTest {
protected:
    LoggingKfmPtr Logging(const char* name) {
        LoggingKfmPtr actor = new LoggingKfm(&log_);
        actor->SetName(name);
        actor->SetWorld(world_);
        return actor;
    }
    // Ready without a model: it shows debug lines only.
    template <class Actor>
    void MakeReady(Actor& actor) {
        const float points[6] = {0, 0, 0, 1, 0, 0};
        const float white[3] = {1, 1, 1};
        actor.SetDebugLines(points, 2, white);
    }
    // A command attached as an operation that could not run would attach it.
    static void Attach(ActorCommand* command) {
        const ActorCommandPtr hold = command;
        command->Attach();
    }
    // Until every resource of these names has finished loading.
    bool PumpUntilLoaded(const std::vector<std::string>& files) {
        return Pump([&] {
            for (const std::string& file : files) {
                ResObj* res = cache_->GetRes(RES_NIF, At(file));
                if (!res || !res->IsLoaded())
                    return false;
            }
            return true;
        });
    }

    Log log_;
};

TEST_F(ActorQueues, TwoAnimationsAskedForBeforeTheModelRunInOrderOnceItArrives) {
    WritePet();
    const LoggingKfmPtr pet = Logging("pet");
    pet->SetModelAsync(At("pet\\pet.kfm").c_str());
    pet->PlayAnimationByID(kWalk);
    pet->PlayAnimationByID(kReach);
    EXPECT_EQ(pet->GetQueue().size(), 2u);
    EXPECT_EQ(pet->GetDependents().size(), 2u) << "one actor is both source and target";
    EXPECT_TRUE(log_.empty());

    ASSERT_TRUE(Pump([&] { return pet->IsReady(); }));
    EXPECT_EQ(log_, (Log{"pet play 5", "pet play 6"}));
    EXPECT_EQ(pet->GetActorManager()->GetTargetAnimation(), kReach);
    EXPECT_TRUE(pet->GetQueue().empty());
    EXPECT_TRUE(pet->GetDependents().empty());

    // Ready with nothing queued: the next request runs at once.
    pet->PlayAnimationByID(kIdle);
    EXPECT_EQ(log_.back(), "pet play 0");
}

TEST_F(ActorQueues, AnAdornmentWaitsForItsItemAndWhatFollowsWaitsBehindIt) {
    WritePet();
    WriteStatic("hat.nif");
    const LoggingKfmPtr pet = Logging("pet");
    pet->SetModel(At("pet\\pet.kfm").c_str());
    ASSERT_TRUE(pet->IsReady());
    const NifActorPtr hat = Make<NifActor>("hat");
    hat->SetModelAsync(At("hat.nif").c_str());

    pet->AddAdornment(PetActorInternal::ToHandle(hat), "cap", "head_dummy");
    pet->PlayAnimationByID(kWalk);
    EXPECT_TRUE(log_.empty()) << "the wearer is ready, but its queue is not empty";
    ASSERT_EQ(pet->GetQueue().size(), 2u);
    EXPECT_EQ(hat->GetDependents().size(), 1u);
    EXPECT_EQ(pet->GetQueue()[0]->GetSource(), hat);

    // The item's own finish runs the wearer's queue.
    ASSERT_TRUE(Pump([&] { return hat->IsReady(); }));
    EXPECT_EQ(log_, (Log{"pet adorn hat cap head_dummy", "pet play 5"}));
    EXPECT_TRUE(pet->GetQueue().empty() && hat->GetDependents().empty() && pet->GetDependents().empty());
}

TEST_F(ActorQueues, AWearerStillLoadingRunsTheAdornmentOfAReadyItemWhenItsModelArrives) {
    WritePet();
    WriteStatic("hat.nif");
    const NifActorPtr hat = Make<NifActor>("hat");
    hat->SetModel(At("hat.nif").c_str());
    const LoggingKfmPtr pet = Logging("pet");
    pet->SetModelAsync(At("pet\\pet.kfm").c_str());
    pet->AddAdornment(PetActorInternal::ToHandle(hat), "cap", "head_dummy");
    EXPECT_EQ(pet->GetQueue().size(), 1u);
    ASSERT_TRUE(Pump([&] { return pet->IsReady(); }));
    EXPECT_EQ(log_, (Log{"pet adorn hat cap head_dummy"}));
}

TEST_F(ActorQueues, AnItemDestroyedBeforeItLoadsDropsItsCommandAndTheWearerMovesOn) {
    WritePet();
    WriteStatic("hat.nif");
    const LoggingKfmPtr pet = Logging("pet");
    pet->SetModel(At("pet\\pet.kfm").c_str());
    NifActorPtr hat = Make<NifActor>("hat");
    hat->SetModelAsync(At("hat.nif").c_str());
    pet->AddAdornment(PetActorInternal::ToHandle(hat), "cap", "head_dummy");
    pet->PlayAnimationByID(kWalk);
    pet->SetHidden(true);
    pet->Show();

    hat = nullptr;
    EXPECT_EQ(log_, (Log{"pet play 5 hidden"})) << "the adornment never ran";
    EXPECT_TRUE(pet->GetQueue().empty());
    EXPECT_FALSE(pet->IsHidden()) << "the last command ran, and with it the callback";
    // The hat's load finishes with nobody left to tell.
    ASSERT_TRUE(PumpUntilLoaded({"hat.nif"}));
    EXPECT_EQ(log_.size(), 1u);
}

TEST_F(ActorQueues, ShowUnhidesOnceTheLastCommandQueuedHasRun) {
    WritePet();
    WriteStatic("hat.nif");
    const LoggingKfmPtr pet = Logging("pet");
    pet->SetHidden(true);
    pet->SetModelAsync(At("pet\\pet.kfm").c_str());
    for (uint32_t id : {kIdle, kWalk, kReach})
        pet->PlayAnimationByID(id);
    pet->Show();
    EXPECT_TRUE(pet->IsHidden());
    ASSERT_TRUE(Pump([&] { return pet->IsReady(); }));
    EXPECT_EQ(log_, (Log{"pet play 0 hidden", "pet play 5 hidden", "pet play 6 hidden"}));
    EXPECT_FALSE(pet->IsHidden());

    // With nothing queued it shows at once.
    pet->SetHidden(true);
    pet->Show();
    EXPECT_FALSE(pet->IsHidden());

    // A last command that is dropped never shows it.
    NifActorPtr hat = Make<NifActor>("hat");
    hat->SetModelAsync(At("hat.nif").c_str());
    pet->SetHidden(true);
    pet->AddAdornment(PetActorInternal::ToHandle(hat), "cap", "head_dummy");
    pet->Show();
    hat = nullptr;
    EXPECT_TRUE(pet->IsHidden());
}

// Item i finishes while three wearers wait on it: one ready (its command runs, the scan starts
// over), one not ready, and one ready whose queue starts with a command from an actor that never
// loads (nothing runs).
TEST_F(ActorQueues, TheDependentsScanWritesOneTraceLinePerStep) {
    WriteStatic("item.nif");
    const NifActorPtr item = Make<NifActor>("i");
    item->SetModelAsync(At("item.nif").c_str());
    const NifActorPtr never = Make<NifActor>("never");
    const LoggingKfmPtr ready = Logging("ready");
    MakeReady(*ready);
    const LoggingKfmPtr waiting = Logging("waiting");
    const LoggingKfmPtr blocked = Logging("blocked");
    MakeReady(*blocked);
    Attach(new AddAdormentToActorCommand(ready, item, "a", "head_dummy"));
    Attach(new AddAdormentToActorCommand(waiting, item, "b", "head_dummy"));
    Attach(new AddAdormentToActorCommand(blocked, never, "c", "head_dummy"));
    Attach(new AddAdormentToActorCommand(blocked, item, "d", "head_dummy"));
    ASSERT_EQ(item->GetDependents().size(), 3u);

    pettest::RecordingClient::Get().ClearLog();
    ASSERT_TRUE(Pump([&] { return item->IsReady(); }));
    EXPECT_EQ(log_, (Log{"ready adorn i a head_dummy"}));
    const std::string line = "Temp Error Command iterator has been changed to N at pos ";
    EXPECT_EQ(QueueTrace(), (Log{"0 4 " + line + "A,recieve command size is 3\n", "0 3 " + line + "B\n",
                                 "0 4 " + line + "A,recieve command size is 2\n", "0 3 " + line + "D\n",
                                 "0 4 " + line + "A,recieve command size is 2\n", "0 3 " + line + "C\n"}));

    // Each position is the address of the element the scan stands on, as a signed 32-bit number:
    // the same element after the restart, then one and two elements further on.
    std::vector<long long> positions;
    for (const pettest::ClientCall& call : pettest::RecordingClient::Get().Traces()) {
        if (call.text.rfind("Temp Error", 0) == 0)
            positions.push_back(
                std::strtoll(call.text.c_str() + line.size() - std::string("N at pos ").size(), nullptr, 10));
    }
    ASSERT_EQ(positions.size(), 6u);
    for (long long position : positions) {
        EXPECT_GE(position, INT32_MIN);
        EXPECT_LE(position, INT32_MAX);
    }
    const long long step = sizeof(ActorCommandPtr);
    EXPECT_EQ(positions, (std::vector<long long>{positions[0], positions[0], positions[0], positions[0] + step,
                                                 positions[0] + step, positions[0] + 2 * step}));
}

TEST_F(ActorQueues, WithoutDependentsTheFinishWritesNoTraceLine) {
    WriteStatic("box.nif");
    const NifActorPtr actor = Make<NifActor>();
    actor->SetModelAsync(At("box.nif").c_str());
    actor->PlayDefaultAnimation();
    ASSERT_TRUE(Pump([&] { return actor->IsReady(); }));
    EXPECT_TRUE(actor->GetQueue().empty());
    EXPECT_TRUE(QueueTrace().empty());
}

// The dying actor d had commands queued on t1 and t2. Letting t1 move on runs a command that lets
// go of t2, whose turn to move on comes next: it must still be there.
TEST_F(ActorQueues, TheTargetsOfADyingActorOutliveTheCascadeItStarts) {
    NifActorPtr dying = Make<NifActor>("d");
    const LoggingKfmPtr first = Logging("t1");
    LoggingKfmPtr second = Logging("t2");
    const LoggingKfmPtr source = Logging("s");
    MakeReady(*first);
    MakeReady(*second);
    MakeReady(*source);
    Attach(new AddAdormentToActorCommand(first, dying, "a", "head_dummy"));
    Attach(new AddAdormentToActorCommand(first, source, "b", "head_dummy"));
    Attach(new AddAdormentToActorCommand(second, dying, "c", "head_dummy"));
    Attach(new AddAdormentToActorCommand(second, source, "e", "head_dummy"));
    first->onAdorn = [&] { second = nullptr; };

    dying = nullptr;
    EXPECT_EQ(log_, (Log{"t1 adorn s b head_dummy", "t2 adorn s e head_dummy"}));
    EXPECT_TRUE(first->GetQueue().empty());
    EXPECT_TRUE(source->GetDependents().empty());
}

// The first command's work destroys the source of the second: the second leaves the queue unrun, and
// the first is taken out by what it is, not by where it stood.
TEST_F(ActorQueues, ACommandThatChangesItsQueueRunsOnceAndDropsWhatItDestroyed) {
    const LoggingKfmPtr target = Logging("t");
    const LoggingKfmPtr source = Logging("s");
    LoggingKfmPtr doomed = Logging("x");
    MakeReady(*source);
    MakeReady(*doomed);
    Attach(new AddAdormentToActorCommand(target, source, "a", "head_dummy"));
    Attach(new AddAdormentToActorCommand(target, doomed, "b", "head_dummy"));
    target->onAdorn = [&] { doomed = nullptr; };
    MakeReady(*target);

    EXPECT_TRUE(target->RunReadyCommands());
    EXPECT_EQ(log_, (Log{"t adorn s a head_dummy"}));
    EXPECT_TRUE(target->GetQueue().empty());
    EXPECT_TRUE(source->GetDependents().empty());
    EXPECT_FALSE(target->RunReadyCommands());
}

TEST_F(ActorQueues, ASynchronousModelRunsWhatWasQueuedBeforeIt) {
    WritePet();
    actortest::StaticModel spinning;
    spinning.spin = true;
    WriteStatic("box.nif", spinning);
    const LoggingKfmPtr pet = Logging("pet");
    pet->PlayAnimationByID(kWalk);
    ASSERT_EQ(pet->GetQueue().size(), 1u);
    pet->SetModel(At("pet\\pet.kfm").c_str());
    EXPECT_EQ(log_, (Log{"pet play 5"}));
    EXPECT_EQ(pet->GetActorManager()->GetTargetAnimation(), kWalk);
    EXPECT_TRUE(pet->GetQueue().empty());
    pet->PlayAnimationByID(kReach);
    EXPECT_EQ(log_.back(), "pet play 6") << "at once";

    const NifActorPtr box = Make<NifActor>();
    box->PlayDefaultAnimation();
    box->SetModel(At("box.nif").c_str());
    EXPECT_TRUE(box->GetQueue().empty());
    const NiTimeController* spin = box->GetObjectByName("body")->GetControllers();
    ASSERT_NE(spin, nullptr);
    EXPECT_TRUE(spin->GetActive());
}

// Queued on one actor, the texture of a synchronous load is replaced by its resource when another
// actor's request for it finishes first; the command still applies the one it was given.
TEST_F(ActorQueues, AQueuedTextureKeepsThePropertyItWasGiven) {
    folder_.WriteFile("red.png", restest::Png(4, 4, 255, 0, 0, 255));
    WriteStatic("box.nif");
    WriteStatic("late.nif");
    const NifActorPtr early = Make<NifActor>("early");
    early->SetModel(At("box.nif").c_str());
    early->SetTextureAsync(At("red.png").c_str());
    const NifActorPtr late = Make<NifActor>("late");
    late->SetModelAsync(At("late.nif").c_str());
    late->SetTexture(At("red.png").c_str());
    ASSERT_EQ(late->GetQueue().size(), 1u);
    TextureRes* red = cache_->GetTextureRes(RES_TEXTURE, At("red.png"));
    const NiTexturingProperty* given = red->GetTexturingProperty();

    ASSERT_TRUE(Pump([&] { return late->IsReady(); }));
    EXPECT_NE(red->GetTexturingProperty(), given) << "the finish made another property";
    EXPECT_EQ(early->GetProperty(NiProperty::TEXTURING), red->GetTexturingProperty());
    EXPECT_EQ(late->GetProperty(NiProperty::TEXTURING), given);
}

// Each way an actor can listen more than once, or to more than its last resource: destroyed, then
// the loads pumped, nothing reaches it.
TEST_F(ActorQueues, ADestroyedActorIsToldNothingByTheLoadsItAskedFor) {
    WriteStatic("a.nif");
    WriteStatic("b.nif");
    folder_.WriteFile("t.png", restest::Png(4, 4, 0, 0, 255, 255));
    folder_.WriteFile("u.png", restest::Png(4, 4, 0, 255, 0, 255));
    const std::vector<std::string> loads[] = {{"a.nif"}, {"a.nif", "b.nif"}, {"t.png"}};
    const std::function<void(NifActor&)> sequences[] = {
        [&](NifActor& actor) {
            actor.SetModelAsync(At("a.nif").c_str());
            actor.SetModelAsync(At("a.nif").c_str());
        },
        [&](NifActor& actor) {
            actor.SetModelAsync(At("a.nif").c_str());
            actor.SetModelAsync(At("b.nif").c_str());
        },
        [&](NifActor& actor) {
            actor.SetTextureAsync(At("t.png").c_str());
            actor.SetTexture(At("u.png").c_str());
        },
    };
    for (size_t i = 0; i < std::size(sequences); ++i) {
        NifActorPtr actor = Make<NifActor>();
        sequences[i](*actor);
        actor = nullptr;
        ASSERT_TRUE(PumpUntilLoaded(loads[i])) << i;
        // Every sequence starts from resources that have not loaded; the thread goes first, as at
        // the application's release.
        IOThreadManager::GetInstance()->Shutdown();
        delete cache_;
        cache_ = new ModelMgr;
    }

    // A living actor that asked twice is told twice: two copies of the model.
    const NifActorPtr actor = Make<NifActor>();
    sequences[0](*actor);
    ASSERT_TRUE(PumpUntilLoaded(loads[0]));
    EXPECT_EQ(actor->GetChildCount(), 2u);
}

// Models that cannot be had: a missing file, a name cached as another kind, no cache at all, and a
// resource that another actor's request is loading.
TEST_F(ActorQueues, ModelsThatCannotBeHadLeaveTheActorEmpty) {
    WritePet();
    WriteStatic("box.nif");
    const NifActorPtr missing = Make<NifActor>();
    missing->SetModel(At("absent.nif").c_str());
    EXPECT_EQ(missing->GetChildCount(), 0u);
    EXPECT_FALSE(missing->IsReady());

    // A missing file loaded in the background still finishes: ready, with nothing to show.
    const NifActorPtr lateMissing = Make<NifActor>();
    lateMissing->SetModelAsync(At("gone.nif").c_str());
    lateMissing->PlayDefaultAnimation();
    ASSERT_TRUE(Pump([&] { return lateMissing->IsReady(); }));
    EXPECT_EQ(lateMissing->GetChildCount(), 0u);
    EXPECT_TRUE(lateMissing->GetQueue().empty());

    // The name is cached as an animated model: a static actor gets nothing, and the other way round.
    cache_->GetRes(RES_KFM, At("pet\\pet.kfm"));
    const NifActorPtr wrongKind = Make<NifActor>();
    wrongKind->SetModel(At("pet\\pet.kfm").c_str());
    wrongKind->SetModelAsync(At("pet\\pet.kfm").c_str());
    EXPECT_EQ(wrongKind->GetChildCount(), 0u);
    EXPECT_FALSE(wrongKind->IsReady());
    cache_->GetRes(RES_NIF, At("box.nif"));
    const KfmActorPtr wrongPet = Make<KfmActor>();
    wrongPet->SetModel(At("box.nif").c_str());
    EXPECT_EQ(wrongPet->GetKfmRes(), nullptr);
    EXPECT_FALSE(wrongPet->IsReady());

    // Animated models without a description, or without their model file, are ready and show
    // nothing; asking them to play does no harm.
    const KfmActorPtr noDescription = Make<KfmActor>();
    noDescription->SetModel(At("pet\\absent.kfm").c_str());
    EXPECT_TRUE(noDescription->IsReady());
    EXPECT_EQ(noDescription->GetActorManager(), nullptr);
    EXPECT_EQ(noDescription->GetChildCount(), 0u);
    noDescription->PlayAnimationByID(kWalk);
    noDescription->PlayDefaultAnimation();
    EXPECT_EQ(noDescription->GetLastSequenceId(), KfmActor::kNoSequenceId);
    const KfmActorPtr noModel = Make<KfmActor>();
    noModel->SetModel(At("pet\\nomodel.kfm").c_str());
    EXPECT_TRUE(noModel->IsReady());
    ASSERT_NE(noModel->GetActorManager(), nullptr);
    EXPECT_EQ(noModel->GetActorManager()->GetNIFRoot(), nullptr);
    EXPECT_EQ(noModel->GetChildCount(), 1u) << "its light only";
    EXPECT_EQ(noModel->GetAt(0), noModel->GetActorLight());
    noModel->PlayAnimationByID(kWalk);
    noModel->PlayDefaultAnimation();
    EXPECT_EQ(noModel->GetLastSequenceId(), kIdle);

    // Another actor's request has the file on the loading thread: the model comes with that load.
    const NifActorPtr first = Make<NifActor>();
    first->SetModelAsync(At("box.nif").c_str());
    const NifActorPtr second = Make<NifActor>();
    second->SetModel(At("box.nif").c_str());
    EXPECT_EQ(second->GetChildCount(), 0u);
    ASSERT_TRUE(Pump([&] { return second->IsReady(); }));
    EXPECT_EQ(second->GetChildCount(), 1u);

    // The model asked for last is the one put on, whichever arrives first.
    WriteStatic("other.nif");
    const KfmActorPtr pet = Make<KfmActor>();
    pet->SetModelAsync(At("pet\\pet.kfm").c_str());
    pet->SetModelAsync(At("pet\\empty.kfm").c_str());
    ASSERT_TRUE(Pump([&] { return cache_->GetKfmRes(At("pet\\pet.kfm"))->IsLoaded(); }));
    EXPECT_EQ(pet->GetActorManager(), nullptr);
    EXPECT_EQ(pet->GetChildCount(), 0u);
    ASSERT_TRUE(Pump([&] { return pet->IsReady(); }));
    ASSERT_NE(pet->GetActorManager(), nullptr);
    EXPECT_EQ(pet->GetActorManager()->GetKFMTool()->GetSequenceCount(), 0u);

    // Without a cache nothing loads.
    delete cache_;
    cache_ = nullptr;
    const NifActorPtr uncached = Make<NifActor>();
    uncached->SetModel(At("box.nif").c_str());
    uncached->SetModelAsync(At("box.nif").c_str());
    uncached->SetTexture(At("t.png").c_str());
    uncached->SetTextureAsync(At("t.png").c_str());
    uncached->SetMergedTexture("a.png", "b.png");
    const KfmActorPtr uncachedPet = Make<KfmActor>();
    uncachedPet->SetModel(At("pet\\pet.kfm").c_str());
    uncachedPet->SetModelAsync(At("pet\\pet.kfm").c_str());
    EXPECT_FALSE(uncached->IsReady());
    EXPECT_FALSE(uncachedPet->IsReady());
    EXPECT_EQ(uncached->GetChildCount() + uncachedPet->GetChildCount(), 0u);
}

}  // namespace

namespace {

// Another actor's request has the loading thread in the middle of the pet's model file when this
// actor loads it at once: it has its model on return, and the later finish still tells the other.
TEST_F(ActorQueues, AnAnimatedModelLoadedAtOnceWhileTheThreadHasItIsThereOnReturn) {
    WritePet();
    const KfmActorPtr early = Make<KfmActor>("early");
    const KfmActorPtr now = Make<KfmActor>("now");
    {
        restest::PausedFileOpen pause("pet.nif", &gate_);
        early->SetModelAsync(At("pet\\pet.kfm").c_str());
        ASSERT_TRUE(gate_.WaitReached());
        restest::DelayedOpener opener(&gate_);
        now->SetModel(At("pet\\pet.kfm").c_str());
    }
    ASSERT_NE(now->GetActorManager(), nullptr);
    EXPECT_NE(now->GetActorManager()->GetNIFRoot(), nullptr);
    EXPECT_TRUE(now->IsReady());
    ASSERT_TRUE(Pump([&] { return early->GetActorManager() != nullptr; }));
    EXPECT_NE(early->GetActorManager()->GetNIFRoot(), nullptr);
}

}  // namespace
