// The transparency sorter's depth sort of 1,000 and of 10,000 blending geometries at random depths,
// scene after scene (the scene's queue handed over, the depths along the camera's view, the sort),
// against the same depths taken from the same geometries into (depth, geometry) pairs and put in
// order by std::sort. A third run adds the sorter's registration of the visible array, which also
// reads each geometry's alpha property. Reports the ratios of the medians.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench/MedianRatio.h"
#include "platform/engine/core/NiInit.h"
#include "platform/engine/core/NiMemory.h"
#include "platform/engine/scene/NiAlphaProperty.h"
#include "platform/engine/scene/NiCamera.h"
#include "platform/engine/scene/NiNode.h"
#include "platform/engine/scene/NiTriShape.h"
#include "platform/engine/scene/NiVisibleArray.h"
#include "render/KivAlphaAccumulator.h"

namespace {

// One scene's blending geometry in a visible array, as a cull leaves it, and the camera.
struct Scene {
    explicit Scene(unsigned int count) : visible(count, 1024) {
        // Seeding with the count gives the same depths on each run, so results can be compared
        // between runs.
        std::mt19937 random(count);
        std::uniform_real_distribution<float> spread(-500.0f, 500.0f);
        root = new NiNode;
        NiAlphaProperty* alpha = new NiAlphaProperty;
        alpha->SetFlags(0xED);
        // One property on the root serves all the shapes; UpdateProperties below passes it down to
        // them.
        root->AttachProperty(alpha);
        for (unsigned int i = 0; i < count; ++i) {
            NiPoint3* vertices = NiAlloc<NiPoint3>(3);
            unsigned short* triangles = NiAlloc<unsigned short>(3);
            for (unsigned short corner = 0; corner < 3; ++corner) {
                // Each shape is the same small triangle, (0,0), (1,1), (2,0). Only the random
                // translation sets their depths apart.
                vertices[corner] = NiPoint3(float(corner), float(corner % 2), 0.0f);
                triangles[corner] = corner;
            }
            NiTriShape* shape = new NiTriShape(3, vertices, nullptr, nullptr, nullptr, 0, 1, triangles);
            shape->GetModelData()->ComputeBound();
            shape->SetTranslate(spread(random), spread(random), spread(random));
            root->AttachChild(shape);
        }
        // The sorts read world bounds, which are valid only after this update, so it has to follow
        // the last AttachChild.
        root->Update(0.0f);
        root->UpdateProperties();
        for (unsigned int i = 0; i < count; ++i)
            visible.Add(*static_cast<NiGeometry*>(root->GetAt(i)));

        camera = new NiCamera;
        NiMatrix3 turn;
        // A turn about an oblique axis gives the view direction a part in x, y and z, so no term
        // of the depth drops out.
        turn.MakeRotation(0.7f, NiPoint3(0.3f, 0.5f, 0.8f).UnitVector());
        camera->SetRotate(turn);
        camera->Update(0.0f);
    }

    // The root owns the shapes that the visible array refers to. Being declared first, it is
    // destroyed last.
    NiNodePtr root;
    NiVisibleArray visible;
    NiCameraPtr camera;
};

// The sorter with the scene's queue handed to it as registration leaves it.
class QueuedSorter : public KivAlphaAccumulator {
public:
    // Stands in for registration by filling the queue directly, which leaves the reading of alpha
    // properties out of the time. The camera has to be set before Sort, which takes depths along
    // its view.
    void SortScene(const Scene& scene) {
        m_pkCamera = scene.camera;
        const unsigned int count = scene.visible.GetCount();
        for (unsigned int i = 0; i < count; ++i)
            m_kQueue.push_back(scene.visible.GetAt(i));
        Sort();
        // Without this the next iteration would sort the geometries twice over: 2,000 entries
        // instead of 1,000.
        m_kQueue.clear();
        m_pkCamera = nullptr;
    }
    // Reads the sorted items, not the queue, so it still works after SortScene has cleared the
    // queue. It needs an earlier sort of at least one geometry.
    NiGeometry* First() const { return m_ppkItems[0]; }
};

void SorterSort(benchmark::State& state, Scene* scene) {
    // One sorter serves all iterations, so making it is not part of the measured time.
    const NiPointer<QueuedSorter> sorter = new QueuedSorter;
    for (auto _ : state) {
        sorter->SortScene(*scene);
        benchmark::DoNotOptimize(sorter->First());
        benchmark::ClobberMemory();
    }
}

void SorterScenes(benchmark::State& state, Scene* scene) {
    const KivAlphaAccumulatorPtr sorter = new KivAlphaAccumulator;
    for (auto _ : state) {
        // A whole scene through the public calls, which have to come in this order: the camera
        // first, then the geometry, then the finish.
        sorter->StartAccumulating(scene->camera);
        sorter->RegisterObjectArray(scene->visible);
        sorter->FinishAccumulating();
        benchmark::ClobberMemory();
    }
}

void StdSortPairs(benchmark::State& state, Scene* scene) {
    std::vector<std::pair<float, NiGeometry*>> pairs;
    const unsigned int count = scene->visible.GetCount();
    for (auto _ : state) {
        // Column 0 of the world rotation is the direction the camera looks in. The dot product
        // with a bound's centre is the depth: direction (1, 0, 0) and centre (5, 2, 3) give 5. The
        // camera's position is left out, as it would shift all depths equally and not change their
        // order.
        const NiPoint3 d = scene->camera->GetWorldRotate().GetCol(0);
        // clear keeps the vector's memory, so only the first iteration pays for its growth.
        pairs.clear();
        for (unsigned int i = 0; i < count; ++i) {
            NiGeometry* geometry = scene->visible.GetAt(i);
            const NiPoint3& c = geometry->GetWorldBound().GetCenter();
            pairs.emplace_back(c.y * d.y + c.x * d.x + c.z * d.z, geometry);
        }
        // Smallest depth first. Only the depth is compared, so geometries at equal depth may come
        // out in any order.
        std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        benchmark::DoNotOptimize(pairs.data());
        benchmark::ClobberMemory();
    }
}

void Report(const std::map<std::string, double>& medians, const std::string& size) {
    // The names are put together as in main, such as "SorterSort1000"; a change to one has to be
    // made in the other. If any of the three is missing, nothing is printed for that size.
    const auto sort = medians.find("SorterSort" + size);
    const auto scene = medians.find("SorterScene" + size);
    const auto peer = medians.find("StdSort" + size);
    if (sort == medians.end() || scene == medians.end() || peer == medians.end())
        return;
    std::printf(
        "%s blending geometries (medians): the sorter's sort %.1f us, std::sort of pairs %.1f us, ratio %.3f "
        "(target at most 1.25); with registration %.1f us, ratio %.3f\n",
        size.c_str(), sort->second, peer->second, sort->second / peer->second, scene->second,
        scene->second / peer->second);
}

}  // namespace

int main(int argc, char** argv) {
    NiInit();
    {
        // The inner block destroys both scenes before NiShutdown, as their engine objects have to
        // be freed while the engine is still up.
        Scene small(1000);
        Scene large(10000);
        const std::pair<std::string, Scene*> scenes[] = {{"1000", &small}, {"10000", &large}};
        for (const auto& [size, scene] : scenes) {
            const std::pair<std::string, void (*)(benchmark::State&, Scene*)> runs[] = {
                {"SorterSort", SorterSort}, {"SorterScene", SorterScenes}, {"StdSort", StdSortPairs}};
            // The benchmarks keep only the scene's address, so the scenes have to outlive
            // RunInterleavedMedians below.
            for (const auto& [name, run] : runs)
                benchmark::RegisterBenchmark((name + size).c_str(), run, scene)
                    ->Unit(benchmark::kMicrosecond)
                    ->UseRealTime()
                    ->MinTime(0.2)
                    ->Repetitions(15);
        }
        const std::map<std::string, double> medians = petbench::RunInterleavedMedians(argc, argv);
        Report(medians, "1000");
        Report(medians, "10000");
    }
    NiShutdown();
    return 0;
}
