// The scene update of 100 moving, turning models, each a node over a model of a 200-triangle mesh
// with its "trail_top" and "trail_tail" nodes, with a started trail on each (an effect node beside
// the model) against the same models without trails. The models stand in for static actors, which
// carry their trails the same way. Reports the ratio of the medians, and that of the same models
// with trails built but not started: the engine's update of the effect nodes and their ribbons,
// which a trail costs before any work of its own.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "actors/EffectDesc.h"
#include "actors/GfxEffectNode.h"
#include "actors/GfxTrailEffect.h"
#include "bench/MedianRatio.h"
#include "platform/engine/core/NiInit.h"
#include "platform/engine/core/NiMemory.h"
#include "platform/engine/scene/NiNode.h"
#include "platform/engine/scene/NiTriShape.h"

namespace {

constexpr int kActors = 100;

// A grid of 10 x 10 cells, two triangles each.
NiTriShape* MakeMesh() {
    constexpr int kSide = 11;
    NiPoint3* vertices = NiAlloc<NiPoint3>(kSide * kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            vertices[y * kSide + x] = NiPoint3(float(x) * 5.0f, float(y) * 5.0f, 0.0f);
    unsigned short* list = NiAlloc<unsigned short>(200 * 3);
    int at = 0;
    for (int y = 0; y + 1 < kSide; ++y)
        for (int x = 0; x + 1 < kSide; ++x) {
            const unsigned short a = static_cast<unsigned short>(y * kSide + x);
            const unsigned short c = static_cast<unsigned short>(a + kSide);
            for (unsigned short corner : {a, static_cast<unsigned short>(a + 1), static_cast<unsigned short>(c + 1), a,
                                          static_cast<unsigned short>(c + 1), c})
                list[at++] = corner;
        }
    NiTriShape* mesh = new NiTriShape(kSide * kSide, vertices, nullptr, nullptr, nullptr, 0, 200, list);
    mesh->GetModelData()->ComputeBound();
    return mesh;
}

// The models under one root, each with its trail when asked.
struct Crowd {
    enum Trails { kNone, kStopped, kStarted };

    explicit Crowd(Trails trails) {
        root = new NiNode;
        for (int i = 0; i < kActors; ++i) {
            NiNode* actor = new NiNode;
            root->AttachChild(actor);
            NiNode* model = new NiNode;
            actor->AttachChild(model);
            model->AttachChild(MakeMesh());
            NiNode* top = new NiNode;
            top->SetName("trail_top");
            top->SetTranslate(0.0f, 0.0f, 60.0f);
            model->AttachChild(top);
            NiNode* tail = new NiNode;
            tail->SetName("trail_tail");
            tail->SetTranslate(0.0f, 0.0f, 20.0f);
            model->AttachChild(tail);
            actors.push_back(actor);
            if (trails != kNone) {
                root->Update(0.0f);
                const EffectDesc desc(top, tail, "");
                GfxEffectNode* node = new GfxEffectNode(&desc);
                actor->AttachChild(node);
                if (trails == kStarted)
                    node->GetEffect()->Start();
            }
        }
        root->Update(0.0f);
        root->UpdateProperties();
        root->UpdateEffects();
    }

    // Every model moves along its own circle and turns to follow it; then the scene's update.
    void Update(float time) {
        for (int i = 0; i < kActors; ++i) {
            const float angle = time * 2.0f + float(i);
            actors[size_t(i)]->SetTranslate(std::cos(angle) * 300.0f, std::sin(angle) * 300.0f, 0.0f);
            NiMatrix3 heading;
            heading.MakeZRotation(angle);
            actors[size_t(i)]->SetRotate(heading);
        }
        root->Update(time);
    }

    NiNodePtr root;
    std::vector<NiNode*> actors;
};

void Frames(benchmark::State& state, Crowd* crowd) {
    float time = 0.0f;
    for (auto _ : state) {
        time += 1.0f / 60.0f;
        crowd->Update(time);
        benchmark::ClobberMemory();
    }
}

}  // namespace

int main(int argc, char** argv) {
    NiInit();
    {
        Crowd trails(Crowd::kStarted);
        Crowd stopped(Crowd::kStopped);
        Crowd plain(Crowd::kNone);
        for (const auto& [name, crowd] : {std::pair<const char*, Crowd*>{"UpdateWithTrails", &trails},
                                          {"UpdateWithStoppedTrails", &stopped},
                                          {"UpdateWithoutTrails", &plain}}) {
            benchmark::RegisterBenchmark(name, Frames, crowd)
                ->Unit(benchmark::kMicrosecond)
                ->UseRealTime()
                ->MinTime(0.3)
                ->Repetitions(9);
        }
        const std::map<std::string, double> medians = petbench::RunInterleavedMedians(argc, argv);
        const double with = petbench::MedianRatio(medians, "UpdateWithTrails", "UpdateWithoutTrails");
        const double still = petbench::MedianRatio(medians, "UpdateWithStoppedTrails", "UpdateWithoutTrails");
        if (with == with && still == still) {
            std::printf(
                "Scene update of %d moving models (medians): with started trails %.1f us, with stopped trails %.1f "
                "us, without %.1f us; started / without %.3f (target at most 2.0), stopped / without %.3f\n",
                kActors, petbench::MedianOf(medians, "UpdateWithTrails"),
                petbench::MedianOf(medians, "UpdateWithStoppedTrails"),
                petbench::MedianOf(medians, "UpdateWithoutTrails"), with, still);
        }
    }
    NiShutdown();
    return 0;
}
