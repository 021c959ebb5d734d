// A world's frame and its screen texts in a started library at 1024 x 768, each against the same work
// driven straight through the engine, with repetitions interleaved at random:
// - the frame: 2,000 small textured meshes under the world node and 200 blob shadows, one camera.
//   World::Update, World::UpdateScene and World::Render against the scene root's four update passes,
//   a cull and draw with the same camera and culling process and the 200 immediate shadow draws;
//   both inside the same frame bracket. Target: at most 1.1 times the engine's frame time.
// - the texts: World::AddScreenText for 1,000 points, then the batch emptied, against a bare loop of
//   the engine camera's world-to-screen over the same points. Target: at most 1.5 times, and no
//   allocation once the queue has reached its size. Also against the same loop copying each text
//   into a kept store, the least a queued text costs.
// - the actor picks: World::PickActor at 200 random window points over 500 static actors of 500
//   triangles each, in a world of their own, against a brute force along the same rays that tests
//   every triangle of every actor (in world space, computed beforehand) and keeps the nearest hit.
//   Target: at least 50 times faster.
// - the tag points: World::LoadTagPoints of 1,000 NPC tags over three NPC types (the tag file and
//   the NPC files read, the tag actors made with their models), against making the same 1,000
//   actors with the same IWorld and PetActor calls from values in memory. The tags are purged
//   between repetitions, untimed. Target: at most 1.5 times.

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <new>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "actors/PetActorInternal.h"
#include "actors/ShadowManager.h"
#include "app/GameApp.h"
#include "app/core/TextUtil.h"
#include "bench/CheckerTexture.h"
#include "bench/MedianRatio.h"
#include "platform/engine/core/NiMemory.h"
#include "platform/engine/images/NiPixelData.h"
#include "platform/engine/images/NiSourceTexture.h"
#include "platform/engine/math/NiRay.h"
#include "platform/engine/renderer/NiFontDescription.h"
#include "platform/engine/scene/NiMaterialProperty.h"
#include "platform/engine/scene/NiTexturingProperty.h"
#include "platform/win/HostWindow.h"
#include "platform/win/WinTestHooks.h"
#include "tests/files/AssetFiles.h"
#include "world/World.h"

namespace {

std::atomic<bool> g_countAllocations{false};
std::atomic<long> g_allocations{0};

// Out of line, so that the compiler does not pair the allocation and the release itself.
[[gnu::noinline]] void* CountedAlloc(std::size_t size) {
    if (g_countAllocations.load(std::memory_order_relaxed))
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}

[[gnu::noinline]] void CountedFree(void* block) { std::free(block); }

}  // namespace

// Every allocation of the program passes here, so that the texts' frame can be shown to make none.
void* operator new(std::size_t size) {
    if (void* block = CountedAlloc(size))
        return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* block) noexcept { CountedFree(block); }
void operator delete[](void* block) noexcept { CountedFree(block); }
void operator delete(void* block, std::size_t) noexcept { CountedFree(block); }
void operator delete[](void* block, std::size_t) noexcept { CountedFree(block); }

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kColumns = 50;
constexpr int kRows = 40;  // 2,000 meshes
constexpr int kTextures = 8;
constexpr int kShadows = 200;
constexpr int kTextPoints = 1000;
constexpr float kStep = 1.0f / 60.0f;

// A textured square of side 8 in the plane z = 0, centred on (x, y), facing +z.
NiTriShapePtr MakeMesh(float x, float y) {
    NiPoint3* vertices = NiAlloc<NiPoint3>(4);
    NiPoint2* uvs = NiAlloc<NiPoint2>(4);
    unsigned short* triangles = NiAlloc<unsigned short>(6);
    vertices[0] = NiPoint3(x - 4.0f, y - 4.0f, 0.0f);
    vertices[1] = NiPoint3(x + 4.0f, y - 4.0f, 0.0f);
    vertices[2] = NiPoint3(x + 4.0f, y + 4.0f, 0.0f);
    vertices[3] = NiPoint3(x - 4.0f, y + 4.0f, 0.0f);
    const NiPoint2 corners[4] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
    const unsigned short list[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 4; ++i)
        uvs[i] = corners[i];
    for (int i = 0; i < 6; ++i)
        triangles[i] = list[i];
    NiTriShapePtr mesh = new NiTriShape(4, vertices, nullptr, nullptr, uvs, 1, 2, triangles);
    mesh->GetModelData()->ComputeBound();
    return mesh;
}

// A started library with one world, its camera over the grid of meshes and the shadows on it.
struct Scene {
    std::filesystem::path folder;
    HWND window = nullptr;
    GameApp* app = nullptr;
    Camera* camera = nullptr;
    World* world = nullptr;
    std::vector<NiTriShape*> shadows;
    std::vector<NiPoint3> textPoints;

    bool Start() {
        folder = std::filesystem::temp_directory_path() / ("bench-world-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "data");
        NiFontDescription font;
        font.name = "help";
        font.pixelHeight = font.lineHeight = 8;
        font.ascent = 8;
        font.atlasWidth = font.atlasHeight = 1;
        font.atlas.assign(1, 0xFF);
        font.WriteFile((folder / "data" / "help.nff").c_str());
        const std::string shadow = restest::Bmp(16, 16);
        FILE* file = std::fopen((folder / "data" / "shadow.bmp").c_str(), "wb");
        if (file) {
            std::fwrite(shadow.data(), 1, shadow.size(), file);
            std::fclose(file);
        }
        WinTest::SetCurrentDirectory(("C:" + folder.string()).c_str());

        window = CreateHostWindow("bench_world", kWidth, kHeight, false);
        InitSys();
        app = static_cast<GameApp*>(GetSys());
        app->SetDataPath("data\\");
        IRaster* raster = app->Init(window, 0, 0);
        if (!raster || !GetShadowManager() || !GetShadowManager()->GetSharedQuad())
            return false;

        camera = static_cast<Camera*>(app->CreateCamera("MainCamera", raster));
        const ProjectionParams projection{static_cast<float>(kWidth) / kHeight, 45.0f, 10.0f, 5000.0f};
        camera->SetProjection(&projection);
        const NiPoint3 eye(0.0f, 0.0f, 700.0f);
        const NiPoint3 target(0.0f, 0.0f, 0.0f);
        const NiPoint3 up(0.0f, 1.0f, 0.0f);
        camera->SetPosition(&eye);
        camera->LookAtUp(&target, &up);

        world = static_cast<World*>(app->CreateWorld("bench"));
        std::vector<NiTexturingPropertyPtr> texturing;
        for (int i = 0; i < kTextures; ++i)
            texturing.push_back(new NiTexturingProperty(MakeCheckerTexture(i, 31)));
        NiMaterialPropertyPtr material = new NiMaterialProperty;
        material->SetEmittance(NiColor(1.0f, 1.0f, 1.0f));
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                const float x = (column - kColumns / 2) * 10.0f + 5.0f;
                const float y = (row - kRows / 2) * 10.0f + 5.0f;
                NiTriShapePtr mesh = MakeMesh(x, y);
                mesh->AttachProperty(texturing[(row * kColumns + column) % kTextures]);
                mesh->AttachProperty(material);
                world->GetWorldNode()->AttachChild(mesh);
            }
        }
        const NiPoint3 normal(0.0f, 0.0f, 1.0f);
        const float size = 5.0f;
        for (int i = 0; i < kShadows; ++i) {
            const NiPoint3 position((i % 20 - 10) * 24.0f, (i / 20 - 5) * 36.0f, 1.0f);
            const int32_t index = GetShadowManager()->Add(&position, &normal, &size);
            shadows.push_back(GetShadowManager()->GetSlot(static_cast<uint32_t>(index))->GetQuad());
        }
        for (int i = 0; i < kTextPoints; ++i)
            textPoints.emplace_back((i % 40 - 20) * 12.0f, (i / 40 - 12) * 15.0f, 10.0f);
        // The first frame makes the camera the world's current one, for the texts.
        world->Update(kStep);
        world->UpdateScene();
        DrawWorld();
        return true;
    }

    void DrawWorld() {
        app->BeginFrame();
        camera->BeginRender();
        world->Render(camera);
        camera->EndRender();
        app->EndFrame();
    }

    void Stop() {
        if (app) {
            app->Release();
            ShutdownSys();
        }
        if (window)
            DestroyHostWindow(window);
        WinTest::ResetCurrentDirectory();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

Scene g_scene;

void BM_WorldFrame(benchmark::State& state) {
    for (auto _ : state) {
        g_scene.world->Update(kStep);
        g_scene.world->UpdateScene();
        g_scene.DrawWorld();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_EngineFrame(benchmark::State& state) {
    NiNode* root = g_scene.world->GetSceneRoot();
    Camera* camera = g_scene.camera;
    NiCamera* view = camera->GetNiCamera();
    NiDX9Renderer* renderer = camera->GetRenderer();
    float time = 0.0f;
    for (auto _ : state) {
        time += kStep;
        root->Update(time, true);
        root->UpdateProperties();
        root->UpdateEffects();
        root->UpdateWorldBoundPass();
        g_scene.app->BeginFrame();
        camera->BeginRender();
        renderer->CullAndDraw(view, root, *camera->GetCullingProcess());
        renderer->SetCameraData(view);
        for (NiTriShape* shadow : g_scene.shadows)
            renderer->RenderImmediate(shadow);
        camera->EndRender();
        g_scene.app->EndFrame();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void QueueTexts() {
    World* world = g_scene.world;
    for (const NiPoint3& point : g_scene.textPoints)
        world->AddScreenText(&point.x, "caption of an actor", 0xFFFFFFFF);
    world->DrawScreenTexts();
}

void BM_WorldScreenTexts(benchmark::State& state) {
    for (auto _ : state)
        QueueTexts();
}

void BM_EngineWorldToScreen(benchmark::State& state) {
    const NiCamera* view = g_scene.camera->GetNiCamera();
    for (auto _ : state) {
        int32_t sum = 0;
        for (const NiPoint3& point : g_scene.textPoints) {
            float x = 0.0f, y = 0.0f;
            if (view->WorldPtToScreenPt(point, x, y, 1e-5f) != NiCamera::SCREEN_BEHIND)
                sum += static_cast<int32_t>(kWidth * x) + static_cast<int32_t>((1.0f - y) * kHeight);
        }
        benchmark::DoNotOptimize(sum);
    }
}

// The same loop, and each point's text copied into a kept store as the world's queue must copy it:
// what a queued text costs at the least.
void BM_EngineWorldToScreenAndCopy(benchmark::State& state) {
    const NiCamera* view = g_scene.camera->GetNiCamera();
    std::vector<char> store(kTextPoints * 32);
    const char* text = "caption of an actor";
    benchmark::DoNotOptimize(text);
    for (auto _ : state) {
        int32_t sum = 0;
        size_t used = 0;
        for (const NiPoint3& point : g_scene.textPoints) {
            float x = 0.0f, y = 0.0f;
            if (view->WorldPtToScreenPt(point, x, y, 1e-5f) != NiCamera::SCREEN_BEHIND) {
                sum += static_cast<int32_t>(kWidth * x) + static_cast<int32_t>((1.0f - y) * kHeight);
                const size_t length = std::strlen(text) + 1;
                std::memcpy(store.data() + used, text, length);
                used += length;
            }
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(store.data());
        benchmark::ClobberMemory();
    }
}

// 500 static actors of 500 triangles in a world of their own under the main camera, and the rays
// through 200 random window points.
constexpr int kPickActors = 500;
constexpr int kPickColumns = 25;
constexpr int kPickPoints = 200;

struct PickScene {
    World* world = nullptr;
    std::vector<std::array<int32_t, 2>> points;
    std::vector<PickRay> rays;
    // Per actor, its triangles' corners in world space, three points a triangle.
    std::vector<std::vector<NiPoint3>> corners;
    std::vector<PetActor*> actors;

    bool Start(Scene& scene) {
        const std::filesystem::path model = scene.folder / "data" / "grid.nif";
        if (!restest::SaveNif(model.string(), {restest::MakeModel(500, "")}))
            return false;
        world = static_cast<World*>(scene.app->CreateWorld("picks"));
        std::mt19937 random(5);
        std::uniform_real_distribution<float> lift(0.0f, 60.0f), turn(0.0f, 360.0f);
        for (int i = 0; i < kPickActors; ++i) {
            const std::string name = "actor" + std::to_string(i);
            PetActor* actor = world->CreateActor(name.c_str(), false, true, false);
            actor->SetModel(("C:" + model.string()).c_str());
            actor->SetPositionXYZ((i % kPickColumns - kPickColumns / 2) * 30.0f - 12.0f,
                                  (i / kPickColumns - kPickActors / kPickColumns / 2) * 30.0f - 12.0f, lift(random));
            actor->SetYawDegrees(turn(random));
            actor->SetScale(1.6f);
            actors.push_back(actor);
        }
        world->UpdateScene();
        for (PetActor* actor : actors)
            corners.push_back(WorldCorners(PetActorInternal::FromHandle(actor)));
        std::uniform_int_distribution<int32_t> across(0, kWidth - 1), down(0, kHeight - 1);
        for (int i = 0; i < kPickPoints; ++i) {
            points.push_back({across(random), down(random)});
            rays.push_back(scene.camera->GetPickRay(points.back()[0], points.back()[1], kWidth, kHeight));
        }
        return true;
    }

    static std::vector<NiPoint3> WorldCorners(NiAVObject* object) {
        std::vector<NiPoint3> out;
        if (auto* node = NiDynamicCast(NiNode, object)) {
            for (unsigned int slot = 0; slot < node->GetArrayCount(); ++slot) {
                const std::vector<NiPoint3> below = WorldCorners(node->GetAt(slot));
                out.insert(out.end(), below.begin(), below.end());
            }
        } else if (auto* shape = NiDynamicCast(NiTriShape, object)) {
            const NiTransform& world = shape->GetWorldTransform();
            const NiPoint3* vertices = shape->GetShapeData()->GetVertices();
            const unsigned short* list = shape->GetTriList();
            for (unsigned int i = 0; i < 3u * shape->GetTriangleCount(); ++i)
                out.push_back(world * vertices[list[i]]);
        }
        return out;
    }

    // The actor whose triangle the ray meets nearest, front faces only; null for none.
    PetActor* BruteForce(const PickRay& ray) const {
        const NiPoint3 origin(ray.originX, ray.originY, ray.originZ);
        const NiPoint3 direction(ray.dirX, ray.dirY, ray.dirZ);
        float nearest = std::numeric_limits<float>::max();
        PetActor* found = nullptr;
        for (size_t a = 0; a < corners.size(); ++a) {
            const std::vector<NiPoint3>& c = corners[a];
            for (size_t i = 0; i + 2 < c.size(); i += 3) {
                float t = 0.0f, u = 0.0f, v = 0.0f;
                if (NiRayIntersectTriangle(origin, direction, c[i], c[i + 1], c[i + 2], false, t, u, v) &&
                    t < nearest) {
                    nearest = t;
                    found = actors[a];
                }
            }
        }
        return found;
    }
};

PickScene g_picks;

void BM_WorldPickActor(benchmark::State& state) {
    int64_t hits = 0;
    for (auto _ : state) {
        for (const auto& point : g_picks.points)
            hits += g_picks.world->PickActor(point[0], point[1]) != nullptr;
    }
    benchmark::DoNotOptimize(hits);
}

void BM_BruteForcePick(benchmark::State& state) {
    int64_t hits = 0;
    for (auto _ : state) {
        for (const PickRay& ray : g_picks.rays)
            hits += g_picks.BruteForce(ray) != nullptr;
    }
    benchmark::DoNotOptimize(hits);
}

// 1,000 NPC tags over three NPC types in a world of their own: the tag file, the NPC files that
// name each type's model, and the same tags as values.
constexpr int kTags = 1000;
constexpr int kNpcTypes = 3;

struct TagScene {
    struct Tag {
        std::string name;
        int32_t id;
        int32_t type;
        NiPoint3 position;
        std::string model;
    };
    World* world = nullptr;
    std::string file;
    std::vector<Tag> tags;

    bool Start(Scene& scene) {
        const std::filesystem::path data = scene.folder / "data";
        std::filesystem::create_directories(data / "npc");
        std::filesystem::create_directories(data / "npcs");
        // Straight to disk: the application's file hooks only read.
        bool written = false;
        restest::WithDiskFiles([&] {
            written = restest::SaveNif((data / "npcs" / "npc.nif").string(), {restest::MakeModel(200, "")}) &&
                      restest::SaveKf((data / "npcs" / "npc.kf").string(), {"idle"});
            for (int type = 1; type <= kNpcTypes; ++type)
                written =
                    written && restest::SaveKfm((data / "npcs" / ("npc" + std::to_string(type) + ".kfm")).string(),
                                                "npc.nif", {{0, "npc.kf", 0}});
        });
        if (!written)
            return false;
        std::string text = "<Map>\n    <TagPoints>\n";
        for (int type = 1; type <= kNpcTypes; ++type) {
            const std::string kfm = "npc" + std::to_string(type) + ".kfm";
            WriteText(data / "npc" / (std::to_string(type) + ".xml"), "<npc><kfm src=\"npcs\\" + kfm + "\" /></npc>");
        }
        std::mt19937 random(9);
        std::uniform_real_distribution<float> across(-300.0f, 300.0f);
        std::string joined;
        for (int i = 0; i < kTags; ++i) {
            const int32_t type = i % kNpcTypes + 1;
            Tag tag{"tag" + std::to_string(i), i + 1, type, NiPoint3(across(random), across(random), 0.0f), {}};
            JoinToDataPath(joined, "data\\", ("npcs\\npc" + std::to_string(type) + ".kfm").c_str());
            tag.model = joined;
            char line[256];
            std::snprintf(
                line, sizeof line,
                "        <Tag Name=\"%s\" Type=\"0\" Id=\"%d\" PosX=\"%g\" PosY=\"%g\" PosZ=\"0\" res=\"%d\" />\n",
                tag.name.c_str(), tag.id, tag.position.x, tag.position.y, type);
            text += line;
            tags.push_back(tag);
        }
        text += "    </TagPoints>\n</Map>\n";
        WriteText(scene.folder / "tags.xml", text);
        file = "C:" + (scene.folder / "tags.xml").string();
        world = static_cast<World*>(scene.app->CreateWorld("tags"));
        // The first scene update builds the long-range grid; neither side pays for it.
        world->UpdateScene();
        return true;
    }

    static void WriteText(const std::filesystem::path& path, const std::string& text) {
        if (FILE* out = std::fopen(path.c_str(), "wb")) {
            std::fwrite(text.data(), 1, text.size(), out);
            std::fclose(out);
        }
    }

    // What LoadTagPoints does for each NPC tag, from the values in memory.
    void MakeFromMemory() {
        for (const Tag& tag : tags) {
            PetActor* actor = world->CreateActor(tag.name.c_str(), true, true, false);
            actor->SetModel(tag.model.c_str());
            actor->SetTagParam(tag.type);
            actor->SetTypeId(tag.type);
            actor->PlayDefaultAnimation();
            actor->SetCaption(tag.name.c_str(), 200.0f, 0xFFFFFFFF);
            actor->SetTagType(TAG_NPC_GENERATION);
            actor->SetTagId(tag.id);
            actor->SetPosition(&tag.position);
        }
        world->UpdateScene();
    }
};

TagScene g_tags;

void BM_WorldLoadTagPoints(benchmark::State& state) {
    for (auto _ : state) {
        int32_t nextNpc = 0, nextPetEnter = 0;
        g_tags.world->LoadTagPoints(g_tags.file.c_str(), &nextNpc, &nextPetEnter);
        state.PauseTiming();
        if (nextNpc != kTags + 1)
            state.SkipWithError("the tags did not load");
        g_tags.world->PurgeTagActors();
        state.ResumeTiming();
    }
}

void BM_TagsFromMemory(benchmark::State& state) {
    for (auto _ : state) {
        g_tags.MakeFromMemory();
        state.PauseTiming();
        g_tags.world->PurgeTagActors();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_WorldFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0)->Repetitions(7);
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0)->Repetitions(7);
BENCHMARK(BM_WorldScreenTexts)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(0.2)->Repetitions(7);
BENCHMARK(BM_EngineWorldToScreen)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(0.2)->Repetitions(7);
BENCHMARK(BM_EngineWorldToScreenAndCopy)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(0.2)->Repetitions(7);
BENCHMARK(BM_WorldPickActor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.3)->Repetitions(7);
BENCHMARK(BM_BruteForcePick)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.3)->Repetitions(7);
BENCHMARK(BM_WorldLoadTagPoints)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5)->Repetitions(7);
BENCHMARK(BM_TagsFromMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5)->Repetitions(7);

int main(int argc, char** argv) {
    if (!g_scene.Start()) {
        std::fprintf(stderr, "bench_world: the library did not start\n");
        g_scene.Stop();
        return 1;
    }
    if (!g_picks.Start(g_scene)) {
        std::fprintf(stderr, "bench_world: the actors' model could not be written\n");
        g_scene.Stop();
        return 1;
    }
    if (!g_tags.Start(g_scene)) {
        std::fprintf(stderr, "bench_world: the tags' files could not be written\n");
        g_scene.Stop();
        return 1;
    }
    // Both picks must find the same actors.
    int disagreements = 0, found = 0;
    for (size_t i = 0; i < g_picks.points.size(); ++i) {
        PetActor* picked = g_picks.world->PickActor(g_picks.points[i][0], g_picks.points[i][1]);
        disagreements += picked != g_picks.BruteForce(g_picks.rays[i]);
        found += picked != nullptr;
    }

    // Two frames of texts fill the queue and its strings; the third must allocate nothing.
    QueueTexts();
    QueueTexts();
    g_allocations = 0;
    g_countAllocations = true;
    QueueTexts();
    g_countAllocations = false;
    const long textAllocations = g_allocations.load();

    const std::map<std::string, double> medians = petbench::RunInterleavedMedians(argc, argv);
    const auto find = [&](const char* name) {
        const auto it = medians.find(name);
        return it == medians.end() ? 0.0 : it->second;
    };
    const double world = find("BM_WorldFrame"), engine = find("BM_EngineFrame");
    const double texts = find("BM_WorldScreenTexts"), projections = find("BM_EngineWorldToScreen");
    const double copies = find("BM_EngineWorldToScreenAndCopy");
    if (world > 0.0 && engine > 0.0)
        std::printf(
            "World frame, 2000 meshes and 200 shadows at %d x %d (medians): world %.2f ms, engine %.2f ms, world / "
            "engine %.3f (target at most 1.1)\n",
            kWidth, kHeight, world, engine, world / engine);
    if (texts > 0.0 && projections > 0.0)
        std::printf(
            "Screen texts, %d points (medians): world %.1f us, engine world-to-screen %.1f us, world / engine %.3f "
            "(target at most 1.5); allocations in a frame after warm-up: %ld (target 0)\n",
            kTextPoints, texts, projections, texts / projections, textAllocations);
    if (texts > 0.0 && copies > 0.0)
        std::printf(
            "Screen texts against world-to-screen and a copy of each text (medians): %.1f us, world / that %.3f\n",
            copies, texts / copies);
    const double picks = find("BM_WorldPickActor"), brute = find("BM_BruteForcePick");
    if (picks > 0.0 && brute > 0.0)
        std::printf(
            "Actor picks, %d window points over %d actors of 500 triangles (medians): world %.2f ms, brute force %.2f "
            "ms, "
            "brute force / world %.1f (target at least 50); %d points on an actor, %d answers differing (target 0)\n",
            kPickPoints, kPickActors, picks, brute, brute / picks, found, disagreements);
    const double loaded = find("BM_WorldLoadTagPoints"), made = find("BM_TagsFromMemory");
    if (loaded > 0.0 && made > 0.0)
        std::printf(
            "Tag points, %d NPC tags over %d types (medians): LoadTagPoints %.2f ms, the same calls from memory %.2f "
            "ms, "
            "file / memory %.3f (target at most 1.5)\n",
            kTags, kNpcTypes, loaded, made, loaded / made);
    g_scene.Stop();
    return 0;
}
