// Shader files: NSF text, NSB bytes, the folder walk, and the shader factory with its callbacks.

#include "platform/engine/core/NiInit.h"
#include "platform/engine/shaders/NSBShaderLibrary.h"
#include "platform/engine/shaders/NSFShaderParser.h"
#include "platform/engine/shaders/NiD3DShaderProgramFactory.h"
#include "platform/engine/shaders/NiShaderFactory.h"
#include "platform/engine/shaders/NiShaderTestHooks.h"

#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The two shaders cover the spellings the parser accepts: state names with and without their
// D3DRS_ or D3DTSS_ prefix, TRUE and FALSE, decimal and hex numbers, comments before and after
// code, and a whole shader on one line. The folder test below writes the same text to disk and
// counts its two shaders.
const char* const kGlowText = R"(// additive glow
NSFShader Glow
{
    RenderState ALPHABLENDENABLE = TRUE
    RenderState D3DRS_SRCBLEND = 5   // source alpha
    RenderState DESTBLEND = 0x2
    Stage 0 COLOROP = 4
    Stage 1 D3DTSS_ALPHAOP = 1
}
NSFShader Flat { RenderState LIGHTING = FALSE }
)";

// One render state and one stage state give every part of the binary record something to hold. The
// corruption offsets in the ShaderBinary test are counted from this shape, so adding a state here
// moves them.
NiD3DShaderPtr MakeShader(const char* name, unsigned int zenable) {
    NiD3DShaderPtr shader = new NiD3DShader(name);
    shader->AddRenderState(D3DRS_ZENABLE, zenable);
    shader->AddStageState(2, D3DTSS_COLORARG1, 3);
    return shader;
}

// Built from the iterator pair, so the zero bytes of the binary form stay in the string; a
// conversion through a C string would stop at the first one.
std::string NsbBytes(const std::vector<NiD3DShaderPtr>& shaders) {
    std::vector<uint8_t> bytes;
    NSBShaderLibrary::Write(shaders, bytes);
    return std::string(bytes.begin(), bytes.end());
}

// Adapts the directory parser to the callback signature of the factory. The name and the renderer
// are ignored, which is why the tests can pass a null renderer, and the count returned here is
// what RunParser reports.
unsigned int RunNsfParser(const char*, NiDX9Renderer*, const char* directory, bool recurse) {
    return NSFShaderParser::ParseDirectory(directory, recurse);
}

bool CreateNsbLibrary(const char*, NiDX9Renderer*, int count, char* directories[], bool recurse,
                      NiShaderLibrary** library) {
    *library = nullptr;
    // A separate variable of the derived type is needed because an NSBShaderLibrary* cannot be
    // bound where Create wants its own pointer type and the factory hands in a NiShaderLibrary**.
    // The result is copied over even when loading fails.
    NSBShaderLibrary* created = nullptr;
    const bool loaded = NSBShaderLibrary::Create(count, directories, recurse, created);
    *library = created;
    return loaded;
}

class ShaderFolder : public testing::Test {
protected:
    // The factories, the parser and the recorder keep static state that outlives a test, so each
    // is emptied here, or shaders and callbacks would leak into the next test. It also runs after
    // a failed ASSERT, and before folder_ is destroyed.
    void TearDown() override {
        NiShaderFactory::Shutdown();
        NSFShaderParser::ReleaseParsedShaders();
        NiD3DShaderProgramFactory::RemoveAllProgramDirectories();
        NiShaderRecorderStop();
        NiShaderRecorderClear();
    }
    pettest::TempDataFolder folder_;
};

}  // namespace

TEST(ShaderText, ParsesNamedShadersWithStateNamesAndNumbers) {
    std::vector<NiD3DShaderPtr> shaders;
    ASSERT_TRUE(NSFShaderParser::ParseText(kGlowText, shaders));
    ASSERT_EQ(shaders.size(), 2u);
    EXPECT_EQ(shaders[0]->GetName(), "Glow");
    // The states come out in the order of the text, with TRUE read as 1 and 0x2 as 2.
    EXPECT_EQ(shaders[0]->GetRenderStates(),
              (std::vector<NiD3DShader::RenderState>{
                  {D3DRS_ALPHABLENDENABLE, 1}, {D3DRS_SRCBLEND, 5}, {D3DRS_DESTBLEND, 2}}));
    EXPECT_EQ(shaders[0]->GetStageStates(),
              (std::vector<NiD3DShader::StageState>{{0, D3DTSS_COLOROP, 4}, {1, D3DTSS_ALPHAOP, 1}}));
    EXPECT_EQ(shaders[1]->GetRenderStates(), (std::vector<NiD3DShader::RenderState>{{D3DRS_LIGHTING, 0}}));
}

TEST(ShaderText, RefusesMalformedTextWholly) {
    // 0x100000000 is 4294967296, one more than a 32-bit unsigned value can hold, so it must be
    // refused and not wrapped to 0. In the last case Ok is complete before Bad fails, and the list
    // must still come back empty.
    const char* const cases[] = {
        "Shader A { }",                              // unknown keyword
        "NSFShader A { RenderState ZENABLE 1 }",     // no "="
        "NSFShader A { RenderState NOSUCH = 1 }",    // unknown state
        "NSFShader A { RenderState ZENABLE = -1 }",  // negative value
        "NSFShader A { RenderState ZENABLE = 0x100000000 }",
        "NSFShader A { Stage 8 COLOROP = 1 }",  // stage past the last
        "NSFShader A { Stage 0 COLOROP = }",
        "NSFShader A { RenderState ZENABLE = 1",     // unclosed
        "NSFShader { }",                             // no name
        "NSFShader Ok { } NSFShader Bad { Stage }",  // one bad shader spoils the file
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        std::vector<NiD3DShaderPtr> shaders;
        EXPECT_FALSE(NSFShaderParser::ParseText(text, shaders));
        EXPECT_TRUE(shaders.empty());
    }
    // A NUL byte is no delimiter: it belongs to its word, which then names nothing, alone or at
    // the end of a word that would read as valid up to it.
    using namespace std::string_literals;
    // The s suffix keeps the full length; as plain C strings these would end at the NUL, and the
    // second would read as a valid shader. Take care when adding cases: an octal digit right after
    // \0 becomes part of the escape.
    const std::string nulCases[] = {
        "\0"s,
        "NSFShader A { }\0"s,
        "NSFShader\0 A { }"s,
        "NSFShader A\0B { }"s,
        "NSFShader A { RenderState ZENABLE\0 = 1 }"s,
        "NSFShader A { RenderState ZENABLE = 1\0 }"s,
        "NSFShader A { Stage 0\0 COLOROP = 1 }"s,
    };
    // The index is traced, since the text itself holds NUL bytes.
    for (size_t i = 0; i < std::size(nulCases); ++i) {
        SCOPED_TRACE(i);
        std::vector<NiD3DShaderPtr> shaders;
        EXPECT_FALSE(NSFShaderParser::ParseText(nulCases[i], shaders));
        EXPECT_TRUE(shaders.empty());
    }
    // Text without shaders is a success with an empty list, which sets it apart from the refusals
    // above.
    std::vector<NiD3DShaderPtr> none;
    EXPECT_TRUE(NSFShaderParser::ParseText("// nothing but a comment\n", none));
    EXPECT_TRUE(none.empty());
}

TEST(ShaderBinary, RoundTripsAndRefusesEveryTruncationAndBadHeader) {
    // The one-letter name of the first shader matters: the offsets further down depend on its
    // length.
    const std::vector<NiD3DShaderPtr> written = {MakeShader("A", 1), MakeShader("Second", 0)};
    const std::string bytes = NsbBytes(written);
    std::vector<NiD3DShaderPtr> read;
    ASSERT_TRUE(NSBShaderLibrary::Read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), read));
    ASSERT_EQ(read.size(), 2u);
    // The pointers are dereferenced to compare contents; the shaders read back are different
    // objects.
    EXPECT_TRUE(*read[0] == *written[0]);
    EXPECT_TRUE(*read[1] == *written[1]);

    // Runs from no bytes at all up to one byte short. A cut exactly between the two shaders must
    // fail too, because the header still promises two.
    for (size_t length = 0; length < bytes.size(); ++length) {
        std::vector<NiD3DShaderPtr> shaders;
        EXPECT_FALSE(NSBShaderLibrary::Read(reinterpret_cast<const uint8_t*>(bytes.data()), length, shaders)) << length;
        EXPECT_TRUE(shaders.empty());
    }
    // Offsets into the first record: the name length is at 12, the single letter at 16, the render
    // count at 17, one state and its value at 21 to 28, the stage count at 29, and the first stage
    // number at 33. Stage 9 is out of range, as stage 8 already is in the text form.
    struct Corruption {
        const char* what;
        size_t offset;
        uint8_t value;
    } corruptions[] = {
        {"magic", 0, 'X'},         {"version", 4, 2},          {"shader count", 8, 0xFF},
        {"name length", 12, 0xFF}, {"render count", 17, 0x7F}, {"stage number", 33, 9},
    };
    for (const Corruption& c : corruptions) {
        SCOPED_TRACE(c.what);
        std::string bad = bytes;
        bad[c.offset] = static_cast<char>(c.value);
        std::vector<NiD3DShaderPtr> shaders;
        EXPECT_FALSE(NSBShaderLibrary::Read(reinterpret_cast<const uint8_t*>(bad.data()), bad.size(), shaders));
    }
    // A single byte left over after the last shader is enough to refuse the data.
    std::string extra = bytes + '\0';
    std::vector<NiD3DShaderPtr> shaders;
    EXPECT_FALSE(NSBShaderLibrary::Read(reinterpret_cast<const uint8_t*>(extra.data()), extra.size(), shaders));
}

TEST_F(ShaderFolder, ParsesAndLoadsTheFolderAndItsSubfoldersThroughTheFactory) {
    folder_.WriteFile("Shader/effects/glow.nsf", kGlowText);
    folder_.WriteFile("Shader/effects/deep/broken.nsf", "NSFShader Broken {");
    folder_.WriteFile("Shader/readme.txt", "not a shader");
    // The upper-case extension checks that the folder walk ignores case; Base is looked up below.
    folder_.WriteFile("Shader/base.NSB", NsbBytes({MakeShader("Base", 1)}));
    folder_.WriteFile("Shader/effects/deep/more.nsb", NsbBytes({MakeShader("Deep", 0), MakeShader("Deeper", 1)}));
    // Three bytes end before the version field at offset 4. The load must still succeed with the
    // other files.
    folder_.WriteFile("Shader/effects/corrupt.nsb", "NSB");
    std::string shaderFolder = folder_.WindowsPath("Shader");

    NiShaderRecorderStart();
    NiD3DShaderProgramFactory::AddProgramDirectory(shaderFolder.c_str());
    NiShaderFactory::RegisterRunParserCallback(&RunNsfParser);
    // Two is Glow plus Flat; the unclosed shader in broken.nsf adds nothing and does not stop the
    // walk.
    EXPECT_EQ(NiShaderFactory::RunParser(nullptr, shaderFolder.c_str(), true), 2u);
    NiShaderFactory::RegisterClassCreationCallback(&CreateNsbLibrary);
    char* directories[] = {shaderFolder.data()};
    ASSERT_TRUE(NiShaderFactory::LoadAndRegisterShaderLibrary(nullptr, 1, directories, true));

    EXPECT_EQ(NiD3DShaderProgramFactory::GetProgramDirectories(), std::vector<std::string>{shaderFolder});
    EXPECT_EQ(NiShaderFactory::GetLibraryCount(), 1u);
    // Glow and Flat were parsed from text and the other three read from binary files, yet one
    // registered library serves them all. Parsing therefore has to come before loading.
    for (const char* name : {"Glow", "Flat", "Base", "Deep", "Deeper"})
        EXPECT_NE(NiShaderFactory::FindShader(name), nullptr) << name;
    EXPECT_EQ(NiShaderFactory::FindShader("Broken"), nullptr);
    EXPECT_EQ(NiShaderFactory::FindShader("Missing"), nullptr);
    ASSERT_NE(NiShaderFactory::FindShader("Deep"), nullptr);
    EXPECT_TRUE(*NiShaderFactory::FindShader("Deep") == *MakeShader("Deep", 0));

    // The recorder was started before the first call, so the list shows all three steps in order.
    // Registering the callbacks leaves no entry.
    EXPECT_EQ(NiShaderRecorderGet(), (std::vector<std::string>{
                                         "program directory " + shaderFolder,
                                         "run parser - " + shaderFolder + " recurse 1",
                                         "load library - " + shaderFolder + " recurse 1",
                                     }));
}

TEST_F(ShaderFolder, WithoutRecursionOnlyTheFolderItselfCounts) {
    folder_.WriteFile("Shader/top.nsf", "NSFShader Top { }");
    folder_.WriteFile("Shader/sub/below.nsf", "NSFShader Below { }");
    folder_.WriteFile("Shader/sub/deeper.nsb", NsbBytes({MakeShader("Deeper", 1)}));
    std::string shaderFolder = folder_.WindowsPath("Shader");
    EXPECT_EQ(NSFShaderParser::ParseDirectory(shaderFolder.c_str(), false), 1u);
    // Top is parsed a second time here, yet the flat library below counts it once.
    EXPECT_EQ(NSFShaderParser::ParseDirectory(shaderFolder.c_str(), true), 2u);

    // A library made without recursion takes the folder's own parsed shaders, not its subfolders'.
    char* directories[] = {shaderFolder.data()};
    NSBShaderLibrary* flat = nullptr;
    ASSERT_TRUE(NSBShaderLibrary::Create(1, directories, false, flat));
    NSBShaderLibraryPtr flatLibrary = flat;
    EXPECT_EQ(flatLibrary->GetShaderCount(), 1u);
    EXPECT_NE(flatLibrary->GetShader("Top"), nullptr);
    EXPECT_EQ(flatLibrary->GetShader("Below"), nullptr);
    EXPECT_EQ(flatLibrary->GetShader("Deeper"), nullptr);
    NSBShaderLibrary* deep = nullptr;
    ASSERT_TRUE(NSBShaderLibrary::Create(1, directories, true, deep));
    // Below was left with the parser by the flat library, so this recursive one can still take it.
    NSBShaderLibraryPtr deepLibrary = deep;
    EXPECT_NE(deepLibrary->GetShader("Below"), nullptr);
    EXPECT_NE(deepLibrary->GetShader("Deeper"), nullptr);
}

TEST_F(ShaderFolder, AFileWithANulByteAddsNothingAndSparesTheOthers) {
    using namespace std::string_literals;
    folder_.WriteFile("Shader/good.nsf", "NSFShader Good { }");
    folder_.WriteFile("Shader/nul.nsf", "NSFShader Bad {\0}"s);
    EXPECT_EQ(NSFShaderParser::ParseDirectory(folder_.WindowsPath("Shader").c_str(), false), 1u);
}

TEST_F(ShaderFolder, MissingOrEmptyFoldersAreSilent) {
    folder_.MakeFolder("Empty");
    NiShaderFactory::RegisterRunParserCallback(&RunNsfParser);
    NiShaderFactory::RegisterClassCreationCallback(&CreateNsbLibrary);
    for (const std::string& directory : {folder_.WindowsPath("Empty"), folder_.WindowsPath("Absent")}) {
        SCOPED_TRACE(directory);
        EXPECT_EQ(NiShaderFactory::RunParser(nullptr, directory.c_str(), true), 0u);
        // The callback wants a writable char*, and the loop variable is const, hence the copy.
        std::string writable = directory;
        char* directories[] = {writable.data()};
        EXPECT_FALSE(NiShaderFactory::LoadAndRegisterShaderLibrary(nullptr, 1, directories, true));
    }
    EXPECT_EQ(NiShaderFactory::GetLibraryCount(), 0u);

    // Without callbacks the factory does nothing.
    NiShaderFactory::Shutdown();
    EXPECT_EQ(NiShaderFactory::RunParser(nullptr, "C:\\x", true), 0u);
    char* none[] = {nullptr};
    EXPECT_FALSE(NiShaderFactory::LoadAndRegisterShaderLibrary(nullptr, 1, none, true));
}

TEST_F(ShaderFolder, WrittenNsbFileLoadsBack) {
    const std::string path = folder_.WindowsPath("out.nsb");
    ASSERT_TRUE(NSBShaderLibrary::WriteFile(path.c_str(), {MakeShader("Written", 1)}));
    NSBShaderLibraryPtr library = new NSBShaderLibrary;
    // Loads straight into a library made by hand, without Create or the factory.
    ASSERT_TRUE(library->LoadNSBFile(path));
    ASSERT_NE(library->GetShader("Written"), nullptr);
    EXPECT_TRUE(*library->GetShader("Written") == *MakeShader("Written", 1));
    EXPECT_FALSE(library->LoadNSBFile(folder_.WindowsPath("absent.nsb")));
}

TEST_F(ShaderFolder, EngineShutdownForgetsEverythingTheFactoriesHeld) {
    folder_.WriteFile("Shader/a.nsf", "NSFShader A { }");
    folder_.WriteFile("Shader/b.nsf", "NSFShader B { }");
    std::string shaderFolder = folder_.WindowsPath("Shader");
    char* directories[] = {shaderFolder.data()};
    // The second round shows that the engine can start again after a shutdown and that the counts
    // begin afresh: two shaders parsed, not four.
    for (int cycle = 0; cycle < 2; ++cycle) {
        SCOPED_TRACE(cycle);
        NiInit();
        NiD3DShaderProgramFactory::AddProgramDirectory(shaderFolder.c_str());
        NiShaderFactory::RegisterRunParserCallback(&RunNsfParser);
        NiShaderFactory::RegisterClassCreationCallback(&CreateNsbLibrary);
        EXPECT_EQ(NiShaderFactory::RunParser(nullptr, shaderFolder.c_str(), true), 2u);
        ASSERT_TRUE(NiShaderFactory::LoadAndRegisterShaderLibrary(nullptr, 1, directories, true));
        // The library has already taken the first batch, so this one stays with the parser and
        // shutdown has to release it.
        NSFShaderParser::ParseDirectory(shaderFolder.c_str(), true);  // parsed, never taken
        NiShutdown();
        EXPECT_EQ(NiShaderFactory::FindShader("A"), nullptr);
        EXPECT_EQ(NiShaderFactory::GetLibraryCount(), 0u);
        EXPECT_TRUE(NiD3DShaderProgramFactory::GetProgramDirectories().empty());
        // The files are still on disk; the count is zero because the parser callback is gone.
        EXPECT_EQ(NiShaderFactory::RunParser(nullptr, shaderFolder.c_str(), true), 0u);
        EXPECT_TRUE(NSFShaderParser::TakeParsedShaders(shaderFolder, true).empty());
    }
}
