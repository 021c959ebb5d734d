// Source textures: the immediate and deferred forms read BMP, TGA, DDS and PNG files from the disk
// and from a hooked source, honour the format preferences, fail cleanly on corrupt files, hand the
// renderer copy to the renderer's preparation seam, and decode on two threads at once.

#include "ImageFiles.h"
#include "MemoryFileSource.h"
#include "platform/engine/files/NiFileTestHooks.h"
#include "platform/engine/files/NiThread.h"
#include "platform/engine/images/NiDevImageConverter.h"
#include "platform/engine/images/NiPNGReader.h"
#include "platform/engine/images/NiSourceTexture.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

using Prefs = NiTexture::FormatPrefs;

// What the renderer's preparation leaves on a texture it accepted.
class TestRendererData : public NiTexture::RendererData {
public:
    using RendererData::RendererData;
};

// The converter, the prepare function and the open counts are shared by the whole process, so each
// test starts by setting up its own converter and fresh counts. TearDown also runs after a failed
// ASSERT has left a test early, so no test passes its hooks on to the next.
class SourceTextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        NiPointer<NiDevImageConverter> converter = new NiDevImageConverter;
        // The PNG reader is added to the readers the converter already has, before the converter
        // is made the current one.
        converter->AddReader(new NiPNGReader);
        NiImageConverter::SetImageConverter(converter);
        NiFileTestResetOpenCounts();
    }
    void TearDown() override {
        NiSourceTexture::SetRendererPrepareFunc(nullptr);
        NiImageConverter::SetImageConverter(nullptr);
    }
};

struct ImageCase {
    const char* name;
    std::string bytes;
    // Points at one of NiPixelFormat's static formats, so a case owns nothing here and can be
    // copied freely.
    const NiPixelFormat* format;  // under the default preferences
};

// Every image is 6 by 4, which ExpectLoaded relies on. The BMP is the one case expected without an
// alpha channel.
std::vector<ImageCase> ImageCases() {
    return {
        {"a.bmp", pettest::MakeBmp(6, 4), &NiPixelFormat::RGB24},
        {"a.tga", pettest::MakeTga(6, 4), &NiPixelFormat::RGBA32},
        {"a.dds", pettest::MakeDds(6, 4, 1), &NiPixelFormat::RGBA32},
        {"a.png", pettest::MakePng(6, 4), &NiPixelFormat::RGBA32},
    };
}

// A failed ASSERT returns from this helper only, so the calling test carries on with its next
// check. The raw pointer is not kept; the caller has to hold the texture during the call.
void ExpectLoaded(NiSourceTexture* texture, const NiPixelFormat& format) {
    ASSERT_TRUE(texture);
    ASSERT_TRUE(texture->GetSourcePixelData());
    EXPECT_EQ(texture->GetWidth(), 6u);
    EXPECT_EQ(texture->GetHeight(), 4u);
    EXPECT_EQ(texture->GetSourcePixelData()->GetPixelFormat(), format);
    // Looks at the last texel, x = 5 and y = 3, where a flipped image or a wrong stride would
    // show. With tightly packed RGBA32 rows of 24 bytes, its offset is 3 * 24 + 5 * 4 = 92. Only
    // three channels are compared, because RGB24 has no fourth byte.
    const pettest::TestTexel t = pettest::TestTexelAt(5, 3);
    const NiPixelData& data = *texture->GetSourcePixelData();
    const uint8_t* p = data.GetPixels() + 3 * data.GetRowStride() + 5 * data.GetPixelStride();
    EXPECT_EQ((std::vector<int>{p[0], p[1], p[2]}), (std::vector<int>{t.r, t.g, t.b}));
}

TEST_F(SourceTextureTest, EachKindLoadsFromTheDiskAndFromAHookedSource) {
    pettest::TempDataFolder folder;
    for (const ImageCase& c : ImageCases()) {
        SCOPED_TRACE(c.name);
        // The folder is written as Tex/ and asked for as tex\, so the disk lookup must also cope
        // with a different case and with backslashes.
        folder.WriteFile(std::string("Tex/") + c.name, c.bytes);
        const std::string diskName = folder.WindowsPath(std::string("tex\\") + c.name);
        NiSourceTexturePtr immediate = NiSourceTexture::Create(diskName.c_str());
        ExpectLoaded(immediate, *c.format);
        // Checked before the deferred texture is made, since that one reads the same file and
        // would raise the count.
        EXPECT_EQ(NiFileTestGetOpenCount(diskName), 1u);
        EXPECT_EQ(immediate->GetRendererData(), nullptr);  // no renderer yet
        NiSourceTexturePtr deferred = NiSourceTexture::CreateDeferred(diskName.c_str());
        ExpectLoaded(deferred, *c.format);
        EXPECT_STREQ(deferred->GetFilename(), diskName.c_str());
    }
    pettest::MemoryFileSource source;
    for (const ImageCase& c : ImageCases()) {
        SCOPED_TRACE(c.name);
        const std::string packed = std::string("packed\\") + c.name;
        source.Add(packed, c.bytes);
        // Create returns a raw pointer. Wrapping it in a temporary NiSourceTexturePtr keeps the
        // texture alive until the end of the statement and then releases it.
        ExpectLoaded(NiSourceTexturePtr(NiSourceTexture::Create(packed.c_str())), *c.format);
        ExpectLoaded(NiSourceTexturePtr(NiSourceTexture::CreateDeferred(packed.c_str())), *c.format);
        // One open for the immediate form and one for the deferred form; neither opens the file a
        // second time.
        EXPECT_EQ(source.OpenCount(packed), 2u);
    }
}

// The two forms report failure differently: the immediate one returns null, while the deferred one
// still returns a texture, with no pixels and a width of 0. Callers of the deferred form must
// therefore check the pixel data and not just the pointer.
TEST_F(SourceTextureTest, CorruptOrMissingFilesGiveNoTextureOrOneWithoutPixels) {
    pettest::MemoryFileSource source;
    const std::string png = pettest::MakePng(6, 4), dds = pettest::MakeDds(6, 4, 1);
    // A DDS file starts with 128 bytes of magic and header, so the cut at 130 leaves a whole
    // header and 2 bytes of data. The last two cases hold a valid PNG under another extension, and
    // both must fail: the name decides which reader is used, not the content.
    const std::pair<const char*, std::string> cases[] = {
        {"cut.png", png.substr(0, png.size() / 2)},
        {"cut.dds", dds.substr(0, 130)},
        {"text.tga", "hello"},
        {"empty.bmp", ""},
        {"png-named.bmp", png},
        {"unknown.jpg", png},
    };
    for (const auto& [name, bytes] : cases) {
        source.Add(name, bytes);
        EXPECT_FALSE(NiSourceTexturePtr(NiSourceTexture::Create(name))) << name;
        NiSourceTexturePtr deferred = NiSourceTexture::CreateDeferred(name);
        ASSERT_TRUE(deferred) << name;
        EXPECT_FALSE(deferred->GetSourcePixelData()) << name;
        EXPECT_EQ(deferred->GetWidth(), 0u) << name;
        EXPECT_FALSE(deferred->PrepareForRenderer()) << name;  // no renderer
    }
    NiSourceTexturePtr missing = NiSourceTexture::CreateDeferred("nowhere.tga");
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->GetSourcePixelData());
    EXPECT_FALSE(NiSourceTexturePtr(NiSourceTexture::Create("nowhere.tga")));
    // The casts pick the overload, as a bare nullptr would fit both the file name and the pixel
    // data form.
    EXPECT_EQ(NiSourceTexture::Create(static_cast<const char*>(nullptr)), nullptr);
    EXPECT_EQ(NiSourceTexture::Create(static_cast<NiPixelData*>(nullptr)), nullptr);

    // Without a current converter nothing can be read.
    source.Add("good.tga", pettest::MakeTga(2, 2));
    // The file is valid and was just added, so the null result can only come from the absent
    // converter.
    NiImageConverter::SetImageConverter(nullptr);
    EXPECT_FALSE(NiSourceTexturePtr(NiSourceTexture::Create("good.tga")));
}

TEST_F(SourceTextureTest, PreferencesChooseTheCpuFormat) {
    pettest::MemoryFileSource source;
    // DXT1 stores 4 by 4 texels in 8 bytes, so this single block is the whole image.
    const std::vector<uint8_t> block = {0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0};
    source.Add("c.dds", pettest::MakeDxtDds("DXT1", 4, 4, block));
    source.Add("m.dds", pettest::MakeDds(8, 8, 4));
    source.Add("b.bmp", pettest::MakeBmp(2, 2));
    struct Case {
        const char* name;
        Prefs prefs;
        const NiPixelFormat* format;
        unsigned int levels;
    };
    // The preferences are given as pixel layout, alpha and mipmaps. Defaults keep what the file
    // has: DXT1 stays compressed and m.dds keeps its 4 levels. Asking for TRUE_COLOR_32
    // decompresses the DXT1 file, and NO cuts m.dds down to 1 level. The BMP gains an alpha
    // channel but stays at 1 level, since MIP_DEFAULT adds none to it.
    const Case cases[] = {
        {"c.dds", Prefs(), &NiPixelFormat::DXT1, 1},
        {"c.dds", Prefs(Prefs::COMPRESSED, Prefs::ALPHA_DEFAULT, Prefs::NO), &NiPixelFormat::DXT1, 1},
        {"c.dds", Prefs(Prefs::TRUE_COLOR_32, Prefs::SMOOTH, Prefs::NO), &NiPixelFormat::RGBA32, 1},
        {"m.dds", Prefs(), &NiPixelFormat::RGBA32, 4},
        {"m.dds", Prefs(Prefs::PIX_DEFAULT, Prefs::ALPHA_DEFAULT, Prefs::NO), &NiPixelFormat::RGBA32, 1},
        {"m.dds", Prefs(Prefs::HIGH_COLOR_16, Prefs::SMOOTH, Prefs::YES), &NiPixelFormat::RGBA16, 4},
        {"b.bmp", Prefs(Prefs::TRUE_COLOR_32, Prefs::SMOOTH, Prefs::MIP_DEFAULT), &NiPixelFormat::RGBA32, 1},
    };
    for (const Case& c : cases) {
        NiSourceTexturePtr texture = NiSourceTexture::Create(c.name, c.prefs);
        // Has to stop the test on failure, because the next lines dereference the pixel data.
        ASSERT_TRUE(texture && texture->GetSourcePixelData()) << c.name;
        EXPECT_EQ(texture->GetSourcePixelData()->GetPixelFormat(), *c.format) << c.name;
        EXPECT_EQ(texture->GetSourcePixelData()->GetNumMipmapLevels(), c.levels) << c.name;
    }
    // Decompressed DXT1 texels: opaque red everywhere.
    NiSourceTexturePtr red = NiSourceTexture::Create("c.dds", Prefs(Prefs::TRUE_COLOR_32, Prefs::SMOOTH, Prefs::NO));
    // memcmp with a length of 4 is needed because the expected texel contains zero bytes, which
    // would end a string comparison.
    EXPECT_EQ(std::memcmp(red->GetSourcePixelData()->GetPixels(), "\xFF\x00\x00\xFF", 4), 0);
}

// The renderer's side of the seam, as the renderer fills it: a copy made from the pixel data.
std::atomic<int> g_prepared{0};
std::atomic<bool> g_refuse{false};
// Not atomic: the test sets the prepare function after the loading thread is joined, so it is
// written and read on the test's own thread.
std::thread::id g_preparingThread;

// The call is counted before the refusal check, so refused calls count too. A refusal returns
// false and leaves the texture without renderer data.
bool PrepareFromPixels(NiSourceTexture* texture) {
    ++g_prepared;
    g_preparingThread = std::this_thread::get_id();
    // The renderer may hold the texture while it works.
    NiSourceTexturePtr hold = texture;
    if (g_refuse || !texture->GetSourcePixelData())
        return false;
    texture->SetRendererData(new TestRendererData(texture));
    return true;
}

TEST_F(SourceTextureTest, TheRendererMakesItsCopyThroughThePreparationSeam) {
    pettest::MemoryFileSource source;
    source.Add("a.tga", pettest::MakeTga(6, 4));
    // These are globals that outlive the test, so they are set to known values before use.
    g_prepared = 0;
    g_refuse = false;

    // Deferred: read on a loading thread, prepared later on this one.
    NiSourceTexturePtr deferred;
    std::thread loader([&] { deferred = NiSourceTexture::CreateDeferred("a.tga"); });
    // The join comes before the texture is read here and before the prepare function is set. The
    // loading thread therefore had no renderer to call, and the count is still 0 afterwards.
    loader.join();
    NiSourceTexture::SetRendererPrepareFunc(&PrepareFromPixels);
    EXPECT_EQ(g_prepared.load(), 0);
    EXPECT_TRUE(deferred->PrepareForRenderer());
    EXPECT_EQ(g_preparingThread, std::this_thread::get_id());
    EXPECT_TRUE(deferred->GetRendererData());
    EXPECT_FALSE(deferred->GetSourcePixelData());  // a file texture lets its pixels go
    // The size is still known after the pixels have been let go.
    EXPECT_EQ(deferred->GetWidth(), 6u);
    EXPECT_TRUE(deferred->PrepareForRenderer());  // once only
    EXPECT_EQ(g_prepared.load(), 1);
    // The released pixels can be read again from the file, even though the renderer copy already
    // exists.
    EXPECT_TRUE(deferred->LoadPixelDataFromFile());
    EXPECT_TRUE(deferred->GetSourcePixelData());

    // Immediate: the copy is made at once; a refusal gives no texture.
    NiSourceTexturePtr immediate = NiSourceTexture::Create("a.tga");
    ASSERT_TRUE(immediate);
    EXPECT_TRUE(immediate->GetRendererData());
    // PrepareFromPixels takes and drops a reference of its own while Create is still running. If
    // Create held none, that drop from 1 to 0 would delete the new texture. The count of 1 shows
    // that both temporary references are gone and only this pointer remains.
    EXPECT_EQ(immediate->GetRefCount(), 1u);
    g_refuse = true;
    EXPECT_FALSE(NiSourceTexturePtr(NiSourceTexture::Create("a.tga")));
    NiSourceTexturePtr refused = NiSourceTexture::CreateDeferred("a.tga");
    // A refused deferred texture keeps its pixels and gets no renderer data, so preparation can be
    // tried again later.
    EXPECT_FALSE(refused->PrepareForRenderer());
    EXPECT_FALSE(refused->GetRendererData());
    EXPECT_TRUE(refused->GetSourcePixelData());

    // Pixel-data textures keep their pixels; the copy is made when the renderer allows it.
    NiPixelDataPtr pixels = NiPixelData::Create(2, 2, NiPixelFormat::RGBA16);
    // The renderer is still refusing here. Unlike the file name form, the pixel data form returns
    // the texture anyway, without a renderer copy.
    NiSourceTexturePtr fromPixels = NiSourceTexture::Create(pixels);
    ASSERT_TRUE(fromPixels);
    EXPECT_FALSE(fromPixels->GetRendererData());
    g_refuse = false;
    EXPECT_TRUE(fromPixels->PrepareForRenderer());
    // The very same pixel object is still attached: it was neither copied nor released by the
    // preparation.
    EXPECT_EQ(fromPixels->GetSourcePixelData(), pixels.Get());

    // With the direct-load hint the file is left to the renderer.
    NiFileTestResetOpenCounts();
    // The third argument is the direct-load hint. No pixels are read, so PrepareFromPixels refuses
    // although g_refuse is false, and Create returns null. The counts were reset just before, so
    // the 0 covers this call alone.
    NiSourceTexturePtr direct = NiSourceTexture::Create("a.tga", Prefs(), true);
    EXPECT_EQ(NiFileTestGetOpenCount("a.tga"), 0u);
    EXPECT_FALSE(direct);  // this renderer copies only from pixels
}

TEST_F(SourceTextureTest, TwoThreadsDecodeAtOnce) {
    pettest::MemoryFileSource source;
    for (const ImageCase& c : ImageCases())
        source.Add(c.name, c.bytes);

    // The procedure makes no test assertions on its thread. It counts the good textures and hands
    // the number back as the thread's return value, checked once both threads are done.
    struct Loader : NiThreadProcedure {
        unsigned int ThreadProcedure(NiThread*) override {
            unsigned int good = 0;
            for (int round = 0; round < 25; ++round) {
                for (const ImageCase& c : ImageCases()) {
                    NiSourceTexturePtr texture = NiSourceTexture::CreateDeferred(c.name);
                    const NiPixelData* data = texture->GetSourcePixelData();
                    // A null pixel pointer just fails to count, so a failed decode shows up as a
                    // lower total. All good gives 25 rounds * 4 images = 100.
                    if (data && data->GetPixelFormat() == *c.format && data->GetWidth() == 6)
                        ++good;
                }
            }
            return good;
        }
    };
    // Declared before the threads that use them, so they are destroyed after them.
    Loader a, b;
    std::unique_ptr<NiThread> first(NiThread::Create(&a)), second(NiThread::Create(&b));
    first->Resume();
    second->Resume();
    ASSERT_TRUE(first->WaitForCompletion());
    ASSERT_TRUE(second->WaitForCompletion());
    EXPECT_EQ(first->GetReturnValue(), 100u);
    EXPECT_EQ(second->GetReturnValue(), 100u);
}

}  // namespace
