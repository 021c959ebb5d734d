// The direct texture loader inside a running application, over the library's file hook: BMP, TGA and
// DDS files from a pack or the disk become device textures of their kind, size and texels; other
// names never open; bump-map preferences take signed formats only; failures fall back to the
// engine's converter, and only a failed plain creation shows its message.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "files/PackArchiveWriter.h"
#include "platform/d3d9/D3D9TestHooks.h"
#include "platform/d3d9/D3DXTestHooks.h"
#include "platform/engine/files/NiFile.h"
#include "platform/engine/files/NiFileTestHooks.h"
#include "platform/engine/images/NiSourceTexture.h"
#include "platform/engine/renderer/NiDX9Renderer.h"
#include "platform/engine/renderer/NiDX9RendererTestHooks.h"
#include "platform/engine/renderer/NiDX9SourceTextureData.h"
#include "platform/win/WinTestHooks.h"
#include "render/LoadTextureDirect.h"
#include "tests/platform/d3d9/ImageFileWriters.h"
#include "tests/render/RenderingApp.h"

namespace {

using namespace imagefiles;
using Prefs = NiTexture::FormatPrefs;

// The word is built byte by byte, so neither the alignment of p nor the host's byte order matters.
// Bytes 00 00 FF FF give 0xFFFF0000. Each byte is widened before its shift, since a top byte of
// 0x80 or more shifted by 24 would not fit a signed int.
uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// A 4 x 4 DDS whose four-character code is the format's number, of texels of that many bytes.
Bytes NumberedDds(ImageFormat format, uint32_t bytesPerTexel) {
    // The image has 16 texels, so a two-byte format gets 32 bytes of pixels and an eight-byte one
    // 128.
    DdsLayout layout = Dxt(format, 4, 4);
    return Dds(layout, 16 * bytesPerTexel, 7);
}

// Only the header is described here. The caller passes Dds() the matching pixel byte count, which
// has to cover every level, face and slice.
DdsLayout Argb(uint32_t size, uint32_t levels = 1) {
    DdsLayout layout;
    layout.width = layout.height = size;
    layout.levels = levels;
    return layout;
}

// Built from iterators, so zero bytes inside a binary file are kept.
std::string Text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The texels a file should give, row by row from its first byte of pixels: each a little-endian word
// of four bytes counting up from the seed, as Dds() writes them.
uint32_t CountingTexel(uint8_t seed, size_t texel) {
    uint8_t bytes[4];
    // Bytes wrap at 256. With seed 5, texel 95 starts at 5 + 380 = 385, stored as 129, and reads
    // as 0x84838281. The sequence therefore repeats every 64 texels.
    for (size_t i = 0; i < 4; ++i)
        bytes[i] = uint8_t(seed + texel * 4 + i);
    return Le32(bytes);
}

// Four bytes per texel, rows of 8 from the top. Texel (3, 2) starts at byte (2 * 8 + 3) * 4 = 76.
const Bytes kPattern = Pattern(8, 4, true);
const Bytes kOpaquePattern = Pattern(8, 4, false);

// Fixture that lays out image files on the disk and in a pack, starts the application over them
// and gives the tests ways to call the loader directly and look at the device texture it made.
class DirectLoads : public rendertest::RenderingApp {
protected:
    // Recorded message boxes and open counts are cleared last, after the application has started
    // and its renderer is known, so a test sees only what its own loads cause.
    void SetUp() override {
        RenderingApp::SetUp();
        Bytes dxt;
        // An 8 x 8 DXT1 image is 2 x 2 blocks of 4 x 4 texels, hence four copies of one block. The
        // texel test expects solid red from them.
        for (int block = 0; block < 4; ++block) {
            const Bytes one = RedBlueDxt1(0);
            dxt.insert(dxt.end(), one.begin(), one.end());
        }
        DdsLayout cube = Argb(4);
        cube.caps2 = 0x200 | 0xFC00;
        DdsLayout volume = Argb(4);
        volume.depth = 2;
        volume.caps2 = 0x200000;

        // On the disk: the BMP, the mip-mapped DDS and the volume; in the pack: the rest.
        folder_.WriteFile("tex\\a.bmp", Text(Bmp(8, 4, kOpaquePattern)));
        // Four levels of 8, 4, 2 and 1 squared are 64 + 16 + 4 + 1 = 85 texels, or 340 bytes.
        folder_.WriteFile("tex\\c.dds", Text(Dds(Argb(8, 4), 340, 1)));
        // Two slices of 16 four-byte texels make 128 bytes.
        folder_.WriteFile("tex\\vol.dds", Text(Dds(volume, 128, 3)));
        folder_.WriteFile("tex\\e.png", Text(Png(8, 4, kPattern, true)));
        // This file and the next carry accepted extensions, so their loads have to fail on size or
        // content, not on the name.
        folder_.WriteFile("tex\\empty.bmp", "");
        folder_.WriteFile("tex\\bad.tga", "not an image at all, but long enough to be read");
        PackArchiveWriter pack;
        // ASSERT_TRUE returns from the enclosing function, which must be void. Here it leaves only
        // the lambda, and SetUp goes on.
        const auto add = [&pack](const char* name, const Bytes& bytes) {
            ASSERT_TRUE(pack.Add(name, bytes.data(), bytes.size()));
        };
        // The upper-case extension is deliberate input: the loads also cover a name that differs
        // in case.
        add("tex\\b.TGA", Tga32(8, 4, kPattern));
        // Dds() would fill the pixels with counting bytes, so the header is written alone and the
        // prepared blocks follow it.
        add("tex\\d.dds", [&] {
            Bytes file = DdsHeader(Dxt(ImageFormat::DXT1, 8, 8));
            file.insert(file.end(), dxt.begin(), dxt.end());
            return file;
        }());
        // Six faces of 4 x 4 texels at four bytes each make 384 bytes.
        add("tex\\cube.dds", Dds(cube, 384, 5));
        const std::vector<unsigned char> archive = pack.Finish();
        folder_.WriteFile("datas\\tex.pak", std::string(archive.begin(), archive.end()));
        folder_.WriteFile("datas\\package.cfg", BuildPackageList({"tex.pak"}));

        ASSERT_NE(Start(), nullptr);
        renderer_ = app_->GetRenderer();
        WinTest::ClearRecordedMessageBoxes();
        NiFileTestResetOpenCounts();
    }
    void TearDown() override {
        // Zero disarms both. The armed counts are not fixture members, so a test that stopped
        // early could otherwise pass its failures on to the next one.
        d3dxtest::FailNextCreations(d3dxtest::Creation::Texture, 0);
        NiDX9RendererTestRefuseNextD3DTextures(0);
        RenderingApp::TearDown();
    }

    // Gives null when the texture has no renderer data, so callers can assert on the result.
    static IDirect3DBaseTexture9* DeviceTexture(NiTexture* texture) {
        const NiDX9TextureData* data = NiDX9TextureData::FromTexture(texture);
        return data ? data->GetD3DTexture() : nullptr;
    }
    // The source-texture data of a loaded texture, for calling the loader on it directly.
    NiDX9SourceTextureData* DataOf(NiTexture* texture) const {
        // The cast is unchecked: pass only textures that came from NiSourceTexture::Create and
        // loaded.
        return static_cast<NiDX9SourceTextureData*>(NiDX9TextureData::FromTexture(texture));
    }
    // Compared before and after a call, this shows whether a texture was left alive on the device.
    int LiveResources() const { return d3d9test::GetDeviceCounters(renderer_->GetD3DDevice()).liveResources; }

    NiDX9Renderer* renderer_ = nullptr;
    const Prefs defaults_{};
};

TEST_F(DirectLoads, TheAppInstallsTheLoaderAndTheHint) {
    EXPECT_EQ(NiDX9SourceTextureData::GetLoadDirectFunc(), &LoadTextureDirect);
    EXPECT_TRUE(NiSourceTexture::GetLoadDirectToRendererHintDefault());
}

// Loads each file by name, then compares type, size, level count and every level 0 texel with
// values worked out from the bytes the file was written with.
TEST_F(DirectLoads, EachFileBecomesADeviceTextureOfItsKind) {
    struct Case {
        const char* name;
        D3DRESOURCETYPE type;
        UINT width, height, depth, levels;
        // Texel (x, y) of face or slice z, level 0.
        uint32_t (*texel)(uint32_t x, uint32_t y, uint32_t z);
    };
    // The BMP and TGA hold one image, yet expect a full chain: 8 x 4, 4 x 2, 2 x 1 and 1 x 1, four
    // levels. The DDS files expect exactly the count in their header. The texel functions are
    // plain pointers, so these lambdas cannot capture and reach the patterns at namespace scope.
    const Case cases[] = {
        {"tex\\a.bmp", D3DRTYPE_TEXTURE, 8, 4, 1, 4,
         [](uint32_t x, uint32_t y, uint32_t) { return Le32(&kOpaquePattern[(y * 8 + x) * 4]); }},
        {"tex\\b.TGA", D3DRTYPE_TEXTURE, 8, 4, 1, 4,
         [](uint32_t x, uint32_t y, uint32_t) { return Le32(&kPattern[(y * 8 + x) * 4]); }},
        {"tex\\c.dds", D3DRTYPE_TEXTURE, 8, 8, 1, 4,
         [](uint32_t x, uint32_t y, uint32_t) { return CountingTexel(1, y * 8 + x); }},
        {"tex\\d.dds", D3DRTYPE_TEXTURE, 8, 8, 1, 1, [](uint32_t, uint32_t, uint32_t) { return 0xFFFF0000u; }},
        {"tex\\cube.dds", D3DRTYPE_CUBETEXTURE, 4, 4, 1, 1,
         [](uint32_t x, uint32_t y, uint32_t face) { return CountingTexel(5, face * 16 + y * 4 + x); }},
        {"tex\\vol.dds", D3DRTYPE_VOLUMETEXTURE, 4, 4, 2, 1,
         [](uint32_t x, uint32_t y, uint32_t slice) { return CountingTexel(3, slice * 16 + y * 4 + x); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NiSourceTexturePtr texture = NiSourceTexture::Create(c.name);
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->GetWidth(), c.width);
        EXPECT_EQ(texture->GetHeight(), c.height);
        IDirect3DBaseTexture9* device = DeviceTexture(texture);
        ASSERT_NE(device, nullptr);
        ASSERT_EQ(device->GetType(), c.type);
        EXPECT_EQ(device->GetLevelCount(), c.levels);

        // Every texel of level 0, as the device holds it.
        std::vector<uint32_t> expected, actual;
        if (c.type == D3DRTYPE_TEXTURE) {
            for (uint32_t y = 0; y < c.height; ++y)
                for (uint32_t x = 0; x < c.width; ++x)
                    expected.push_back(c.texel(x, y, 0));
            UINT w = 0, h = 0;
            ASSERT_TRUE(d3d9test::ReadTextureLevel(static_cast<IDirect3DTexture9*>(device), 0, actual, w, h));
        } else if (c.type == D3DRTYPE_CUBETEXTURE) {
            auto* cube = static_cast<IDirect3DCubeTexture9*>(device);
            // Faces follow one another in the file, 16 texels each, so face 2 begins at texel 32.
            for (uint32_t face = 0; face < 6; ++face) {
                D3DLOCKED_RECT locked{};
                ASSERT_EQ(cube->LockRect(D3DCUBEMAP_FACES(face), 0, &locked, nullptr, 0), D3D_OK);
                for (uint32_t y = 0; y < c.height; ++y)
                    for (uint32_t x = 0; x < c.width; ++x) {
                        expected.push_back(c.texel(x, y, face));
                        // Rows are stepped by the locked pitch, not by width * 4, because the
                        // device may pad them.
                        actual.push_back(Le32(static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4));
                    }
                cube->UnlockRect(D3DCUBEMAP_FACES(face), 0);
            }
        } else {
            auto* volume = static_cast<IDirect3DVolumeTexture9*>(device);
            D3DLOCKED_BOX locked{};
            ASSERT_EQ(volume->LockBox(0, &locked, nullptr, 0), D3D_OK);
            for (uint32_t z = 0; z < c.depth; ++z)
                for (uint32_t y = 0; y < c.height; ++y)
                    for (uint32_t x = 0; x < c.width; ++x) {
                        expected.push_back(c.texel(x, y, z));
                        // Slices have a pitch of their own, which need not be height times row
                        // pitch.
                        actual.push_back(Le32(static_cast<const uint8_t*>(locked.pBits) + z * locked.SlicePitch +
                                              y * locked.RowPitch + x * 4));
                    }
            volume->UnlockBox(0);
        }
        // Vector equality compares lengths too, so a level with more or fewer texels than expected
        // fails here.
        EXPECT_EQ(actual, expected);
    }
    // The pack's files never touched the disk.
    EXPECT_FALSE(folder_.Exists("tex\\cube.dds"));
}

TEST_F(DirectLoads, OnlyTheThreeExtensionsOpenAndSlashesBecomeBackslashes) {
    NiSourceTexturePtr slashed = NiSourceTexture::Create("tex/c.dds");
    ASSERT_TRUE(slashed);
    EXPECT_EQ(NiFileTestGetOpenCount("tex\\c.dds"), 1u);
    EXPECT_EQ(NiFileTestGetOpenCount("tex/c.dds"), 0u) << "the converter would open the caller's name";

    // A PNG goes to the converter alone: one open, its own.
    NiSourceTexturePtr png = NiSourceTexture::Create("tex\\e.png");
    ASSERT_TRUE(png);
    EXPECT_EQ(NiFileTestGetOpenCount("tex\\e.png"), 1u);
    // The converter's own open of the PNG is dropped, so the total below counts just the two
    // direct calls. Both must return false before any file is opened, the second for a name with
    // no extension.
    NiFileTestResetOpenCounts();
    EXPECT_FALSE(LoadTextureDirect(DataOf(png), "tex\\e.png", renderer_, &png->GetFormatPreferences()));
    EXPECT_FALSE(LoadTextureDirect(DataOf(png), "tex\\a", renderer_, &png->GetFormatPreferences()));
    EXPECT_EQ(NiFileTestGetTotalOpenCount(), 0u);
}

TEST_F(DirectLoads, BumpMapPreferencesTakeSignedFormatsOnly) {
    struct Case {
        const char* name;
        ImageFormat format;
        uint32_t bytesPerTexel;
        bool signedFormat;
    };
    const Case cases[] = {
        {"V8U8", ImageFormat::V8U8, 2, true},
        {"L6V5U5", ImageFormat::L6V5U5, 2, true},
        {"X8L8V8U8", ImageFormat::X8L8V8U8, 4, true},
        {"Q8W8V8U8", ImageFormat::Q8W8V8U8, 4, true},
        {"V16U16", ImageFormat::V16U16, 4, true},
        {"A2W10V10U10", ImageFormat::A2W10V10U10, 4, true},
        {"Q16W16V16U16", ImageFormat::Q16W16V16U16, 8, true},
        {"CxV8U8", ImageFormat::CxV8U8, 2, true},
        {"A8R8G8B8", ImageFormat::A8R8G8B8, 4, false},
        {"DXT1", ImageFormat::DXT1, 0, false},
    };
    // The holder only lends its texture data. Every accepted load below replaces the device
    // texture in it, which is how the format can be read back.
    NiSourceTexturePtr holder = NiSourceTexture::Create("tex\\a.bmp");
    ASSERT_TRUE(holder);
    const Prefs bump(Prefs::BUMPMAP, Prefs::ALPHA_DEFAULT, Prefs::MIP_DEFAULT);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 64 bytes are 16 four-byte texels and 8 bytes are one DXT1 block. The table's zero for
        // DXT1 is never used, as only the last branch reads bytesPerTexel.
        const Bytes file = c.format == ImageFormat::A8R8G8B8 ? Dds(Argb(4), 64)
                           : c.format == ImageFormat::DXT1   ? Dds(Dxt(ImageFormat::DXT1, 4, 4), 8)
                                                             : NumberedDds(c.format, c.bytesPerTexel);
        folder_.WriteFile("tex\\bump.dds", Text(file));
        const int before = LiveResources();
        EXPECT_EQ(LoadTextureDirect(DataOf(holder), "tex\\bump.dds", renderer_, &bump), c.signedFormat);
        if (c.signedFormat) {
            D3DSURFACE_DESC desc{};
            static_cast<IDirect3DTexture9*>(DeviceTexture(holder))->GetLevelDesc(0, &desc);
            EXPECT_EQ(uint32_t(desc.Format), uint32_t(c.format));
        } else {
            EXPECT_EQ(LiveResources(), before) << "no texture is made";
            // The same file loads under default preferences, so the refusal above came from the
            // bump-map preference and not from the file.
            EXPECT_TRUE(LoadTextureDirect(DataOf(holder), "tex\\bump.dds", renderer_, &defaults_));
        }
    }
}

TEST_F(DirectLoads, OnlyAFailedPlainCreationShowsTheCallersName) {
    // A creation armed to fail is left for the plain texture whenever D3DX is not reached.
    d3dxtest::FailNextCreations(d3dxtest::Creation::Texture, 1);
    // None of these three may use up the armed failure. If one did, tex/a.bmp would load directly
    // and the single message box expected below would be missing.
    EXPECT_FALSE(NiSourceTexturePtr(NiSourceTexture::Create("tex\\empty.bmp")));
    EXPECT_FALSE(NiSourceTexturePtr(NiSourceTexture::Create("tex\\bad.tga")));
    EXPECT_FALSE(NiSourceTexturePtr(NiSourceTexture::Create("tex\\missing.dds")));
    EXPECT_TRUE(WinTest::RecordedMessageBoxes().empty());

    // The converter still loads the file whose direct creation failed.
    EXPECT_TRUE(NiSourceTexturePtr(NiSourceTexture::Create("tex/a.bmp")));
    const std::vector<WinTest::MessageBoxCall> boxes = WinTest::RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].owner, nullptr);
    // The message keeps the caller's forward slash, although the loader opens the name with
    // backslashes.
    EXPECT_EQ(boxes[0].text, "Load tex tex/a.bmp failed!!\n");
    EXPECT_EQ(boxes[0].caption, "\xBE\xAF\xB8\xE6");
    EXPECT_EQ(boxes[0].type, 0u);

    // Cube and volume creations fail silently.
    d3dxtest::FailNextCreations(d3dxtest::Creation::Texture, 2);
    // Each of these loads takes one of the two armed failures, leaving none for the third. What
    // they return is not checked, only that the box count stays at one.
    const NiSourceTexturePtr failedCube = NiSourceTexture::Create("tex\\cube.dds");
    const NiSourceTexturePtr failedVolume = NiSourceTexture::Create("tex\\vol.dds");
    NiSourceTexturePtr cube = NiSourceTexture::Create("tex\\cube.dds");
    EXPECT_EQ(WinTest::RecordedMessageBoxes().size(), 1u);
    ASSERT_TRUE(cube);
    EXPECT_EQ(DeviceTexture(cube)->GetType(), D3DRTYPE_CUBETEXTURE) << "the failures were used up";
}

// The refused file is a volume while the data holds a plain texture, so the type alone tells
// whether the old texture was replaced.
TEST_F(DirectLoads, ARefusedTextureIsReleased) {
    NiSourceTexturePtr first = NiSourceTexture::Create("tex\\c.dds");
    ASSERT_TRUE(first);
    const int before = LiveResources();
    NiDX9RendererTestRefuseNextD3DTextures(1);
    EXPECT_FALSE(LoadTextureDirect(DataOf(first), "tex\\vol.dds", renderer_, &defaults_));
    EXPECT_EQ(LiveResources(), before);
    EXPECT_EQ(DeviceTexture(first)->GetType(), D3DRTYPE_TEXTURE) << "the data keeps what it had";
}

// A disk file that claims more bytes than it holds.
class OverstatedFile : public NiFile {
public:
    using NiFile::NiFile;
    // The loader asks for 16 bytes more than the disk file can deliver, so its read comes up
    // short.
    unsigned int GetFileSize() override { return NiFile::GetFileSize() + 16; }

    // Has the signature of NiFile's creation hook. The file is allocated with new and handed to
    // the caller.
    static NiFile* Create(const char* path, OpenMode mode, unsigned int bufferSize) {
        return new OverstatedFile(path, mode, bufferSize);
    }
};

TEST_F(DirectLoads, NoRendererALongNameAndAShortReadFail) {
    NiSourceTexturePtr holder = NiSourceTexture::Create("tex\\a.bmp");
    ASSERT_TRUE(holder);
    NiDX9SourceTextureData* data = DataOf(holder);
    EXPECT_FALSE(LoadTextureDirect(data, "tex\\a.bmp", nullptr, &defaults_));
    EXPECT_FALSE(LoadTextureDirect(nullptr, "tex\\a.bmp", renderer_, &defaults_));
    EXPECT_FALSE(LoadTextureDirect(data, nullptr, renderer_, &defaults_));

    // Its first 259 characters name a file that loads.
    const std::string fits = "tex\\" + std::string(251, 'a') + ".bmp";
    ASSERT_EQ(fits.size(), 259u);
    folder_.WriteFile(fits, Text(Bmp(8, 4, kOpaquePattern)));
    // 259 + 41 = 300 characters. A loader that cut the name at 259 would open the file just
    // written, which the zero open count rules out.
    const std::string longer = fits + std::string(41, 'b');
    NiFileTestResetOpenCounts();
    EXPECT_FALSE(LoadTextureDirect(data, longer.c_str(), renderer_, &defaults_));
    EXPECT_EQ(NiFileTestGetOpenCount(fits), 0u);
    // 259 characters still load, so the limit includes that length.
    EXPECT_TRUE(LoadTextureDirect(data, fits.c_str(), renderer_, &defaults_));

    const NiFile::FileCreateFunc hook = NiFile::GetFileCreateFunc();
    NiFile::SetFileCreateFunc(&OverstatedFile::Create);
    const bool shortRead = LoadTextureDirect(data, "tex\\a.bmp", renderer_, &defaults_);
    // The hook is static and would affect every later load, so it is put back before the result is
    // checked. The load that follows shows the file itself is sound.
    NiFile::SetFileCreateFunc(hook);
    EXPECT_FALSE(shortRead);
    EXPECT_TRUE(LoadTextureDirect(data, "tex\\a.bmp", renderer_, &defaults_));
    EXPECT_TRUE(WinTest::RecordedMessageBoxes().empty());
}

}  // namespace
