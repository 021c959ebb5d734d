// Animation from files: sequences from KF files, the KFM tool, and actor managers made from KFM
// files with their model NIF and KF sequences.

#include "AnimFixtures.h"

#include "platform/engine/animation/NiActorManager.h"
#include "platform/engine/stream/KfFormat.h"
#include "platform/engine/stream/KfmFormat.h"
#include "platform/engine/stream/NiStream.h"

#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Writes a small set of animation files to a temporary folder and reads them back at three levels:
// one sequence from a KF, the records of a KFM, and a whole actor manager. The fixture's SetUp
// writes the KF, the KFM and the model NIF that the tests share, with one record naming a KF that
// does not exist. Heights of bone0 at chosen times show that the right sequence was loaded and
// bound. The last test makes managers on several threads at once and compares their models.
constexpr unsigned int kBones = 3;

// A sequence that moves bone0 from (0, 0, 0) to (0, 0, height) over length seconds.
KfFormat::Sequence Lift(const char* name, float length, float height, KfFormat::CycleType cycle) {
    KfFormat::Sequence sequence;
    sequence.m_kName = name;
    sequence.m_eCycleType = cycle;
    sequence.m_fEndTime = length;
    // The text keys and the translation keys span the same 0 to length as the sequence, so the
    // bone reaches height exactly at its end.
    sequence.m_kTextKeys = {{0.0f, "start"}, {length, "end"}};
    KfFormat::TransformTrack track;
    track.m_kTargetName = "bone0";
    track.m_kTranslations = {{0.0f, {0, 0, 0}}, {length, {0, 0, height}}};
    // A single identity key keeps the bone unturned, so only its translation changes.
    track.m_kRotations = {{0.0f, NiQuaternion::IDENTITY}};
    sequence.m_kTracks.push_back(track);
    return sequence;
}

// Each test runs on a fresh fixture object, so SetUp writes the files anew and a test may add or
// change files without affecting the next.
class AnimFiles : public testing::Test {
protected:
    void SetUp() override {
        KfFormat::File kf;
        // The order matters: a KFM record picks a sequence by its index in the KF, so 0 is "idle",
        // rising 4 in 2 s, and 1 is "jump", rising 10 in 1 s.
        kf.m_kSequences = {Lift("idle", 2.0f, 4.0f, KfFormat::CYCLE_LOOP),
                           Lift("jump", 1.0f, 10.0f, KfFormat::CYCLE_CLAMP)};
        folder_.MakeFolder("pets/anims");
        ASSERT_TRUE(KfFormat::WriteFile(folder_.WindowsPath("pets/anims/cat.kf").c_str(), kf));

        // The model path names another folder: the model is looked up by its file name beside the KFM.
        kfm_.m_kModelPath = "cat.nif";
        kfm_.m_kModelRoot = "root";
        // Each record holds an id, a KF path relative to the KFM, the index within that KF, and
        // the transitions. Ids 0 and 1 share one file; id 5 leaves a gap in the ids and names a
        // file that is never written.
        kfm_.m_kSequences = {{0, "anims\\cat.kf", 0, {}},
                             {1, "anims\\cat.kf", 1, {{0, KfmFormat::TRANSITION_BLEND, 0.25f}}},
                             {5, "anims\\absent.kf", 0, {}}};
        WriteKfm("pets/cat.kfm", kfm_);

        NiStream stream;
        NiNodePtr model = anim_fixtures::MakeSkeleton(kBones);
        stream.InsertObject(model);
        ASSERT_TRUE(stream.Save(folder_.WindowsPath("pets/cat.nif").c_str()));
    }

    void WriteKfm(const char* relative, const KfmFormat::File& file) {
        // A failure here leaves only this helper: the calling test is marked failed but goes on
        // with its next statement.
        ASSERT_TRUE(KfmFormat::WriteFile(folder_.WindowsPath(relative).c_str(), file));
    }

    // Needs a manager whose model is loaded, since the root and bone0 are followed unchecked.
    float Height(const NiActorManager& manager) const {
        return manager.GetNIFRoot()->GetObjectByName("bone0")->GetTranslate().z;
    }

    pettest::TempDataFolder folder_;
    // The content of pets/cat.kfm, kept so that a test can copy it, change one field and write the
    // copy under another name.
    KfmFormat::File kfm_;
};

}  // namespace

TEST_F(AnimFiles, SequenceFromKfFileByIndexDrivesItsNode) {
    const std::string path = folder_.WindowsPath("pets/anims/cat.kf");
    NiControllerSequencePtr jump = NiControllerSequence::CreateFromFile(path.c_str(), 1);
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(jump->GetName(), "jump");
    EXPECT_EQ(jump->GetCycleType(), NiTimeController::CLAMP);
    ASSERT_EQ(jump->GetTextKeys().size(), 2u);
    EXPECT_EQ(jump->GetTextKeys()[1].m_kText, "end");

    NiNodePtr model = anim_fixtures::MakeSkeleton(kBones);
    // Bind returns the number of tracks that found their node; this sequence has just the one for
    // bone0.
    ASSERT_EQ(jump->Bind(model), 1u);
    jump->Activate(0.0f);
    // A quarter of the 1 s rise to 10 gives 2.5.
    jump->Update(0.25f);
    EXPECT_NEAR(model->GetObjectByName("bone0")->GetTranslate().z, 2.5f, 1e-4f);
    jump->Update(3.0f);  // clamped at the end
    EXPECT_NEAR(model->GetObjectByName("bone0")->GetTranslate().z, 10.0f, 1e-4f);

    // The file holds indices 0 and 1, so 2 is past the end. An index out of range, an absent file
    // and a null path each give a null sequence.
    EXPECT_EQ(NiControllerSequence::CreateFromFile(path.c_str(), 2), nullptr);
    EXPECT_EQ(NiControllerSequence::CreateFromFile(folder_.WindowsPath("pets/none.kf").c_str(), 0), nullptr);
    EXPECT_EQ(NiControllerSequence::CreateFromFile(nullptr, 0), nullptr);
}

TEST_F(AnimFiles, KfmToolReadsPathsRecordsAndIds) {
    NiKFMToolPtr tool = new NiKFMTool;
    const std::string path = folder_.WindowsPath("pets/cat.kfm");
    ASSERT_TRUE(tool->ReadFile(path.c_str()));
    // The base path keeps its trailing backslash, so full paths are formed by plain joining.
    const std::string base = folder_.WindowsPath("pets") + "\\";
    EXPECT_EQ(tool->GetBaseKFMPath(), base);
    EXPECT_EQ(tool->GetModelPath(), "cat.nif");
    EXPECT_EQ(tool->GetFullModelPath(), base + "cat.nif");
    EXPECT_EQ(tool->GetModelRoot(), "root");
    EXPECT_EQ(tool->GetSequenceIDs(), (std::vector<unsigned int>{0, 1, 5}));
    EXPECT_EQ(tool->GetFullKFFilename(1), base + "anims\\cat.kf");
    // An id without a record gives an empty name here and a null record below.
    EXPECT_EQ(tool->GetFullKFFilename(9), "");
    ASSERT_NE(tool->GetSequence(1), nullptr);
    EXPECT_EQ(tool->GetSequence(1)->m_iAnimIndex, 1);
    ASSERT_EQ(tool->GetSequence(1)->m_kTransitions.size(), 1u);
    EXPECT_EQ(tool->GetSequence(1)->m_kTransitions[0].m_eType, NiKFMTool::TRANSITION_BLEND);
    EXPECT_EQ(tool->GetSequence(9), nullptr);

    // Given without a trailing separator; the full path must still come out with one between
    // folder and file.
    tool->SetBaseKFMPath("D:\\other");
    EXPECT_EQ(tool->GetFullModelPath(), "D:\\other\\cat.nif");

    // A missing or malformed file leaves the tool empty.
    EXPECT_FALSE(tool->ReadFile(folder_.WindowsPath("pets/none.kfm").c_str()));
    // The tool held the records of cat.kfm until now, so this shows that a failed read also clears
    // what an earlier one left.
    EXPECT_TRUE(tool->GetModelPath().empty());
    EXPECT_EQ(tool->GetSequenceCount(), 0u);
    folder_.WriteFile("pets/bad.kfm", "KFM");
    EXPECT_FALSE(tool->ReadFile(folder_.WindowsPath("pets/bad.kfm").c_str()));
}

TEST_F(AnimFiles, ActorManagerFromKfmLoadsModelAndSequencesAndSwitches) {
    // With its default arguments Create loads the model and the sequences as well as the KFM.
    NiActorManagerPtr manager = NiActorManager::Create(folder_.WindowsPath("pets/cat.kfm").c_str());
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(manager->GetNIFRoot(), nullptr);
    EXPECT_EQ(manager->GetNIFRoot()->GetName(), "root");
    // The sequence whose KF file is absent is missing; the others are there.
    EXPECT_TRUE(manager->HasSequence(0));
    EXPECT_TRUE(manager->HasSequence(1));
    EXPECT_FALSE(manager->HasSequence(5));
    // The tool has a record for id 5, but a target needs a loaded sequence.
    EXPECT_FALSE(manager->SetTargetAnimation(5));

    ASSERT_TRUE(manager->SetTargetAnimation(0));
    manager->Update(0.0f);
    // Halfway through the 2 s rise to 4, hence 2.
    manager->Update(1.0f);
    EXPECT_EQ(manager->GetCurAnimation(), 0u);
    EXPECT_NEAR(Height(*manager), 2.0f, 1e-4f);
    ASSERT_TRUE(manager->SetTargetAnimation(1));
    EXPECT_EQ(manager->GetTargetAnimation(), 1u);
    EXPECT_EQ(manager->GetCurAnimation(), 0u);
    manager->Update(2.0f);
    // Sequence 1 started at the update at 2 s, so 0.5 s of its 1 s rise to 10 gives 5.
    manager->Update(2.5f);
    EXPECT_EQ(manager->GetCurAnimation(), 1u);
    EXPECT_NEAR(Height(*manager), 5.0f, 1e-4f);
}

TEST_F(AnimFiles, ActorManagerCreationFormsAndFailures) {
    const std::string kfmPath = folder_.WindowsPath("pets/cat.kfm");
    // Without loading, nothing but the tool.
    NiActorManagerPtr bare = NiActorManager::Create(kfmPath.c_str(), false, false);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->GetNIFRoot(), nullptr);
    EXPECT_FALSE(bare->HasSequence(0));

    // The model through a caller's stream, which may already hold it.
    NiStream stream;
    ASSERT_TRUE(stream.Load(bare->GetKFMTool()->GetFullModelPath().c_str()));
    // The stream was loaded by the caller just above, so the manager takes the object it already
    // holds as its root.
    ASSERT_TRUE(bare->LoadNIFFile(stream, false));
    EXPECT_EQ(bare->GetNIFRoot(), stream.GetObjectAt(0));
    NiStream deferred;
    ASSERT_TRUE(bare->LoadNIFFile(deferred, true, true));
    EXPECT_EQ(bare->GetNIFRoot(), deferred.GetObjectAt(0));
    // Succeeds although the KF of id 5 is absent: one missing file does not fail the whole load.
    EXPECT_TRUE(bare->LoadAllSequences(&deferred));
    EXPECT_TRUE(bare->HasSequence(1));

    // No KFM, no model file, no model named: no manager.
    EXPECT_EQ(NiActorManager::Create(folder_.WindowsPath("pets/none.kfm").c_str()), nullptr);
    // Each broken KFM differs from the working one in its model path alone, so that path is what
    // makes Create fail.
    KfmFormat::File noModelFile = kfm_;
    noModelFile.m_kModelPath = "gone.nif";
    WriteKfm("pets/gone.kfm", noModelFile);
    EXPECT_EQ(NiActorManager::Create(folder_.WindowsPath("pets/gone.kfm").c_str()), nullptr);
    KfmFormat::File unnamed = kfm_;
    unnamed.m_kModelPath.clear();
    WriteKfm("pets/unnamed.kfm", unnamed);
    EXPECT_EQ(NiActorManager::Create(folder_.WindowsPath("pets/unnamed.kfm").c_str()), nullptr);
}

TEST_F(AnimFiles, ManagersAreMadeOnLoadingThreadsAtOnce) {
    const std::string kfmPath = folder_.WindowsPath("pets/cat.kfm");
    constexpr int kThreads = 4;
    // Sized before the threads start: each thread writes only its own element and the vector never
    // reallocates, so no lock is needed.
    std::vector<NiActorManagerPtr> made(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        // The index is captured by value because the loop changes it while the threads run.
        threads.emplace_back([&made, &kfmPath, i] {
            NiActorManagerPtr manager = NiActorManager::Create(kfmPath.c_str(), false, false);
            NiStream stream;
            // Any failed step leaves the slot null, which the check after the joins reports with
            // the thread's index.
            if (manager && manager->LoadNIFFile(stream, true, true) && manager->LoadAllSequences(&stream))
                made[i] = manager;
        });
    }
    // All threads must have finished before the slots are read, and a std::thread destroyed while
    // still joinable ends the program.
    for (std::thread& thread : threads)
        thread.join();
    for (int i = 0; i < kThreads; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(made[i], nullptr);
        EXPECT_TRUE(made[i]->HasSequence(1));
        // Compares each pair once: managers made from the same files must not share a model, or
        // one would animate another's bones.
        for (int j = 0; j < i; ++j)
            EXPECT_NE(made[i]->GetNIFRoot(), made[j]->GetNIFRoot());
    }
    made[0]->SetTargetAnimation(1);
    made[0]->Update(0.0f);
    made[0]->Update(0.5f);
    EXPECT_NEAR(Height(*made[0]), 5.0f, 1e-4f);
}
