// The stream's object table: classes registered by name load and save with their links, whatever
// the order of objects in the file, and damaged files are refused without harm.

#include "platform/engine/animation/NiTimeController.h"
#include "platform/engine/core/NiExtraData.h"
#include "platform/engine/core/NiObjectNET.h"
#include "platform/engine/stream/NiStream.h"
#include "platform/engine/stream/NiStreamTypes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A named object with an owning link, a back link that does not own, and a value.
class Linked : public NiObjectNET {
    NiDeclareRTTI;

public:
    Linked() = default;
    // Typed as the base object, so it can own any class; one test hangs a plain extra data here.
    NiObjectPtr m_spNext;
    // Holds no reference, so a link back to an owner does not keep the pair alive for ever.
    Linked* m_pkBack = nullptr;
    int m_iValue = 0;
};
NiImplementRTTI(Linked, NiObjectNET);

class Ticker : public NiTimeController {
    NiDeclareRTTI;

public:
    void Update(float) override {}
};
NiImplementRTTI(Ticker, NiTimeController);

// Writes a named object's fields with a controller list naming a controller it does not own, as a
// damaged file could.
class Forger : public NiObjectNET {
    NiDeclareRTTI;

public:
    NiObjectPtr m_spClaimed;
};
NiImplementRTTI(Forger, NiObjectNET);

bool LoadForger(NiStream& stream, Forger* object) { return NiStreamLoadObjectNET(stream, object); }
// Writes by hand the layout that NiStreamLoadObjectNET reads: the name, an extra data count of 0,
// a controller count of 1 and the link to that controller.
bool SaveForger(NiStream& stream, const Forger* object) {
    stream.WriteFixedString(object->GetName());
    stream.Write<uint32_t>(0);
    stream.Write<uint32_t>(1);
    stream.WriteLink(object->m_spClaimed);
    return true;
}
bool IsEqualForger(NiStreamCompare&, const Forger*, const Forger*) { return true; }

// Has a type of its own but no entry in SetUpTestSuite, which is what the refused save further
// down depends on.
class Unlisted : public Linked {
    NiDeclareRTTI;
};
NiImplementRTTI(Unlisted, Linked);

// True when following owning links from start comes back to object. Blocks load in order, so the
// link that would close a loop is the one being read, and the chain behind it has no loop yet.
bool OwningChainReaches(NiObject* start, const Linked* object) {
    for (NiObject* at = start; at;) {
        // Tested before moving on, so an object that names itself as next counts as a loop. A null
        // start gives false at once, and an object of another class ends the chain.
        if (at == object)
            return true;
        Linked* linked = NiDynamicCast(Linked, at);
        at = linked ? linked->m_spNext.Get() : nullptr;
    }
    return false;
}

bool LoadLinked(NiStream& stream, Linked* object) {
    // The link is read into a local and stored only after the loop check, so a refused object
    // never holds the owning loop. If 0 owns 1, 1 owns 2 and 2 now names 0, the walk goes 0, 1, 2
    // and meets the object being read.
    NiObject* next = nullptr;
    int32_t value = 0;
    if (!NiStreamLoadObjectNET(stream, object) || !stream.ReadLink(next) || !stream.ReadLink(object->m_pkBack) ||
        !stream.Read(value))
        return false;
    // A damaged file can name an owning loop, which reference counts would never free.
    if (OwningChainReaches(next, object))
        return false;
    object->m_spNext = next;
    object->m_iValue = value;
    return true;
}
// The order of the fields must match LoadLinked: the named-object part, next, back, value. Nothing
// in the block labels them, so a swapped pair would be misread.
bool SaveLinked(NiStream& stream, const Linked* object) {
    NiStreamSaveObjectNET(stream, object);
    stream.WriteLink(object->m_spNext);
    stream.WriteLink(object->m_pkBack);
    stream.Write<int32_t>(object->m_iValue);
    return true;
}
// The plain value is checked before the links are followed. Links go through compare instead of
// ==, because a saved object and its loaded copy lie at different addresses.
bool IsEqualLinked(NiStreamCompare& compare, const Linked* a, const Linked* b) {
    return NiStreamIsEqualObjectNET(compare, a, b) && a->m_iValue == b->m_iValue &&
           compare.Links(a->m_spNext, b->m_spNext) && compare.Links(a->m_pkBack, b->m_pkBack);
}

bool LoadTicker(NiStream& stream, Ticker* object) { return NiStreamLoadTimeController(stream, object); }
bool SaveTicker(NiStream& stream, const Ticker* object) { return NiStreamSaveTimeController(stream, object); }
bool IsEqualTicker(NiStreamCompare& compare, const Ticker* a, const Ticker* b) {
    return NiStreamIsEqualTimeController(compare, a, b);
}

// An output stream into memory.
class ByteSink : public NiBinaryStream {
public:
    // The write hook is a plain function pointer, so the lambda can capture nothing and gets its
    // object back by casting the stream argument.
    ByteSink() {
        m_pfnWrite = [](NiBinaryStream* s, const void* data, unsigned int bytes, const unsigned int*,
                        unsigned int) -> unsigned int {
            auto* self = static_cast<ByteSink*>(s);
            self->bytes.insert(self->bytes.end(), static_cast<const uint8_t*>(data),
                               static_cast<const uint8_t*>(data) + bytes);
            return bytes;
        };
    }
    explicit operator bool() const override { return true; }
    void Seek(int) override {}
    void SetEndianSwap(bool) override {}
    std::vector<uint8_t> bytes;
};

// An input stream over bytes in memory.
class ByteSource : public NiBinaryStream {
public:
    explicit ByteSource(std::vector<uint8_t> data) : bytes(std::move(data)) {
        m_pfnRead = [](NiBinaryStream* s, void* out, unsigned int size, const unsigned int*,
                       unsigned int) -> unsigned int {
            auto* self = static_cast<ByteSource*>(s);
            // Gives at most what is left: with 10 bytes, at 8 and 4 asked for, it copies 2 and
            // returns 2. Since at never passes the size, the subtraction cannot wrap. A short
            // count is how a truncated file shows itself to the stream.
            const unsigned int n =
                std::min<unsigned int>(size, static_cast<unsigned int>(self->bytes.size() - self->at));
            // An empty vector may have a null data pointer, which memcpy must not be given even
            // for zero bytes.
            if (n)
                std::memcpy(out, self->bytes.data() + self->at, n);
            self->at += n;
            return n;
        };
    }
    explicit operator bool() const override { return true; }
    void Seek(int) override {}
    void SetEndianSwap(bool) override {}
    std::vector<uint8_t> bytes;
    size_t at = 0;
};

class StreamRegistryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        NiStreamRegisterClass<Linked, LoadLinked, SaveLinked, IsEqualLinked>();
        NiStreamRegisterClass<Ticker, LoadTicker, SaveTicker, IsEqualTicker>();
        NiStreamRegisterClass<Forger, LoadForger, SaveForger, IsEqualForger>();
    }

    // root → middle → leaf, the leaf linking back to the root; the middle names a string and a
    // stopped controller; a second top-level object shares the leaf.
    void BuildGraph() {
        root = NiNew Linked;
        root->SetName("root");
        root->m_iValue = 1;
        NiPointer<Linked> middle = NiNew Linked;
        middle->SetName("middle");
        middle->m_iValue = -2;
        middle->AddExtraData(NiNew NiStringExtraData("note", "hello"));
        middle->AddExtraData(NiNew NiExtraData("flag"));
        NiPointer<Ticker> first = NiNew Ticker;
        first->Start(0.5f);
        NiPointer<Ticker> second = NiNew Ticker;
        second->Start(2.0f);
        second->Stop();
        // Prepending puts the newest in front, so second goes in before first and the list ends up
        // as first, then second.
        middle->PrependController(second);
        middle->PrependController(first);
        leaf = NiNew Linked;
        leaf->m_iValue = 3;
        // Closes a ring of root, middle, leaf and root, but this last link owns nothing, so
        // dropping the outside references still frees the graph.
        leaf->m_pkBack = root;
        middle->m_spNext = leaf.Get();
        root->m_spNext = middle.Get();
        other = NiNew Linked;
        other->SetName("other");
        other->m_spNext = leaf.Get();
    }

    // Call BuildGraph first. The insertion order fixes the indexes after loading: root is 0 and
    // other is 1. The middle and the leaf are not inserted; they get into the file through the
    // links.
    std::vector<uint8_t> Save() {
        NiStream stream;
        stream.InsertObject(root);
        stream.InsertObject(other);
        ByteSink sink;
        EXPECT_TRUE(stream.Save(&sink));
        return sink.bytes;
    }

    static bool Load(const std::vector<uint8_t>& bytes, NiStream& stream) {
        ByteSource source(bytes);
        return stream.Load(&source);
    }

    NiPointer<Linked> root, leaf, other;
};

TEST_F(StreamRegistryTest, AGraphSavedAndLoadedComparesEqualAndKeepsItsSharing) {
    BuildGraph();
    NiStream stream;
    ASSERT_TRUE(Load(Save(), stream));
    ASSERT_EQ(stream.GetObjectCount(), 2u);
    EXPECT_TRUE(NiStream::AreEqual(root, stream.GetObjectAt(0)));
    EXPECT_TRUE(NiStream::AreEqual(other, stream.GetObjectAt(1)));

    auto* loadedRoot = NiDynamicCast(Linked, stream.GetObjectAt(0));
    auto* loadedOther = NiDynamicCast(Linked, stream.GetObjectAt(1));
    ASSERT_TRUE(loadedRoot && loadedOther);
    auto* loadedMiddle = NiDynamicCast(Linked, loadedRoot->m_spNext.Get());
    ASSERT_TRUE(loadedMiddle);
    // Compares addresses, so two separate leaves with equal values would fail.
    EXPECT_EQ(loadedMiddle->m_spNext, loadedOther->m_spNext) << "one leaf, reached twice";
    EXPECT_EQ(static_cast<Linked*>(loadedMiddle->m_spNext.Get())->m_pkBack, loadedRoot)
        << "a link to an earlier object";
    ASSERT_TRUE(loadedMiddle->GetControllers() && loadedMiddle->GetControllers()->GetNext());
    EXPECT_EQ(loadedMiddle->GetControllers()->GetTarget(), loadedMiddle);
    EXPECT_TRUE(loadedMiddle->GetControllers()->GetActive());
    // The second controller was started at 2.0 and then stopped: the load must keep both the
    // inactive state and the start time.
    EXPECT_FALSE(loadedMiddle->GetControllers()->GetNext()->GetActive());
    EXPECT_EQ(loadedMiddle->GetControllers()->GetNext()->GetStartTime(), 2.0f);
    auto* note = NiDynamicCast(NiStringExtraData, loadedMiddle->GetExtraData("note"));
    ASSERT_TRUE(note);
    EXPECT_STREQ(note->GetValue(), "hello");

    // A change anywhere in the graph shows.
    leaf->m_iValue = 4;
    EXPECT_FALSE(NiStream::AreEqual(root, stream.GetObjectAt(0)));
}

TEST_F(StreamRegistryTest, LoadsAddAfterHeldObjectsAndResetEmptiesTheStream) {
    BuildGraph();
    const std::vector<uint8_t> bytes = Save();
    NiStream stream;
    ASSERT_TRUE(Load(bytes, stream));
    // The same bytes go into the same stream again: 2 objects held plus 2 new ones make 4, at
    // indexes 0 to 3, and index 4 gives null.
    ASSERT_TRUE(Load(bytes, stream));
    EXPECT_EQ(stream.GetObjectCount(), 4u);
    EXPECT_NE(stream.GetObjectAt(0), stream.GetObjectAt(2));
    EXPECT_EQ(stream.GetObjectAt(4), nullptr);
    stream.RemoveAllObjects();
    EXPECT_EQ(stream.GetObjectCount(), 0u);
    EXPECT_EQ(stream.GetObjectAt(0), nullptr);
}

TEST_F(StreamRegistryTest, NoBytesAndUnregisteredClassesFail) {
    NiStream stream;
    EXPECT_FALSE(Load({}, stream));
    // The cast picks the stream overload; a bare nullptr could also mean the file name.
    EXPECT_FALSE(stream.Load(static_cast<NiBinaryStream*>(nullptr)));
    EXPECT_FALSE(stream.Load("no\\such\\file.nif"));
    EXPECT_EQ(stream.GetObjectCount(), 0u);

    // A class without an entry of its own cannot be saved, even when its base has one.
    NiStream out;
    out.InsertObject(NiNew Unlisted);
    ByteSink sink;
    EXPECT_FALSE(out.Save(&sink));
}

// Offsets of the saved graph's fields, found from the layout the writer produces.
struct Layout {
    size_t typeCountAt = 8;
    size_t objectCountAt = 0;
    size_t firstBlockAt = 0;
    size_t topCountAt = 0;
};

// Works on bytes straight from Save; offsets are not checked against the length.
Layout Parse(const std::vector<uint8_t>& bytes) {
    Layout layout;
    auto u32 = [&](size_t at) {
        uint32_t v;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    // Magic, version and type count take 4 bytes each, so the names begin at 12. A name is a
    // length and its letters: six letters take 10 bytes.
    size_t at = 12;
    for (uint32_t i = 0, n = u32(8); i < n; ++i)
        at += 4 + u32(at);
    layout.objectCountAt = at;
    layout.firstBlockAt = at + 4;
    at += 4;
    // A block is a type index, a data length and the data, hence 8 plus the length found 4 bytes
    // in.
    for (uint32_t i = 0, n = u32(layout.objectCountAt); i < n; ++i)
        at += 8 + u32(at + 4);
    layout.topCountAt = at;
    return layout;
}

TEST_F(StreamRegistryTest, TruncatedAndDamagedFilesFailCleanly) {
    BuildGraph();
    const std::vector<uint8_t> bytes = Save();
    for (size_t size = 0; size < bytes.size(); ++size) {
        NiStream stream;
        EXPECT_FALSE(Load(std::vector<uint8_t>(bytes.begin(), bytes.begin() + size), stream)) << size;
        // A failed load must leave nothing behind, not even the objects whose blocks came whole.
        EXPECT_EQ(stream.GetObjectCount(), 0u);
    }
    for (size_t at = 0; at < bytes.size(); ++at) {
        for (int bit = 0; bit < 8; ++bit) {
            std::vector<uint8_t> damaged = bytes;
            damaged[at] ^= static_cast<uint8_t>(1u << bit);
            NiStream stream;
            Load(damaged, stream);
        }
    }

    const Layout layout = Parse(bytes);
    const size_t firstBlockData = layout.firstBlockAt + 8;
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
    };
    const Case cases[] = {
        {"magic", 0, 0x0046494Fu},
        {"version from the future", 4, NiStream::CURRENT_VERSION + 1},
        {"type count beyond the bytes", layout.typeCountAt, 0x40000000u},
        {"object count beyond the bytes", layout.objectCountAt, 0x20000000u},
        {"type index out of range", layout.firstBlockAt, 99},
        {"block longer than the file", layout.firstBlockAt + 4, 0x7FFFFFFFu},
        {"block shorter than its fields", layout.firstBlockAt + 4, 4},
        {"extra data count beyond the block", firstBlockData + 4, 1000},
        {"top-level count beyond the bytes", layout.topCountAt, 1000},
        {"top-level id out of range", layout.topCountAt + 4, 77},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> damaged = bytes;
        std::memcpy(damaged.data() + c.at, &c.value, 4);
        NiStream stream;
        EXPECT_FALSE(Load(damaged, stream)) << c.what;
        EXPECT_EQ(stream.GetObjectCount(), 0u) << c.what;
    }
}

TEST_F(StreamRegistryTest, LinksOutOfRangeOrOfTheWrongClassAndSharedControllersAreRefused) {
    // The root's block: name (4 + 4), no extra data (4), no controllers (4), next, back, value.
    root = NiNew Linked;
    root->SetName("root");
    // Gives the file a second object, number 1, which is not a Linked; the root is number 0.
    root->m_spNext = NiNew NiExtraData("data");
    NiStream stream;
    stream.InsertObject(root);
    ByteSink sink;
    ASSERT_TRUE(stream.Save(&sink));
    const Layout layout = Parse(sink.bytes);
    // Type index and length (8), name (8), the two counts (4 + 4) and the next link (4) put the
    // back link 28 bytes into the block.
    const size_t backAt = layout.firstBlockAt + 8 + 8 + 4 + 4 + 4;

    struct Case {
        const char* what;
        uint32_t backLink;
        bool loads;
    };
    // Link values are object numbers, and the file has two objects, so 2 is the first one past the
    // end. Linking the root to itself loads, because a back link owns nothing and cannot make an
    // owning loop.
    const Case cases[] = {
        {"a back link to the root itself", 0, true},
        {"a back link to an object of another class", 1, false},
        {"a link past the last object", 2, false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> damaged = sink.bytes;
        std::memcpy(damaged.data() + backAt, &c.backLink, 4);
        NiStream in;
        EXPECT_EQ(Load(damaged, in), c.loads) << c.what;
    }

    // Two objects naming one controller in their lists.
    NiPointer<Ticker> ticker = NiNew Ticker;
    NiPointer<Forger> a = NiNew Forger, b = NiNew Forger;
    a->m_spClaimed = ticker.Get();
    NiStream one;
    one.InsertObject(a);
    ByteSink alone;
    ASSERT_TRUE(one.Save(&alone));
    NiStream in;
    // One claim on the controller loads and sets its target. This shows that the refusal further
    // down comes from the second claim, not from the hand-written list.
    ASSERT_TRUE(Load(alone.bytes, in));
    auto* loaded = NiDynamicCast(Forger, in.GetObjectAt(0));
    ASSERT_TRUE(loaded && loaded->GetControllers());
    EXPECT_EQ(loaded->GetControllers()->GetTarget(), loaded);

    b->m_spClaimed = ticker.Get();
    NiStream two;
    two.InsertObject(a);
    two.InsertObject(b);
    ByteSink both;
    ASSERT_TRUE(two.Save(&both));
    NiStream refused;
    // A controller has one target and one next, so it cannot sit in two objects' lists at once.
    EXPECT_FALSE(Load(both.bytes, refused));
    EXPECT_EQ(refused.GetObjectCount(), 0u);
}

}  // namespace
