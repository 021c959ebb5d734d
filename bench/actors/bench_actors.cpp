// The animated actors' per-frame work, each against the engine's bare work of the same kind, with
// repetitions interleaved at random:
// - 200 animated actors on a 30-bone model with two sequences (the model of bench/engine/bench_anim):
//   each actor's TickByWorld, then the cull pass over each actor, against 200 clones of the model's
//   actor manager, each manager updated and its model's scene updated. Neither side hangs under a
//   common node: under one, every node update would also merge the bounds of all its siblings on
//   the way up, on both sides alike. Target: at most 1.3 times the bare update.
// - 200 actors bound to client objects (the tests' recording client) walking over a terrain of about
//   100,000 triangles: each actor's TickByWorld, against PathModel::GetHeight at the same points.
//   Target: at most 1.5 times the bare heights. Beside it, the part of each step that faces the
//   next point (LookTo, with its log line and its report), alone.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "actors/KfmActor.h"
#include "app/core/AppFacts.h"
#include "bench/MedianRatio.h"
#include "files/KfmRes.h"
#include "files/ModelMgr.h"
#include "nav/PathModel.h"
#include "platform/engine/core/NiInit.h"
#include "platform/engine/scene/NiCamera.h"
#include "platform/engine/scene/NiCullingProcess.h"
#include "platform/engine/scene/NiVisibleArray.h"
#include "platform/engine/stream/KfFormat.h"
#include "tests/files/AssetFiles.h"
#include "tests/nav/MeshFixtures.h"
#include "tests/nav/TerrainScene.h"
#include "tests/support/RecordingClient.h"
#include "tests/support/TempDataFolder.h"
#include "world/World.h"

namespace {

constexpr unsigned int kActors = 200;
constexpr unsigned int kBones = 30;
constexpr float kFrame = 1.0f / 60.0f;

std::string BoneName(unsigned int bone) { return "bone" + std::to_string(bone); }

// A spine of bones, each one unit along x from its parent.
NiNodePtr MakeSkeleton() {
    NiNodePtr root = new NiNode;
    root->SetName("root");
    NiNode* parent = root;
    for (unsigned int i = 0; i < kBones; ++i) {
        NiNode* bone = new NiNode;
        bone->SetName(BoneName(i).c_str());
        bone->SetTranslate(1.0f, 0.0f, 0.0f);
        parent->AttachChild(bone);
        parent = bone;
    }
    return root;
}

// Every bone keyed at 9 times over the length: a sway about z and a bob along z.
KfFormat::Sequence MakeSequence(const char* name, float length, float angle) {
    KfFormat::Sequence sequence;
    sequence.m_kName = name;
    sequence.m_fEndTime = length;
    for (unsigned int bone = 0; bone < kBones; ++bone) {
        KfFormat::TransformTrack track;
        track.m_kTargetName = BoneName(bone);
        for (unsigned int key = 0; key <= 8; ++key) {
            const float time = length * key / 8.0f;
            const float swing = (key % 2 ? angle : -angle) * (1.0f + 0.01f * bone);
            track.m_kRotations.push_back({time, NiQuaternion(swing, NiPoint3::UNIT_Z)});
            track.m_kTranslations.push_back({time, NiPoint3(1.0f, 0.0f, key % 2 ? 0.1f : 0.0f)});
        }
        sequence.m_kTracks.push_back(track);
    }
    return sequence;
}

// The model's files: the skeleton, "idle" (0) and "walk" (1), and their description.
std::string WriteModel(const pettest::TempDataFolder& folder) {
    restest::SaveNif(folder.WindowsPath("pet.nif"), {MakeSkeleton()});
    KfFormat::File idle, walk;
    idle.m_kSequences.push_back(MakeSequence("idle", 2.0f, 0.2f));
    walk.m_kSequences.push_back(MakeSequence("walk", 0.8f, 0.5f));
    KfFormat::WriteFile(folder.WindowsPath("idle.kf").c_str(), idle);
    KfFormat::WriteFile(folder.WindowsPath("walk.kf").c_str(), walk);
    restest::SaveKfm(folder.WindowsPath("pet.kfm"), "pet.nif", {{0, "idle.kf", 0}, {1, "walk.kf", 0}});
    return folder.WindowsPath("pet.kfm");
}

// Every tenth actor switches sequence each second, as pets change what they do.
bool SwitchesNow(unsigned int i, float time) {
    return i % 10 == 0 && static_cast<int>(time) != static_cast<int>(time - kFrame);
}

struct AnimatedCrowd {
    explicit AnimatedCrowd(const std::string& kfm) {
        for (unsigned int i = 0; i < kActors; ++i) {
            KfmActorPtr actor = new KfmActor;
            actor->SetModel(kfm.c_str());
            actor->PlayAnimationByID(i % 2);
            actor->SetPositionXYZ(static_cast<float>(i % 20) * 50.0f, static_cast<float>(i / 20) * 50.0f, 0.0f);
            actors.push_back(actor);
            playing.push_back(i % 2);
        }
        // Far enough above to see them all.
        camera = new NiCamera;
        camera->SetTranslate(500.0f, 250.0f, 3000.0f);
        NiMatrix3 down;
        down.SetCol(0, NiPoint3(0.0f, 0.0f, -1.0f));
        down.SetCol(1, NiPoint3(0.0f, 1.0f, 0.0f));
        down.SetCol(2, NiPoint3(1.0f, 0.0f, 0.0f));
        camera->SetRotate(down);
        camera->Update(0.0f);
    }

    void Frame() {
        time += kFrame;
        for (unsigned int i = 0; i < kActors; ++i) {
            if (SwitchesNow(i, time)) {
                playing[i] = 1 - playing[i];
                actors[i]->PlayAnimationByID(playing[i]);
            }
            actors[i]->TickByWorld(kFrame);
        }
        visible.RemoveAll();
        for (const KfmActorPtr& actor : actors)
            culler.Process(camera, actor);
    }

    std::vector<KfmActorPtr> actors;
    std::vector<uint32_t> playing;
    NiCameraPtr camera;
    NiVisibleArray visible;
    NiCullingProcess culler{&visible};
    float time = 0.0f;
};

struct BareManagers {
    explicit BareManagers(KfmRes& model) {
        for (unsigned int i = 0; i < kActors; ++i) {
            managers.push_back(model.CloneActorManager());
            managers.back()->SetTargetAnimation(i % 2);
        }
    }

    void Frame() {
        time += kFrame;
        for (unsigned int i = 0; i < kActors; ++i) {
            NiActorManager* manager = managers[i];
            if (SwitchesNow(i, time))
                manager->SetTargetAnimation(1 - manager->GetCurAnimation());
            manager->Update(time);
            manager->GetNIFRoot()->Update(time);
        }
    }

    std::vector<NiActorManagerPtr> managers;
    float time = 0.0f;
};

// Two terrain shapes of 51,200 triangles each, side by side; the navigation mesh is the second's,
// where the actors walk. Gentle hills, so that every walk is one straight leg.
struct WalkingCrowd {
    WalkingCrowd() : world(new World("bench")) {
        navtest::HeightField west, east;
        for (navtest::HeightField* field : {&west, &east}) {
            field->columns = 160;
            field->rows = 160;
            field->size = 25.0f;
            field->originY = -2000.0f;
            field->height = [](float x, float y) { return 30.0f * std::sin(x * 0.002f) * std::cos(y * 0.0015f); };
        }
        west.originX = -4000.0f;
        east.originX = 0.0f;
        model = world->GetPathModel();
        model->SetTerrain(
            navtest::MakeTerrain({navtest::MakeShape(west.Triangles()), navtest::MakeShape(east.Triangles())}));
        for (unsigned int i = 0; i < kActors; ++i) {
            KfmActorPtr actor = new KfmActor;
            actor->SetWorld(world);
            actor->BindHostObject(i, 1);
            actor->SetMoveSpeed(150.0f);
            actor->SetNotifyArrival(1);
            // Walks of about 800 units, short enough for the cell search's limit on this mesh.
            const float x = 200.0f + 300.0f * static_cast<float>(i % 10);
            const float y = -1800.0f + 18.0f * static_cast<float>(i);
            starts.emplace_back(x, y, 0.0f);
            ends.emplace_back(x + 800.0f, y + 150.0f, 0.0f);
            actors.push_back(actor);
            Plan(i);
        }
    }

    // Starts actor i on its walk again; the bare heights follow it at the same speed.
    void Plan(unsigned int i) {
        const NiPoint3 start(starts[i].x, starts[i].y, model->GetHeight(starts[i].x, starts[i].y));
        actors[i]->Teleport(&start);
        actors[i]->DefaultGenPath2(&start, &ends[i], 0);
    }

    PathModel* model;
    WorldPtr world;
    std::vector<KfmActorPtr> actors;
    std::vector<NiPoint3> starts;
    std::vector<NiPoint3> ends;
};

void BM_ActorsTickAndCull(benchmark::State& state, AnimatedCrowd* crowd) {
    for (auto _ : state)
        crowd->Frame();
    state.counters["per_actor"] = benchmark::Counter(static_cast<double>(state.iterations()) * kActors,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_BareManagerUpdate(benchmark::State& state, BareManagers* bare) {
    for (auto _ : state)
        bare->Frame();
    state.counters["per_actor"] = benchmark::Counter(static_cast<double>(state.iterations()) * kActors,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_WalkingTicks(benchmark::State& state, WalkingCrowd* crowd) {
    for (auto _ : state) {
        for (const KfmActorPtr& actor : crowd->actors)
            actor->TickByWorld(kFrame);
        // The client's log keeps everything it was told.
        pettest::RecordingClient::Get().ClearLog();
        if (!crowd->actors.front()->IsWalking()) {
            state.PauseTiming();
            for (unsigned int i = 0; i < kActors; ++i)
                crowd->Plan(i);
            state.ResumeTiming();
        }
    }
}

// What every walking step does to face its next point, alone: each actor, already facing its goal,
// looks there again, and writes its log line and reports its turn finished as a walking step does.
void BM_FacingAlone(benchmark::State& state, WalkingCrowd* crowd) {
    std::vector<KfmActorPtr> facing;
    for (unsigned int i = 0; i < kActors; ++i) {
        KfmActorPtr actor = new KfmActor;
        actor->BindHostObject(i, 1);
        actor->SetPosition(&crowd->starts[i]);
        actor->LookTo(&crowd->ends[i]);
        for (int tick = 0; tick < 60; ++tick)
            actor->TickByWorld(kFrame);
        facing.push_back(actor);
    }
    for (auto _ : state) {
        for (unsigned int i = 0; i < kActors; ++i)
            facing[i]->LookTo(&crowd->ends[i]);
        pettest::RecordingClient::Get().ClearLog();
    }
}

// The same points the actors stand on, one step further each frame, straight down to the ground.
void BM_BareHeights(benchmark::State& state, WalkingCrowd* crowd) {
    std::vector<NiPoint3> at = crowd->starts;
    std::vector<NiPoint3> step;
    for (unsigned int i = 0; i < kActors; ++i) {
        NiPoint3 direction = crowd->ends[i] - crowd->starts[i];
        direction.z = 0.0f;
        step.push_back(direction.UnitVector() * (150.0f * kFrame));
    }
    float sum = 0.0f;
    for (auto _ : state) {
        for (unsigned int i = 0; i < kActors; ++i) {
            at[i] += step[i];
            sum += crowd->model->GetHeight(at[i].x, at[i].y);
        }
        if ((at.front() - crowd->ends.front()).Length() < 150.0f)
            at = crowd->starts;
    }
    benchmark::DoNotOptimize(sum);
}

}  // namespace

int main(int argc, char** argv) {
    NiInit();
    AppFacts::Reset();
    {
        const pettest::TempDataFolder folder;
        ModelMgr cache;
        const std::string kfm = WriteModel(folder);
        KfmRes* model = cache.GetKfmRes(kfm);
        model->Load();
        AnimatedCrowd animated(kfm);
        BareManagers bare(*model);
        WalkingCrowd walking;

        benchmark::RegisterBenchmark("ActorsTickAndCull", BM_ActorsTickAndCull, &animated)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime()
            ->MinTime(0.3)
            ->Repetitions(9);
        benchmark::RegisterBenchmark("BareManagerUpdate", BM_BareManagerUpdate, &bare)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime()
            ->MinTime(0.3)
            ->Repetitions(9);
        benchmark::RegisterBenchmark("WalkingTicks", BM_WalkingTicks, &walking)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime()
            ->MinTime(0.3)
            ->Repetitions(9);
        benchmark::RegisterBenchmark("FacingAlone", BM_FacingAlone, &walking)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime()
            ->MinTime(0.3)
            ->Repetitions(9);
        benchmark::RegisterBenchmark("BareHeights", BM_BareHeights, &walking)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime()
            ->MinTime(0.3)
            ->Repetitions(9);
        const std::map<std::string, double> medians = petbench::RunInterleavedMedians(argc, argv);
        std::printf(
            "%u animated actors, tick and cull against bare manager and scene updates (medians): %.1f us "
            "against %.1f us, ratio %.3f (target at most 1.3)\n",
            kActors, petbench::MedianOf(medians, "ActorsTickAndCull"), petbench::MedianOf(medians, "BareManagerUpdate"),
            petbench::MedianRatio(medians, "ActorsTickAndCull", "BareManagerUpdate"));
        std::printf(
            "%u bound actors walking on about 100,000 triangles, ticks against bare ground heights "
            "(medians): %.1f us against %.1f us, ratio %.3f (target at most 1.5)\n",
            kActors, petbench::MedianOf(medians, "WalkingTicks"), petbench::MedianOf(medians, "BareHeights"),
            petbench::MedianRatio(medians, "WalkingTicks", "BareHeights"));
        std::printf("of which facing the next point on every step (medians): %.1f us, %.3f of the bare heights\n",
                    petbench::MedianOf(medians, "FacingAlone"),
                    petbench::MedianRatio(medians, "FacingAlone", "BareHeights"));
    }
    NiShutdown();
    return 0;
}
