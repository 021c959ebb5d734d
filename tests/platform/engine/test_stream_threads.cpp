// Streams on several threads at once: the class registry is first used from several threads
// together, then each loading thread makes its own scene in the deferred form, and the client's
// thread completes them all.

#include "MemoryFileSource.h"
#include "StreamSceneFixtures.h"
#include "platform/engine/images/NiDevImageConverter.h"
#include "platform/engine/images/NiSourceTexture.h"
#include "platform/engine/stream/NiStream.h"
#include "platform/engine/stream/NiStreamTypes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr unsigned int kThreads = 4;
std::atomic<int> g_prepared{0};

// Attaches renderer data and returns true, as an accepting renderer would. The counter is atomic
// so that a call from a loading thread would be counted correctly too.
bool CountingPrepare(NiSourceTexture* texture) {
    ++g_prepared;
    texture->SetRendererData(new NiTexture::RendererData(texture));
    return true;
}

// Runs the work on kThreads threads released together.
void OnThreads(const std::function<void(unsigned int)>& work) {
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (unsigned int i = 0; i < kThreads; ++i) {
        // The index is captured by value because the loop goes on changing it. The rest is
        // captured by reference, which holds because every thread is joined before this function
        // returns.
        threads.emplace_back([&, i] {
            while (!go)
                std::this_thread::yield();
            work(i);
        });
    }
    go = true;
    for (std::thread& thread : threads)
        thread.join();
}

TEST(StreamThreads, LoadingThreadsEachMakeTheirOwnSceneAndTheClientCompletesThem) {
    std::atomic<int> found{0};
    // Each thread adds 1 if its lookup succeeds, giving 4 in total. This runs before the test
    // builds a scene or a stream, so that the threads themselves meet at the registry's first use.
    OnThreads([&](unsigned int) { found += NiStreamFindType("NiNode") != nullptr; });
    EXPECT_EQ(found, int(kThreads));

    NiImageConverter::SetImageConverter(new NiDevImageConverter);
    {
        // The inner scope destroys the streams, the scene and the source before the prepare
        // function and the converter are cleared below.
        pettest::MemoryFileSource source;
        source.Add("stone.bmp", stream_fixtures::StoneBmp());
        source.Add("glow.tga", stream_fixtures::GlowTga());
        NiNodePtr scene = stream_fixtures::BuildEveryTypeScene();
        source.Add("scene.nif", stream_fixtures::SaveBytes(scene));
        // Set before the loads, so a load that wrongly prepared a texture at once would raise the
        // counter that is expected to be 0 afterwards.
        NiSourceTexture::SetRendererPrepareFunc(CountingPrepare);

        std::vector<std::unique_ptr<NiStream>> streams;
        for (unsigned int i = 0; i < kThreads; ++i)
            streams.push_back(std::make_unique<NiStream>());
        // Elements of vector<char> are separate memory locations, so each thread can write its
        // own. A vector<bool> packs its elements into shared words, and neighbouring writes would
        // race.
        std::vector<char> loaded(kThreads, 0);
        OnThreads([&](unsigned int i) { loaded[i] = streams[i]->Load("scene.nif", true); });

        EXPECT_EQ(g_prepared, 0);
        for (unsigned int i = 0; i < kThreads; ++i) {
            ASSERT_TRUE(loaded[i]) << i;
            EXPECT_TRUE(NiStream::AreEqual(scene, streams[i]->GetObjectAt(0))) << i;
            // Compares each stream with the next, and the last with the first: (3 + 1) % 4 is 0.
            // Equal content must still come from separate objects.
            EXPECT_NE(streams[i]->GetObjectAt(0), streams[(i + 1) % kThreads]->GetObjectAt(0));
            streams[i]->CompleteDeferredTextures();
        }
        EXPECT_EQ(g_prepared, int(2 * kThreads)) << "each stream read its own two textures";
    }
    NiSourceTexture::SetRendererPrepareFunc(nullptr);
    NiImageConverter::SetImageConverter(nullptr);
}

}  // namespace
