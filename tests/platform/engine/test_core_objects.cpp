// Reference counts across threads, type records of derived classes, the live-object hooks, fixed
// strings, the allocator's failure hook, and engine start-up and shutdown.

#include "platform/engine/core/NiFixedString.h"
#include "platform/engine/core/NiInit.h"
#include "platform/engine/core/NiMemoryTestHooks.h"
#include "platform/engine/core/NiObjectTestHooks.h"
#include "platform/engine/scene/NiNode.h"
#include "platform/engine/scene/NiProperty.h"
#include "platform/engine/scene/NiTriShape.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

// A program-side class with its own record, the way a library derives from engine classes.
class GameNode : public NiNode {
    NiDeclareRTTI;
};
// Links the record to that of NiNode. Kind-of tests follow these base links, so naming the wrong
// base here would break them for this class and those derived from it.
NiImplementRTTI(GameNode, NiNode);

class GameNodeChild : public GameNode {
    NiDeclareRTTI;
};
NiImplementRTTI(GameNodeChild, GameNode);

// Routes its last release to a counter instead of deleting itself at once.
class RecycledObject : public NiObject {
public:
    explicit RecycledObject(int* deletions) : m_piDeletions(deletions) {}
    // Runs when the last reference is released. The count goes up first, because no member may be
    // touched after the delete. The increment is not atomic; that suffices here because each round
    // joins its thread before the next object is made.
    void DeleteThis() override {
        ++*m_piDeletions;
        delete this;
    }

private:
    // Not owned: the counter must outlive the object, which writes to it while being released.
    int* m_piDeletions;
};

struct DestroyedLog {
    std::vector<const NiRefObject*> objects;
};

// The data pointer is the log given when the callback was set. Stored addresses serve for
// comparison only, since the objects behind them are going away.
void RecordDestroyed(const NiRefObject* object, void* data) {
    static_cast<DestroyedLog*>(data)->objects.push_back(object);
}

TEST(CoreRefCount, TakenAndDroppedFromManyThreadsTheCountEndsExact) {
    NiNodePtr node = new NiNode;
    constexpr int kThreads = 8, kRounds = 20000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // Each round takes and drops two references, 320000 of each over all threads. The outer
        // pointer holds one throughout, so the count stays at 1 or more and the node cannot be
        // destroyed midway.
        threads.emplace_back([&] {
            for (int i = 0; i < kRounds; ++i) {
                NiNodePtr copy = node;
                NiNodePtr second = copy;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(node->GetRefCount(), 1u);
}

TEST(CoreRefCount, LastReleaseFromAnotherThreadDestroysOnce) {
    int deletions = 0;
    for (int round = 0; round < 200; ++round) {
        NiPointer<RecycledObject> first = new RecycledObject(&deletions);
        NiPointer<RecycledObject> second = first;
        // The lambda holds a pointer of its own, and mutable is needed to clear it there. This
        // thread clears first meanwhile, so either side may be the one that drops the last
        // reference.
        std::thread other([moved = std::move(second)]() mutable { moved = nullptr; });
        first = nullptr;
        // Joining makes the other thread's release visible here before the counter is used again.
        other.join();
    }
    EXPECT_EQ(deletions, 200);
}

TEST(CoreRefCount, PointerAssignmentTakesTheNewBeforeDroppingTheOld) {
    NiNodePtr a = new NiNode;
    NiNode* raw = a;
    // Self-assignment through a raw pointer must not destroy the object in between.
    a = raw;
    EXPECT_EQ(a->GetRefCount(), 1u);
    NiNodePtr b = new NiNode;
    a = b;
    // One reference from each pointer. The node a held before had no other holder and is released
    // by the assignment.
    EXPECT_EQ(b->GetRefCount(), 2u);
    EXPECT_TRUE(a == b);
}

TEST(CoreRTTI, KindOfTestsHoldForProgramSubclasses) {
    NiNodePtr node = new GameNodeChild;
    EXPECT_TRUE(NiIsKindOf(NiNode, node));
    EXPECT_TRUE(NiIsKindOf(GameNode, node));
    EXPECT_TRUE(NiIsKindOf(NiAVObject, node));
    EXPECT_TRUE(NiIsKindOf(NiObject, node));
    EXPECT_FALSE(NiIsKindOf(NiTriShape, node));
    EXPECT_TRUE(NiIsExactKindOf(GameNodeChild, node));
    // The exact test compares with the object's own class only, so an intermediate base fails
    // although the kind-of test accepts it.
    EXPECT_FALSE(NiIsExactKindOf(GameNode, node));
    EXPECT_EQ(NiDynamicCast(GameNode, node), node);
    EXPECT_EQ(NiDynamicCast(NiTriShape, node), nullptr);
    // Null is of no kind: the test answers false without reading a record. The cast gives the
    // macro a typed null to work on.
    EXPECT_FALSE(NiIsKindOf(NiNode, static_cast<NiObject*>(nullptr)));
    EXPECT_STREQ(node->GetRTTI()->GetName(), "GameNodeChild");
    EXPECT_EQ(GameNodeChild::ms_RTTI.GetBaseRTTI(), &GameNode::ms_RTTI);
}

TEST(CoreLiveObjects, CountersAndDestructionCallbackFollowTheObjects) {
    // Other objects may already be alive, so the checks below compare against these starting
    // values. Without the second argument derived classes are counted too; with true only the
    // exact class is.
    unsigned int nodesBefore = NiObjectTestGetLiveCount(&NiNode::ms_RTTI);
    unsigned int exactNodesBefore = NiObjectTestGetLiveCount(&NiNode::ms_RTTI, true);
    unsigned int gameBefore = NiObjectTestGetLiveCount(&GameNode::ms_RTTI, true);
    DestroyedLog log;
    NiObjectTestSetDestructionCallback(RecordDestroyed, &log);
    const NiRefObject* address;
    {
        NiNodePtr plain = new NiNode;
        NiNodePtr game = new GameNode;
        address = game;
        EXPECT_EQ(NiObjectTestGetLiveCount(&NiNode::ms_RTTI), nodesBefore + 2);
        EXPECT_EQ(NiObjectTestGetLiveCount(&NiNode::ms_RTTI, true), exactNodesBefore + 1);
        EXPECT_EQ(NiObjectTestGetLiveCount(&GameNode::ms_RTTI, true), gameBefore + 1);
    }
    // Has to happen before the log goes out of scope, or later destructions would write through a
    // dangling pointer.
    NiObjectTestSetDestructionCallback(nullptr, nullptr);
    EXPECT_EQ(NiObjectTestGetLiveCount(&NiNode::ms_RTTI), nodesBefore);
    ASSERT_EQ(log.objects.size(), 2u);
    // Locals are destroyed in reverse order of declaration, so the GameNode goes before the plain
    // node.
    EXPECT_EQ(log.objects[0], address);
}

// Loading threads build and drop objects while a test counts them: the count must not read an
// object another thread is still building or already destroying.
TEST(CoreLiveObjects, CountedWhileOtherThreadsBuildAndDestroyThem) {
    const unsigned int objectsBefore = NiRefObject::GetTotalObjectCount();
    const unsigned int gameBefore = NiObjectTestGetLiveCount(&GameNode::ms_RTTI);
    constexpr unsigned int kThreads = 6, kRounds = 3000;
    std::atomic<bool> done{false};
    std::thread counter([&] {
        while (!done.load()) {
            const unsigned int game = NiObjectTestGetLiveCount(&GameNode::ms_RTTI);
            const unsigned int exact = NiObjectTestGetLiveCount(&GameNodeChild::ms_RTTI, true);
            // Each builder holds at most one node at a time, so no more than 6 can be alive above
            // the starting count. GameNodeChild objects are included here, as they derive from
            // GameNode.
            EXPECT_LE(game, gameBefore + kThreads);
            EXPECT_LE(exact, kThreads);
        }
    });
    std::vector<std::thread> builders;
    for (unsigned int t = 0; t < kThreads; ++t) {
        builders.emplace_back([] {
            // Alternates between the two classes, and each node is dropped at the end of its own
            // round.
            for (unsigned int i = 0; i < kRounds; ++i)
                NiNodePtr node = (i % 2) ? new GameNodeChild : new GameNode;
        });
    }
    for (std::thread& builder : builders)
        builder.join();
    // Set only after the builders have finished, so the counting thread overlaps with all of their
    // work.
    done = true;
    counter.join();
    EXPECT_EQ(NiObjectTestGetLiveCount(&GameNode::ms_RTTI), gameBefore);
    EXPECT_EQ(NiRefObject::GetTotalObjectCount(), objectsBefore);
}

TEST(CoreFixedString, EqualTextsShareOneEntryAcrossThreads) {
    constexpr int kThreads = 6;
    std::vector<std::thread> threads;
    std::vector<const char*> seen(kThreads);
    std::atomic<bool> go{false};
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            while (!go.load())
                std::this_thread::yield();
            // Made and dropped repeatedly, so entries are freed and re-interned while others look up.
            for (int i = 0; i < 2000; ++i) {
                // The remainder gives 17 different texts, so the threads keep meeting on the same
                // few entries.
                NiFixedString name(("churn" + std::to_string(i % 17)).c_str());
                NiFixedString copy = name;
                ASSERT_TRUE(copy == name);
            }
            NiFixedString kept("shared name");
            // Keeps only the character pointer. It stays valid after this thread's string is gone
            // because hold, made before the start flag is raised, still owns the entry. Each
            // thread writes its own element, so no lock is needed.
            seen[t] = kept;
        });
    }
    NiFixedString hold("shared name");
    go = true;
    for (std::thread& thread : threads)
        thread.join();
    // This compares addresses, not characters: equal texts must have led to the same entry.
    for (const char* text : seen)
        EXPECT_EQ(text, hold.c_str());
}

TEST(CoreFixedString, NullEmptyAndComparisons) {
    // A default string has no text at all, unlike one made from an empty text, which exists with
    // length 0. Null sorts before any text used here.
    NiFixedString none;
    NiFixedString empty("");
    NiFixedString a("abc"), b("abc"), c("abd");
    EXPECT_EQ(none.c_str(), nullptr);
    EXPECT_TRUE(empty.Exists());
    EXPECT_EQ(empty.GetLength(), 0u);
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.c_str(), b.c_str());
    EXPECT_TRUE(a == "abc");
    EXPECT_FALSE(a == c);
    EXPECT_FALSE(none == "abc");
    EXPECT_TRUE(a < c);
    EXPECT_TRUE(none < a);
    EXPECT_EQ(a.GetLength(), 3u);

    // Names: null and "" both mean no name.
    NiNodePtr node = new NiNode;
    node->SetName("");
    EXPECT_FALSE(node->GetName().Exists());
    node->SetName("root");
    EXPECT_STREQ(node->GetName(), "root");
}

TEST(CoreFixedString, EntryIsFreedWithItsLastHolder) {
    size_t before = NiFixedString::GetTableSize();
    {
        // The text must not be interned anywhere else, or the table would not grow by one.
        NiFixedString once("a text nobody else interns 7f3a");
        EXPECT_EQ(NiFixedString::GetTableSize(), before + 1);
    }
    EXPECT_EQ(NiFixedString::GetTableSize(), before);
}

TEST(CoreAllocator, ArmedFailuresMakeObjectAndBlockAllocationsReturnNull) {
    // One failure is for the node and one for the block. A null from the node's allocation skips
    // its constructor, so the new expression itself yields null.
    NiMemoryTestFailNextAllocations(2);
    NiNode* node = new NiNode;
    void* block = NiMalloc(64);
    EXPECT_EQ(node, nullptr);
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(NiMemoryTestGetPendingFailures(), 0u);
    // Disarmed: the next allocations succeed.
    NiNodePtr later = new NiNode;
    EXPECT_NE(later, nullptr);
    size_t live = NiMemoryTestGetLiveBlockCount();
    void* again = NiMalloc(64);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(NiMemoryTestGetLiveBlockCount(), live + 1);
    NiFree(again);
    EXPECT_EQ(NiMemoryTestGetLiveBlockCount(), live);
}

TEST(CoreAllocator, OverflowingArrayRequestsFail) {
    // A point is three floats, 12 bytes, so this request comes to nearly three times SIZE_MAX.
    // Wrapped around, the size would no longer match the element count, so the call returns null.
    EXPECT_EQ(NiAlloc<NiPoint3>(SIZE_MAX / 4), nullptr);
    void* kept = NiMalloc(16);
    NiMemoryTestFailNextAllocations(1);
    EXPECT_EQ(NiRealloc(kept, 1024), nullptr);
    // A failed reallocation leaves the old block allocated, so it still has to be freed through
    // the old pointer.
    NiFree(kept);
}

TEST(CoreInit, StartUpAndShutdownRepeatAndReleaseStaticData) {
    for (int cycle = 0; cycle < 3; ++cycle) {
        NiInit();
        EXPECT_TRUE(NiIsInitialized());
        NiProperty* alpha = NiProperty::GetDefault(NiProperty::ALPHA);
        ASSERT_NE(alpha, nullptr);
        // Taken while the shared defaults are alive. After the shutdown the pointer fetched above
        // must not be used, so the check relies on the count instead.
        unsigned int properties = NiObjectTestGetLiveCount(&NiProperty::ms_RTTI);
        EXPECT_GE(properties, 1u);
        NiShutdown();
        EXPECT_FALSE(NiIsInitialized());
        // The shared defaults are released with the engine's static data.
        EXPECT_LT(NiObjectTestGetLiveCount(&NiProperty::ms_RTTI), properties);
    }
}

TEST(CoreInit, NestedStartUpsNeedAsManyShutdowns) {
    NiInit();
    NiInit();
    // Two start-ups and one shutdown leave one outstanding, so the engine stays up until the next
    // shutdown.
    NiShutdown();
    EXPECT_TRUE(NiIsInitialized());
    NiShutdown();
    EXPECT_FALSE(NiIsInitialized());
    // A surplus shutdown has no start-up to undo and leaves the engine down.
    NiShutdown();
    EXPECT_FALSE(NiIsInitialized());
}

}  // namespace
