// The library's initialisation with its assets in a pack: the engine font, the shaders, models and
// textures all open through the file hook, and the shader set-up runs its three steps on one folder.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/EngineLibraries.h"
#include "files/GfxExternalAssetNIFHandler.h"
#include "files/NiVFile.h"
#include "platform/engine/core/NiExtraData.h"
#include "platform/engine/images/NiSourceTexture.h"
#include "platform/engine/shaders/NSBShaderLibrary.h"
#include "platform/engine/shaders/NSFShaderParser.h"
#include "platform/engine/shaders/NiD3DShaderProgramFactory.h"
#include "platform/engine/shaders/NiShaderFactory.h"
#include "platform/engine/shaders/NiShaderTestHooks.h"
#include "platform/engine/stream/NiStream.h"
#include "tests/app/GameAppFixture.h"
#include "tests/files/AssetFiles.h"
#include "tests/files/PackWorkFolder.h"
#include "tests/files/ResourceTest.h"

namespace {

// Packs assets into an archive in a work folder, starts the library on it and checks what the
// start-up loaded, registered and recorded. The helpers build file contents in memory, WritePack
// stores them as a listed archive, and only then does the test call Start, because the start-up
// itself needs the packed font. Shader registries, the recorder and the file hooks are static
// state shared by the tests, so the fixture resets them around each one.
std::string HelpFontBytes() {
    // The font is written to a scratch folder and read back as bytes, so no copy of it lies in the
    // work folder that the test starts from.
    pettest::TempDataFolder scratch;
    gameapptest::WriteHelpFont(scratch, "help.nff");
    return scratch.ReadFile("help.nff");
}

std::string BrightNsb() {
    std::vector<uint8_t> bytes;
    // The library holds one shader, and the name given here is the one that FindShader is later
    // asked for.
    NSBShaderLibrary::Write({new NiD3DShader("Bright")}, bytes);
    return std::string(bytes.begin(), bytes.end());
}

// Without this reset a shader, program directory or recorded step from an earlier test could
// satisfy or spoil the checks of the next one.
void ForgetShaders() {
    NiShaderFactory::Shutdown();
    NSFShaderParser::ReleaseParsedShaders();
    NiD3DShaderProgramFactory::RemoveAllProgramDirectories();
    NiShaderRecorderStop();
    NiShaderRecorderClear();
}

class StartUpFromPacks : public gameapptest::RunningLibrary {
protected:
    void SetUp() override {
        RunningLibrary::SetUp();
        // This has to come before the recorder is started, since ForgetShaders also stops the
        // recorder and empties it.
        ForgetShaders();
        NiShaderRecorderStart();
    }

    void TearDown() override {
        RunningLibrary::TearDown();
        ForgetShaders();
        // Both hooks are static in NiFile, so left in place they would still serve file opens made
        // after this test.
        NiFile::SetFileCreateFunc(nullptr);
        NiFile::SetFileAccessFunc(nullptr);
    }

    // An archive is mounted through its name in package.cfg, one name to a line, so both files are
    // needed. The bytes are copied by range and not as a C string, which keeps zero bytes inside
    // the archive.
    void WritePack(const pettest::PackContents& entries) {
        const std::vector<unsigned char> archive = pettest::BuildArchive(entries);
        folder_.WriteFile("datas/assets.pak", std::string(archive.begin(), archive.end()));
        folder_.WriteFile("datas/package.cfg", "assets.pak\n");
    }

    std::string ShaderFolder() const { return folder_.WindowsPath("data") + "\\Shader"; }
};

TEST_F(StartUpFromPacks, EngineFilesOpenThroughTheHookIntoThePack) {
    NiPointer<NiStringExtraData> note = new NiStringExtraData("note", "packed model");
    WritePack({{"data\\help.nff", HelpFontBytes()},
               {"data\\Shader\\glow.nsf", "NSFShader Glow\n{\n    RenderState ALPHABLENDENABLE = TRUE\n}\n"},
               {"data\\Shader\\more\\bright.nsb", BrightNsb()},
               {"data\\models\\note.nif", restest::NifBytes({note})},
               {"data\\textures\\tiny.bmp", restest::Bmp(2, 2)}});
    // The folder walk finds shader files on the disk; what the disk copies hold is never read.
    folder_.WriteFile("data/Shader/glow.nsf", "not a shader");
    // This file lies one folder below Shader, so finding "Bright" later also shows that the walk
    // goes into subfolders.
    folder_.WriteFile("data/Shader/more/bright.nsb", "not a library");

    // The font is only in the pack, and Init needs it to finish.
    ASSERT_NE(Start(/*withFont=*/false), nullptr);
    EXPECT_NE(app_->GetFont(), nullptr);
    EXPECT_NE(NiShaderFactory::FindShader("Glow"), nullptr);
    EXPECT_NE(NiShaderFactory::FindShader("Bright"), nullptr);

    NiStream stream;
    ASSERT_TRUE(stream.Load("data\\models\\note.nif"));
    const auto* loaded = NiDynamicCast(NiStringExtraData, stream.GetObjectAt(0));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetValue(), NiFixedString("packed model"));

    // The entry is stored as data\textures\tiny.bmp, while the path asked for has the work folder
    // in front. The open succeeds only if that root is taken off before the lookup, as there is no
    // disk copy to fall back on.
    NiPointer<NiSourceTexture> texture =
        NiSourceTexture::Create((folder_.WindowsPath("data") + "\\textures\\tiny.bmp").c_str());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetWidth(), 2u);
}

TEST_F(StartUpFromPacks, InitRegistersTheGamesHandlersAndReleaseTakesThemDown) {
    ASSERT_NE(Start(), nullptr);
    ASSERT_NE(GetExternalAssetHandlerFactory(), nullptr);
    // The cast gives null both for a missing handler and for one of another class, so one check
    // covers the key and the type behind it.
    EXPECT_NE(dynamic_cast<GfxExternalAssetNIFHandler*>(GetExternalAssetHandlerFactory()->GetPersistent("NIF")),
              nullptr);
    EXPECT_NE(GetVFileSystem(), nullptr);

    app_->Release();
    // Release has to leave null behind in both getters, not pointers to destroyed objects.
    EXPECT_EQ(GetExternalAssetHandlerFactory(), nullptr);
    EXPECT_EQ(GetVFileSystem(), nullptr);
}

TEST_F(StartUpFromPacks, ShaderSetUpAddressesOneFolderInOrder) {
    ASSERT_NE(Start(), nullptr);
    const std::string folder = ShaderFolder();
    // Comparing the whole list fails on a missing, extra or swapped step, and on a step that was
    // given another folder or did not recurse.
    EXPECT_EQ(NiShaderRecorderGet(),
              (std::vector<std::string>{"program directory " + folder, "run parser - " + folder + " recurse 1",
                                        "load library - " + folder + " recurse 1"}));
    EXPECT_EQ(NiD3DShaderProgramFactory::GetProgramDirectories(), std::vector<std::string>{folder});
    // Without a "Shader" folder nothing loads, and Init still returned the window raster.
    EXPECT_EQ(NiShaderFactory::GetLibraryCount(), 0u);
}

}  // namespace
