// Writes the seed corpora of the fuzz targets: fuzz_seeds <folder> makes <folder>/<target>/<seed>
// for every target, each seed a well-formed file made by the project's own writers.

#include "files/PackArchiveWriter.h"
#include "platform/d3d9/ImageCodec.h"
#include "platform/engine/renderer/NiFontDescription.h"
#include "platform/engine/shaders/NSBShaderLibrary.h"
#include "platform/engine/shaders/NSFShaderParser.h"
#include "platform/engine/stream/NiStream.h"
#include "tests/files/PackWorkFolder.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/nav/TerrainScene.h"
#include "tests/platform/engine/AnimFixtures.h"
#include "tests/platform/engine/ImageFiles.h"
#include "tests/platform/engine/StreamSceneFixtures.h"
#include "tests/render/CameraXml.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Set once by main before any seed is made; Seed builds each file's path under it.
fs::path g_out;
// Counts seeds that came out empty and shader texts that did not parse. A count above 0 turns the
// program's exit code into 1.
int g_failures = 0;

// Puts one seed at g_out/target/name, replacing a file already there. Empty bytes count as a
// failure and write nothing, which is how a failed save in SaveObjects gets reported. A target
// that is to have a seed of no content therefore still needs some bytes, as the archive without
// entries has.
void Seed(const std::string& target, const std::string& name, const std::string& bytes) {
    if (bytes.empty()) {
        std::fprintf(stderr, "fuzz_seeds: %s/%s came out empty\n", target.c_str(), name.c_str());
        ++g_failures;
        return;
    }
    fs::create_directories(g_out / target);
    // Binary mode keeps line ends as given, which matters for the "\r\n" and the lone "\n" in the
    // package lists. The temporary stream closes the file at the end of this statement.
    std::ofstream(g_out / target / name, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Copies by range, so zero bytes inside a binary file are kept.
std::string AsString(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Saves the objects as top-level entries of one stream, in the order given. A failed save gives an
// empty string, whatever the sink already took, so that Seed counts it.
std::string SaveObjects(const std::vector<NiObject*>& objects) {
    NiStream stream;
    for (NiObject* object : objects)
        stream.InsertObject(object);
    std::string bytes;
    fuzz::ByteSink sink(bytes);
    return stream.Save(&sink) ? bytes : std::string();
}

void SceneSeeds() {
    // Declared outside the block because the scene is saved after the texture source is gone.
    NiNodePtr scene;
    {
        // The textures exist while the scene is built, as they would beside a real model.
        pettest::MemoryFileSource textures;
        textures.Add("stone.bmp", stream_fixtures::StoneBmp());
        textures.Add("glow.tga", stream_fixtures::GlowTga());
        scene = stream_fixtures::BuildEveryTypeScene();
    }
    Seed("fuzz_nif", "every_type.nif", stream_fixtures::SaveBytes(scene));
    Seed("fuzz_nif", "skeleton.nif", fuzz::ActorModelNif());
    NiNodePtr skeleton = anim_fixtures::MakeSkeleton(2);
    NiControllerSequencePtr swing = anim_fixtures::MakeSwing("swing", 2, 1.0f, 0.5f, 0.25f);
    // Two unrelated top-level objects in one file, where the other scenes are saved from a single
    // root node.
    Seed("fuzz_nif", "skeleton_and_sequence.nif", SaveObjects({skeleton, swing}));

    navtest::HeightField hills;
    hills.columns = 4;
    hills.rows = 3;
    hills.height = navtest::Hills;
    navtest::HeightField flat;
    flat.columns = 2;
    flat.rows = 2;
    flat.size = 50.0f;
    flat.originX = 100.0f;
    // True leaves the quad out: of the 2 by 2 quads, the one at column 1, row 0 is missing and
    // three remain. With quads of 50 from x = 100, the field spans x from 100 to 200.
    flat.hole = [](int column, int row) { return column == 1 && row == 0; };
    NiNodePtr terrain =
        navtest::MakeTerrain({navtest::MakeShape(hills.Triangles()), navtest::MakeShape(flat.Triangles(), false)});
    // Kept in a variable because two targets start from the same bytes.
    const std::string terrainNif = stream_fixtures::SaveBytes(terrain);
    Seed("fuzz_nif", "terrain.nif", terrainNif);
    Seed("fuzz_nav_terrain", "terrain.nif", terrainNif);
    Seed("fuzz_nav_terrain", "one_shape.nif",
         stream_fixtures::SaveBytes(navtest::MakeTerrain({navtest::MakeShape(hills.Triangles())})));
}

void AnimationSeeds() {
    std::vector<uint8_t> bytes;
    KfFormat::Write(fuzz::ActorKf(), bytes);
    Seed("fuzz_kf", "two_sequences.kf", AsString(bytes));
    KfFormat::File one;
    // Takes the second sequence of the fixture, so ActorKf must hold at least two.
    one.m_kSequences = {fuzz::ActorKf().m_kSequences[1]};
    KfFormat::Write(one, bytes);
    Seed("fuzz_kf", "one_sequence.kf", AsString(bytes));

    KfmFormat::Write(fuzz::ActorKfm(), bytes);
    Seed("fuzz_kfm", "pet.kfm", AsString(bytes));
    KfmFormat::File bare;
    bare.m_kModelPath = "model.nif";
    bare.m_kModelRoot = "bone0";
    bare.m_kSequences = {{3, "anim.kf", 1, {}}};
    KfmFormat::Write(bare, bytes);
    Seed("fuzz_kfm", "one_record.kfm", AsString(bytes));
}

void ShaderSeeds() {
    // Between them the texts cover the spellings of a state (bare name, D3DRS_ or D3DTSS_ prefix,
    // number, lower case) and of a value (word, decimal, hexadecimal, up to 4294967295, the
    // largest 32-bit number), plus comments, a shader on one line and an empty body.
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"glow.nsf",
         "// additive glow\n"
         "NSFShader Glow\n{\n    RenderState ALPHABLENDENABLE = TRUE\n    RenderState SRCBLEND = 5\n"
         "    RenderState D3DRS_DESTBLEND = 2\n    Stage 0 COLOROP = 4\n    Stage 1 D3DTSS_ALPHAOP = 0x1\n}\n"},
        {"two.nsf",
         "NSFShader Water { RenderState ZWRITEENABLE = FALSE RenderState 27 = 1 Stage 7 TEXCOORDINDEX = 0 }\n"
         "NSFShader Plain\n{\n}\n"},
        {"states.nsf",
         "NSFShader Fog\n{\n    RenderState fogenable = true\n    RenderState FOGCOLOR = 0xFF808080\n"
         "    RenderState CULLMODE = 1\n    Stage 2 RESULTARG = 1 // temporary\n    Stage 3 CONSTANT = "
         "4294967295\n}\n"},
    };
    // Each text gives two seeds: itself for the parser, then its binary form for the library's
    // reader. The text is written before it is parsed, so a text that does not parse still leaves
    // its .nsf seed but no .nsb, and the run fails.
    for (const auto& [name, text] : texts) {
        Seed("fuzz_nsf", name, text);
        std::vector<NiD3DShaderPtr> shaders;
        if (!NSFShaderParser::ParseText(text, shaders)) {
            std::fprintf(stderr, "fuzz_seeds: %s does not parse\n", name.c_str());
            ++g_failures;
            continue;
        }
        std::vector<uint8_t> bytes;
        NSBShaderLibrary::Write(shaders, bytes);
        // Cuts the four characters of ".nsf": "glow.nsf" has 8, so the first 4 remain and the seed
        // is "glow.nsb". Each name in the table must end in an extension of that length.
        Seed("fuzz_nsb", name.substr(0, name.size() - 4) + ".nsb", AsString(bytes));
    }
}

void FontSeeds() {
    NiFontDescription font;
    font.name = "Seed Sans";
    font.pixelHeight = 8;
    font.ascent = 6;
    font.descent = 2;
    font.lineHeight = 9;
    font.atlasWidth = 8;
    font.atlasHeight = 4;
    // The atlas size must be set before this loop. 8 * 4 gives 32 bytes, from 0 to 31 * 8 = 248; a
    // larger atlas would make the values wrap round in a byte.
    for (unsigned int i = 0; i < font.atlasWidth * font.atlasHeight; ++i)
        font.atlas.push_back(static_cast<uint8_t>(i * 8));
    font.glyphs = {{' ', 0, 0, 0, 0, 0, 0, 3}, {'A', 0, 0, 4, 4, 0, 6, 5}, {0xB0A1, 4, 0, 4, 3, 1, 5, 8}};
    std::string bytes;
    fuzz::ByteSink sink(bytes);
    font.Write(sink);
    Seed("fuzz_font", "three_glyphs.nff", bytes);
}

void ImageSeeds() {
    Seed("fuzz_bmp", "fixture.bmp", pettest::MakeBmp(5, 3));
    Seed("fuzz_tga", "fixture.tga", pettest::MakeTga(5, 3));
    Seed("fuzz_png", "fixture.png", pettest::MakePng(5, 3));
    Seed("fuzz_dds", "levels.dds", pettest::MakeDds(8, 4, 3));
    Seed("fuzz_dds", "cube.dds", pettest::MakeDds(4, 4, 1, true));
    // Compressed textures store blocks of 4 by 4 pixels, so 8 by 4 pixels are two blocks: 8 bytes
    // each for DXT1, 16 each for DXT3 and DXT5, which is why those two share one buffer.
    const std::vector<uint8_t> dxt1(8 * 2, 0x5A), dxt5(16 * 2, 0xA5);
    Seed("fuzz_dds", "dxt1.dds", pettest::MakeDxtDds("DXT1", 8, 4, dxt1));
    Seed("fuzz_dds", "dxt3.dds", pettest::MakeDxtDds("DXT3", 8, 4, dxt5));
    Seed("fuzz_dds", "dxt5.dds", pettest::MakeDxtDds("DXT5", 8, 4, dxt5));

    // The device's own encoders, as a saved screenshot would come out.
    std::vector<uint8_t> pixels;
    // 24 pixels of four bytes, a row being 6 * 4 = 24 bytes. At the last pixel, i = 23, the bytes
    // are 230, 25, 69 and 253, so no ramp wraps.
    for (uint32_t i = 0; i < 6 * 4; ++i)
        pixels.insert(pixels.end(), {uint8_t(i * 10), uint8_t(255 - i * 10), uint8_t(i * 3), uint8_t(i * 11)});
    std::vector<uint8_t> out;
    if (EncodePng(pixels.data(), 6, 4, 6 * 4, true, &out))
        Seed("fuzz_png", "encoded_alpha.png", AsString(out));
    if (EncodePng(pixels.data(), 6, 4, 6 * 4, false, &out))
        Seed("fuzz_png", "encoded.png", AsString(out));
    if (EncodeBmp(pixels.data(), 6, 4, 6 * 4, &out))
        Seed("fuzz_bmp", "encoded.bmp", AsString(out));
}

void FileSystemSeeds() {
    // Mixes a short entry, a longer one that compresses well under a name with capitals and "/",
    // and an empty one. The next archive holds random bytes, which hardly compress.
    Seed("fuzz_pack_reader", "three.pak",
         AsString(pettest::BuildArchive(
             {{"a.txt", "first entry"}, {"Data/B.nif", pettest::CompressibleText(600, 1)}, {"c", ""}})));
    Seed("fuzz_pack_reader", "one.pak",
         AsString(pettest::BuildArchive({{"textures\\t.dds", pettest::RandomBytes(300, 2)}})));
    Seed("fuzz_pack_reader", "none.pak", AsString(pettest::BuildArchive({})));

    Seed("fuzz_package_list", "two.cfg", "a.pak\nb.pak\n");
    // Exercises leading blanks, text after the name, both line ends, an empty line and an archive
    // that the target's work folder lacks.
    Seed("fuzz_package_list", "comments.cfg", "  b.pak   the second pack\r\n\ta.pak\tfirst\n\nmissing.pak\n");
    Seed("fuzz_package_list", "no_newline.cfg", "a.pak");

    // The first byte is the client's buffer size.
    Seed("fuzz_paths", "relative", "\x40models\\Pet\\..\\Pet\\.\\cat.NIF");
    // The literal is split after "\xff" because "C" is a hexadecimal digit and would otherwise be
    // read as part of the escape.
    Seed("fuzz_paths", "absolute",
         "\xff"
         "C:/game//datas\\\\package.cfg");
    // The buffer size is 16 while the text has 22 characters, so the client's buffer is smaller
    // than its input.
    Seed("fuzz_paths", "network", "\x10\\\\server\\share\\..\\..\\x");
    Seed("fuzz_paths", "dots", "\x80..\\..\\a\\.\\b\\..\\");
}

// The camera tests' element files, whole and with a part left out, and a "CutMapData" file, whose
// first 32 bytes are also eight numbers that are not 0.
void CameraSeeds() {
    Seed("fuzz_camera_xml", "full.xml", rendertest::CameraXml());
    Seed("fuzz_camera_xml", "no_move.xml", rendertest::CameraXml("move"));
    Seed("fuzz_camera_xml", "no_fov.xml", rendertest::CameraXml("proj", "fov"));
    // Gives two numbers for pos and three for rot, where the world configuration seed gives three
    // and four.
    Seed("fuzz_camera_xml", "three_rot.xml", "<camera><trans pos=\"1 2\" rot=\"0 0 1\" /></camera>");
    Seed("fuzz_camera_xml", "cut.xml",
         "<CutMapData>\n"
         "    <LeftTopPixPT XPos=\"1\" YPos=\"2\" />\n"
         "    <LeftTopWorldPT XPos=\"-3\" YPos=\"4\" />\n"
         "    <RightBottomPixPT XPos=\"500\" YPos=\"600\" />\n"
         "    <RightBottomWorldPT XPos=\"70000\" YPos=\"-80000\" />\n"
         "</CutMapData>\n");
}

// The first byte picks the file: 0 a level, 1 a world configuration, 2 a tag-point file, 3 an NPC
// description file.
void WorldXmlSeeds() {
    // The leading byte is built as a string of its own: a literal starting with a zero byte would
    // convert to an empty string. The level names one model twice in different case, and has a
    // Model without a file, one whose file the target does not provide, and an element of another
    // name.
    Seed("fuzz_world_xml", "level.xml", std::string(1, '\0') + R"(<Level>
    <WorldModels>
        <Model file="box.nif" />
        <Other file="Box.NIF" />
        <Model />
        <Model file="missing.nif" />
    </WorldModels>
    <SkyModel file="box.nif" />
</Level>)");
    Seed("fuzz_world_xml", "config.xml", std::string(1, '\1') + R"(<Config>
    <world />
    <ligth ambColor="0.2 0.3 0.4" diffColor="1 1 1" dir="0 0 0.7071 0.7071" />
    <camera>
        <proj asp="1.333" fov="45" near="10" far="5000" />
        <trans pos="0 0 500" rot="0 0 0 1" />
        <move DefAngle="45" MinAngle="10" MaxAngle="80" DefDistance="300" MinDistance="100" MaxDistance="900" />
    </camera>
</Config>)");
    // Here res="12" matches the npc/12.xml that the target writes. The other tags try a repeated
    // name under a new Id, a negative, absent or upward-stepping res, missing positions and an
    // element not called Tag.
    Seed("fuzz_world_xml", "tags.xml", std::string(1, '\2') + R"(<Map>
    <TagPoints>
        <Tag Name="npc3" Type="0" Id="3" PosX="1.5" PosY="2" PosZ="3" res="12" />
        <Tag Name="npc7" Type="0" Id="7" PosX="4" PosY="5" PosZ="6" res="-1" />
        <Tag Name="pet0" Type="2" Id="0" PosX="7" PosY="8" PosZ="9" />
        <Tag Name="map" Type="1" Id="20" />
        <Tag Name="npc3" Type="0" Id="40" res="12" />
        <Sibling Name="pet4" Type="2" Id="4" />
        <Tag Name="far" Type="0" Id="9" res="../x" />
    </TagPoints>
</Map>)");
    // The raw string keeps the backslash of the path; in an ordinary literal "\f" would be a form
    // feed.
    Seed("fuzz_world_xml", "npc.xml", std::string(1, '\3') + R"(<npc><kfm src="pets\fuzz.kfm" /></npc>)");
}

}  // namespace

// Returns 2 for wrong arguments, 1 if any seed failed and 0 otherwise. A failed seed does not stop
// the later groups, so one run reports them all.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <folder>\n");
        return 2;
    }
    g_out = argv[1];
    SceneSeeds();
    AnimationSeeds();
    ShaderSeeds();
    FontSeeds();
    ImageSeeds();
    FileSystemSeeds();
    CameraSeeds();
    WorldXmlSeeds();
    return g_failures == 0 ? 0 : 1;
}
