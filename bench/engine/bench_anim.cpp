// Animation update: 200 actor managers, each over its own 30-bone skeleton cloned from one source
// (as every actor clones its model's manager), advanced one frame at a time the way a visible actor
// is: the manager at the frame's time, then its model's scene update with controllers. Reported in
// microseconds per actor per frame.

#include "platform/engine/animation/NiActorManager.h"
#include "platform/engine/core/NiCloningProcess.h"
#include "platform/engine/scene/NiNode.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr unsigned int kActors = 200;
constexpr unsigned int kBones = 30;
constexpr float kFrame = 1.0f / 60.0f;

std::string BoneName(unsigned int bone) { return "bone" + std::to_string(bone); }

// A spine of bones, each one unit along x from its parent.
NiNode* MakeSkeleton() {
    NiNode* root = new NiNode;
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
NiControllerSequence* MakeSequence(const char* name, float length, float angle) {
    auto* sequence = new NiControllerSequence(name);
    sequence->SetKeyTimes(0.0f, length);
    for (unsigned int bone = 0; bone < kBones; ++bone) {
        std::vector<NiTransformInterpolator::RotKey> rotations;
        std::vector<NiTransformInterpolator::PosKey> translations;
        for (unsigned int key = 0; key <= 8; ++key) {
            const float time = length * key / 8.0f;
            const float swing = (key % 2 ? angle : -angle) * (1.0f + 0.01f * bone);
            rotations.push_back({time, NiQuaternion(swing, NiPoint3::UNIT_Z)});
            translations.push_back({time, NiPoint3(1.0f, 0.0f, key % 2 ? 0.1f : 0.0f)});
        }
        NiTransformInterpolatorPtr interpolator = new NiTransformInterpolator;
        interpolator->SetRotKeys(std::move(rotations));
        interpolator->SetPosKeys(std::move(translations));
        sequence->AddTrack(BoneName(bone).c_str(), interpolator);
    }
    return sequence;
}

void BM_ActorManagerUpdate(benchmark::State& state) {
    NiKFMToolPtr tool = new NiKFMTool;
    tool->SetModelPath("pet.nif");
    tool->AddSequence(0, "idle.kf", 0);
    tool->AddSequence(1, "walk.kf", 0);
    NiActorManagerPtr source = new NiActorManager(tool, false);
    source->ChangeNIFRoot(MakeSkeleton());
    source->ChangeSequence(0, MakeSequence("idle", 2.0f, 0.2f));
    source->ChangeSequence(1, MakeSequence("walk", 0.8f, 0.5f));

    std::vector<NiActorManagerPtr> actors;
    for (unsigned int i = 0; i < kActors; ++i) {
        NiCloningProcess cloning(NiCloningProcess::COPY_EXACT, NiCloningProcess::DEFAULT_HASH_SIZE);
        actors.emplace_back(source->Clone(&cloning));
        actors.back()->SetTargetAnimation(i % 2);
    }

    float time = 0.0f;
    for (auto _ : state) {
        time += kFrame;
        for (unsigned int i = 0; i < kActors; ++i) {
            NiActorManager* actor = actors[i];
            // Every tenth actor switches sequence each second, as pets change what they do.
            if (i % 10 == 0 && static_cast<int>(time) != static_cast<int>(time - kFrame))
                actor->SetTargetAnimation(1 - actor->GetCurAnimation());
            actor->Update(time);
            actor->GetNIFRoot()->Update(time);
        }
        benchmark::DoNotOptimize(actors.back()->GetNIFRoot()->GetWorldBound());
    }
    // Seconds per actor update, printed in the unit that fits (us).
    state.counters["per_actor"] = benchmark::Counter(static_cast<double>(state.iterations()) * kActors,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_ActorManagerUpdate)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
