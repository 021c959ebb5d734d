// The sample data folder: what makedata writes loads through the library's readers, and two runs
// write the same bytes.

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "files/NiVFile.h"
#include "files/PackFileSystem.h"
#include "files/gbActorManager.h"
#include "nav/PathModel.h"
#include "platform/d3d9/ImageCodec.h"
#include "platform/engine/core/NiInit.h"
#include "platform/engine/files/NiFile.h"
#include "platform/engine/images/NiDevImageConverter.h"
#include "platform/engine/images/NiPNGReader.h"
#include "platform/engine/images/NiSourceTexture.h"
#include "platform/engine/renderer/NiFontDescription.h"
#include "platform/engine/scene/NiGeometry.h"
#include "platform/engine/scene/NiNode.h"
#include "platform/engine/scene/NiTexturingProperty.h"
#include "platform/engine/scene/NiTriShape.h"
#include "platform/engine/shaders/NSBShaderLibrary.h"
#include "platform/engine/shaders/NSFShaderParser.h"
#include "platform/engine/skin/NiSkinInstance.h"
#include "platform/engine/stream/NiStream.h"
#include "platform/win/HostPath.h"
#include "platform/win/WinTestHooks.h"
#include "tests/support/TempDataFolder.h"
#include "tools/makedata/SampleDataNames.h"
#include "tools/makedata/TownLayout.h"
#include "tools/makefont/FontMaker.h"

namespace {

namespace fs = std::filesystem;
using sampledata::TownLayout;

const std::string kData = sampledata::kDataPath;

// Hands the work folder to the makedata executable and reports whether the shell returned status
// 0. The single quotes let the path contain blanks, though not a single quote. Standard output is
// dropped, while error output still shows in the test's log.
bool RunMakeData(const fs::path& work) {
    const std::string command = std::string(MAKEDATA_PATH) + " '" + work.string() + "' > /dev/null";
    return std::system(command.c_str()) == 0;
}

// Maps each regular file's path, relative to the root and with forward slashes, to its whole
// content. Relative keys make two runs comparable although their temporary folders have different
// names. Folders get no entry, so an empty one makes no difference.
std::map<std::string, std::string> FolderContents(const fs::path& root) {
    std::map<std::string, std::string> contents;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        contents[entry.path().lexically_relative(root).generic_string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return contents;
}

// Every scene object under the root, depth first.
void Visit(NiAVObject* object, const std::function<void(NiAVObject*)>& visit) {
    // Covers a null root as well as an empty child slot, since the recursion below passes on
    // GetAt's result unchecked.
    if (!object)
        return;
    visit(object);
    if (NiNode* node = NiDynamicCast(NiNode, object)) {
        for (unsigned int slot = 0; slot < node->GetArrayCount(); ++slot)
            Visit(node->GetAt(slot), visit);
    }
}

// One makedata run shared by the tests, with the work folder as the current directory and the
// engine's file hooks over its packs while a test runs.
class SampleData : public testing::Test {
protected:
    // Brings the engine up before anything else uses it, then runs makedata once for the suite.
    // The tests share that output, so a test that changed a file in it would affect those that run
    // later.
    static void SetUpTestSuite() {
        NiInit();
        work_ = new pettest::TempDataFolder;
        // The outcome is just stored here; SetUp asserts it, so after a failed run each test stops
        // at its start with a clear cause.
        ran_ = RunMakeData(work_->Root());
        // The image readers the application installs at its start.
        NiDevImageConverter* converter = new NiDevImageConverter;
        converter->AddReader(new NiPNGReader);
        NiImageConverter::SetImageConverter(converter);
    }
    static void TearDownTestSuite() {
        // The converter is withdrawn while the engine is still up; NiShutdown has to stay the last
        // step.
        NiImageConverter::SetImageConverter(nullptr);
        delete work_;
        work_ = nullptr;
        NiShutdown();
    }

    // PackFileSystem gets no path, and the names the tests use are relative, so the current
    // directory must point at the work folder before it is built. The hooks come last because they
    // need the finished object.
    void SetUp() override {
        ASSERT_TRUE(ran_);
        ASSERT_TRUE(WinTest::SetCurrentDirectory(work_->WindowsPath().c_str()));
        files_ = std::make_unique<PackFileSystem>();
        InstallVFileHooks(files_.get());
    }
    // The hooks were given a raw pointer to files_, so they are taken out before the object is
    // destroyed; the other order would leave them pointing at freed memory. gtest also calls this
    // after a failed SetUp, when files_ may still be null, which reset accepts.
    void TearDown() override {
        ForgetVFileSystem();
        NiFile::SetFileCreateFunc(nullptr);
        NiFile::SetFileAccessFunc(nullptr);
        files_.reset();
        WinTest::ResetCurrentDirectory();
    }

    // Looks a name up in the index, whose keys are lower case with backslashes.
    // "Data\Community\EditorRes\npctag.nif" is therefore sought as
    // "data\community\editorres\npctag.nif"; slashes are not converted, so callers must write
    // backslashes.
    bool InPacks(const std::string& name) const {
        std::string key = name;
        // The unsigned char parameter matters: tolower is undefined for the negative values a
        // plain char can hold.
        std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
        return files_->GetIndex().count(key) != 0;
    }

    // A scene read through the hooks, textures read too (without a renderer).
    NiNodePtr LoadScene(const std::string& name) {
        NiStream stream;
        // A failed load, a stream without objects and a first object that is not a node all end in
        // null, so callers need a single check.
        if (!stream.Load(name.c_str(), true) || stream.GetObjectCount() == 0)
            return nullptr;
        // The stream is local, so the returned smart pointer is what keeps the scene alive for the
        // caller.
        return NiDynamicCast(NiNode, stream.GetObjectAt(0));
    }

    // Opens the Windows-style name through HostFileOpen and lets TinyXML parse the open file. The
    // checks are EXPECTs because gtest's ASSERT macros return without a value and cannot stand in
    // a function that returns a document.
    TiXmlDocument LoadXml(const std::string& name) {
        TiXmlDocument document;
        FILE* file = HostFileOpen(name.c_str(), "r");
        EXPECT_NE(file, nullptr) << name;
        if (file) {
            EXPECT_TRUE(document.LoadFile(file)) << name;
            std::fclose(file);
        }
        return document;
    }

    // Static, because gtest builds a new fixture object for each test while the folder and the
    // run's outcome belong to the whole suite. files_ is per test, so each one starts with a
    // freshly mounted file system.
    static pettest::TempDataFolder* work_;
    static bool ran_;
    std::unique_ptr<PackFileSystem> files_;
};

pettest::TempDataFolder* SampleData::work_ = nullptr;
bool SampleData::ran_ = false;

TEST_F(SampleData, TwoRunsWriteTheSameBytes) {
    const pettest::TempDataFolder again;
    ASSERT_TRUE(RunMakeData(again.Root()));
    const auto first = FolderContents(work_->Root()), second = FolderContents(again.Root());
    // Equal counts, together with every name of the first run being found in the second, prove
    // that both runs wrote the same set of files.
    ASSERT_EQ(first.size(), second.size());
    for (const auto& [name, bytes] : first) {
        ASSERT_TRUE(second.count(name)) << name;
        // Compared inside EXPECT_TRUE so that a mismatch prints the file's name and not two binary
        // contents.
        EXPECT_TRUE(bytes == second.at(name)) << name << " differs between runs";
    }
}

TEST_F(SampleData, ThePacksHoldTheAssetsAndTheDiskTheFilesReadFromIt) {
    // Pins the order of the packs and the CR LF line ends as well as the names.
    EXPECT_EQ(work_->ReadFile("datas/package.cfg"), "level.pak\r\nactors.pak\r\ncommon.pak\r\n");
    EXPECT_EQ(files_->GetMountedPacks().size(), 3u);
    // The index keys are names relative to the work folder; Exists turns their backslashes into
    // slashes before looking on the disk.
    for (const auto& [key, entry] : files_->GetIndex())
        EXPECT_FALSE(work_->Exists(key)) << key << " is packed and on disk";
    // XML files and shaders are read from the disk only.
    for (const std::string name : {"level/town.xml", "level/town_config.xml", "level/town_tags.xml", "camera/main.xml",
                                   "npc/1.xml", "npc/2.xml", "Shader/level.nsf", "Shader/sky.nsb"})
        EXPECT_TRUE(work_->Exists("data/community/" + name)) << name;
}

// Every model loads from the packs, and every texture it names is found beside it and decodes.
TEST_F(SampleData, EveryModelLoadsWithItsTextures) {
    const char* models[] = {"model\\town\\ground.nif",  "model\\town\\trees.nif", "model\\town\\rocks.nif",
                            "model\\town\\house.nif",   "model\\sky\\sky.nif",    "model\\pet\\pet.nif",
                            "model\\npc\\villager.nif", "model\\npc\\guard.nif",  "model\\item\\hat.nif",
                            "model\\item\\vest.nif",    "model\\item\\wand.nif",  "EditorRes\\npctag.nif",
                            "EditorRes\\npctagkfm.nif"};
    // A set, so a texture shared by several shapes or models counts once in the total checked
    // after the loop.
    std::set<std::string> textures;
    for (const char* model : models) {
        ASSERT_TRUE(InPacks(kData + model)) << model;
        NiNodePtr root = LoadScene(kData + model);
        ASSERT_NE(root, nullptr) << model;
        int shapes = 0;
        Visit(root, [&](NiAVObject* object) {
            auto* geometry = NiDynamicCast(NiGeometry, object);
            if (!geometry)
                return;
            ++shapes;
            auto* texturing = static_cast<NiTexturingProperty*>(geometry->GetProperty(NiProperty::TEXTURING));
            // Untextured geometry still counts as a shape but adds nothing to the set.
            if (!texturing)
                return;
            auto* texture = NiDynamicCast(NiSourceTexture, texturing->GetBaseTexture());
            // Inside the lambda, ASSERT returns from the lambda alone: the failure is recorded and
            // the walk goes on with the next object.
            ASSERT_NE(texture, nullptr) << model;
            EXPECT_NE(texture->GetSourcePixelData(), nullptr) << model << ": " << texture->GetFilename();
            textures.insert(texture->GetFilename());
        });
        EXPECT_GT(shapes, 0) << model;
    }
    // The number of distinct file names over all the models above. Adding a model or a texture to
    // the sample data means changing this number and perhaps the list.
    EXPECT_EQ(textures.size(), 17u);

    // Each kind of file, and the layouts that matter: alpha where a texture is cut out or blended.
    struct Case {
        const char* file;
        ImageFileType type;
        ImageFormat format;
        uint32_t levels;
    };
    const Case cases[] = {
        {"model\\town\\grass.dds", ImageFileType::Dds, ImageFormat::DXT1, 9},
        {"model\\sky\\sky.dds", ImageFileType::Dds, ImageFormat::A8R8G8B8, 1},
        {"model\\item\\hat.dds", ImageFileType::Dds, ImageFormat::A8R8G8B8, 7},
        {"model\\town\\leaves.tga", ImageFileType::Tga, ImageFormat::A8R8G8B8, 1},
        {"model\\town\\bark.bmp", ImageFileType::Bmp, ImageFormat::X8R8G8B8, 1},
        {"shadow.bmp", ImageFileType::Bmp, ImageFormat::A8R8G8B8, 1},
        {"ui\\panel.tga", ImageFileType::Tga, ImageFormat::A8R8G8B8, 1},
    };
    // Reads the packed bytes directly and decodes them without the engine's texture classes, so
    // the format and level count are the decoder's own. DecodeImage is not told the name, which
    // means the file type has to be recognised from the content.
    for (const Case& c : cases) {
        CVFile* file = files_->OpenVFile((kData + c.file).c_str(), kVFileRead);
        ASSERT_NE(file, nullptr) << c.file;
        std::string content(file->GetSize(), '\0');
        ASSERT_TRUE(file->Read(content.data(), static_cast<uint32_t>(content.size())));
        file->Close();
        Image image;
        ASSERT_TRUE(DecodeImage(content.data(), content.size(), &image)) << c.file;
        EXPECT_EQ(image.info.fileType, c.type) << c.file;
        EXPECT_EQ(image.info.format, c.format) << c.file;
        EXPECT_EQ(image.info.levels, c.levels) << c.file;
    }
}

// The blob shadow is drawn at four fifths of its texture's alpha and its middle lies under the
// pet's body, so it must stay dark out to half its radius to be seen beside the feet; it fades to
// nothing before its square's border, which would otherwise show.
TEST_F(SampleData, TheBlobShadowIsDarkToHalfItsRadiusAndClearAtItsBorder) {
    CVFile* file = files_->OpenVFile((kData + "shadow.bmp").c_str(), kVFileRead);
    ASSERT_NE(file, nullptr);
    std::string content(file->GetSize(), '\0');
    ASSERT_TRUE(file->Read(content.data(), static_cast<uint32_t>(content.size())));
    file->Close();
    Image image;
    ASSERT_TRUE(DecodeImage(content.data(), content.size(), &image));
    const uint32_t size = image.info.width;
    ASSERT_EQ(image.info.height, size);
    // Keeps the sample points apart from the border: at size 8 the quarter is 2, giving samples at
    // 2, 4 and 6 between borders at 0 and 7. It also rules out size 0, where size - 1 would wrap
    // around.
    ASSERT_GE(size, 8u);
    // Four bytes a pixel, rows without padding, alpha in the fourth byte. With a size of 64, pixel
    // (2, 1) has its alpha at (1 * 64 + 2) * 4 + 3 = 267.
    const auto alpha = [&](uint32_t x, uint32_t y) -> int { return image.bytes[(size_t(y) * size + x) * 4 + 3]; };
    // The radius is half the square's side, so half the radius is a quarter of the side. A size of
    // 64 gives the middle 32 and samples at 16 and 48.
    const uint32_t middle = size / 2, quarter = size / 4, last = size - 1;

    // Drawn at four fifths, an alpha of 192 out of 255 still comes to about 153, and the 128 asked
    // for at half the radius to about 102.
    EXPECT_GE(alpha(middle, middle), 192);
    for (const auto& [x, y] : {std::pair{middle - quarter, middle},
                               {middle + quarter, middle},
                               {middle, middle - quarter},
                               {middle, middle + quarter}})
        EXPECT_GE(alpha(x, y), 128) << "at half the radius, " << x << ", " << y;
    // Each step checks one pixel on each of the four edges, so the corners are covered too. ASSERT
    // ends the test at the first bad pixel instead of reporting a whole edge.
    for (uint32_t i = 0; i < size; ++i) {
        for (const auto& [x, y] : {std::pair{i, 0u}, {i, last}, {0u, i}, {last, i}})
            ASSERT_EQ(alpha(x, y), 0) << "on the border, " << x << ", " << y;
    }
}

// The pet, the NPCs and the editor's marker load as the library loads them: the KFM's actor
// manager with its model and every sequence, the dummy nodes the items hang on, and skins whose
// bones are the model's own nodes.
TEST_F(SampleData, AnimatedModelsLoadThroughTheActorManager) {
    struct Case {
        const char* kfm;
        std::vector<uint32_t> sequences;
        bool skinned;
    };
    const Case cases[] = {{sampledata::kPetModel, {0, 1, 2, 3}, true},
                          {sampledata::kNpcModel, {0, 1, 2, 3}, true},
                          {sampledata::kGuardModel, {0, 1, 2, 3}, true},
                          {"EditorRes\\NpcTagKfm.kfm", {0}, false}};
    for (const Case& c : cases) {
        // The manager is held for the whole iteration because root and everything found below it
        // are used through raw pointers.
        std::unique_ptr<gbActorManager> manager(
            gbActorManager::CreateFromFile((kData + c.kfm).c_str(), false, true, nullptr));
        ASSERT_NE(manager, nullptr) << c.kfm;
        NiAVObject* root = manager->GetNIFRoot();
        ASSERT_NE(root, nullptr) << c.kfm;
        for (uint32_t id : c.sequences)
            EXPECT_TRUE(manager->HasSequence(id)) << c.kfm << " sequence " << id;
        // For the editor's marker the check ends with its sequence; the dummy nodes and skins are
        // asked of the pet and the NPCs.
        if (!c.skinned)
            continue;
        for (const char* node :
             {"Box_torso", "head_dummy", "body_dummy", "nose_dummy", "lhand_dummy", "rhand_dummy", "mouth_dummy"})
            EXPECT_NE(root->GetObjectByName(node), nullptr) << c.kfm << " lacks " << node;
        int skins = 0;
        Visit(root, [&](NiAVObject* object) {
            auto* geometry = NiDynamicCast(NiGeometry, object);
            // GetSkinInstance is called just for geometry; other objects take the null branch and
            // are passed over, as is geometry without a skin.
            NiSkinInstance* skin = geometry ? NiSkinInstance::GetSkinInstance(geometry) : nullptr;
            if (!skin)
                return;
            ++skins;
            EXPECT_EQ(skin->GetRootParent(), root);
            // Compares pointers, not names: a bone belonging to a second copy of the skeleton
            // would have the right name and still fail, because the lookup returns the node in
            // this model's tree.
            for (unsigned int b = 0; b < skin->GetBoneCount(); ++b)
                EXPECT_EQ(root->GetObjectByName(skin->GetBone(b)->GetName()), skin->GetBone(b));
        });
        EXPECT_GT(skins, 0) << c.kfm;
    }
}

// The vest binds onto the pet's skeleton by the names of its bones, and the hat's dummy and the
// vest's part are the pet's.
TEST_F(SampleData, TheItemsFitThePet) {
    NiNodePtr pet = LoadScene(kData + "model\\pet\\pet.nif");
    NiNodePtr vest = LoadScene(kData + sampledata::kVestModel);
    NiNodePtr wand = LoadScene(kData + sampledata::kWandModel);
    ASSERT_TRUE(pet && vest && wand);
    EXPECT_NE(pet->GetObjectByName(sampledata::kHatDummy), nullptr);
    // The hat's dummy may be any scene object, but the vest's part has to be a node, hence the
    // cast.
    EXPECT_NE(NiDynamicCast(NiNode, pet->GetObjectByName(sampledata::kVestPart)), nullptr);
    auto* shape = NiDynamicCast(NiGeometry, vest->GetObjectByName("vest"));
    ASSERT_NE(shape, nullptr);
    NiSkinInstance* skin = NiSkinInstance::GetSkinInstance(shape);
    ASSERT_NE(skin, nullptr);
    // Until this call the skin refers to bones outside the pet's scene, as the vest was loaded on
    // its own. Afterwards each bone must be the very object that the pet returns for that name; a
    // bone left behind in the vest's tree would show up as a different pointer.
    ASSERT_TRUE(skin->Rebind(pet));
    for (unsigned int b = 0; b < skin->GetBoneCount(); ++b)
        EXPECT_EQ(skin->GetBone(b), pet->GetObjectByName(skin->GetBone(b)->GetName()));
    // The trail nodes ride on the wand's turning arm.
    NiAVObject* top = wand->GetObjectByName(sampledata::kTrailTop);
    NiAVObject* tail = wand->GetObjectByName(sampledata::kTrailTail);
    ASSERT_TRUE(top && tail);
    // With one shared parent that has a controller, both ends of the trail move together.
    EXPECT_EQ(top->GetParent(), tail->GetParent());
    EXPECT_NE(top->GetParent()->GetControllers(), nullptr);
    EXPECT_TRUE(InPacks(kData + sampledata::kTrailTexture));
}

// The level's "terrain" node becomes a navigation mesh with the level's holes in it: no ground in
// the pits, the ravine or the walls, the bridge's deck over the ravine, the gate in the wall.
TEST_F(SampleData, TheTerrainBecomesTheNavigationMesh) {
    NiNodePtr ground = LoadScene(kData + "model\\town\\ground.nif");
    ASSERT_NE(ground, nullptr);
    NiAVObjectPtr terrain = ground->GetObjectByName("terrain");
    ASSERT_NE(terrain, nullptr);
    int shapes = 0;
    unsigned int triangles = 0;
    Visit(terrain, [&](NiAVObject* object) {
        if (auto* shape = NiDynamicCast(NiTriShape, object)) {
            ++shapes;
            // Overwritten by each shape found, so it is the terrain's total just because exactly
            // one shape is asserted below.
            triangles = shape->GetTriangleCount();
        }
    });
    ASSERT_EQ(shapes, 1);
    ASSERT_GT(triangles, 20000u);
    // Detaching makes the parent give up its reference; the smart pointer terrain keeps the node
    // alive for SetTerrain.
    terrain->GetParent()->DetachChild(terrain);
    NiPointer<PathModel> model = new PathModel;
    model->SetTerrain(terrain);
    ASSERT_NE(model->GetNavMesh(), nullptr);
    // One cell for each triangle: none was dropped or merged while the mesh was built.
    EXPECT_EQ(model->GetNavMesh()->GetCellCount(), triangles);

    // Supplies the expected heights from the layout itself, so they follow a change to the town
    // without new numbers here. The coordinates in the tables below are fixed and have to be
    // revisited by hand.
    const TownLayout layout;
    struct Height {
        const char* where;
        float x, y;
        bool ground;
    };
    // The bridge and the ravine points share x = 800 and differ in y, so together they show that
    // the deck spans the gap at one place and not along its whole length.
    for (const Height& h : {Height{"the gate's square", -1000, 1450, true}, Height{"the bridge", 800, 50, true},
                            Height{"a pit", 2600, -2500, false}, Height{"the ravine", 800, 2000, false},
                            Height{"the town wall", -3550, 1500, false}, Height{"the house", -2500, 1700, false}}) {
        // Off the mesh the expected answer is exactly 0, so that case is compared for equality,
        // while a height on the ground is allowed a unit of difference from the layout.
        const float height = model->GetHeight(h.x, h.y);
        if (h.ground)
            EXPECT_NEAR(height, layout.WalkHeight(h.x, h.y), 1.0f) << h.where;
        else
            EXPECT_EQ(height, 0.0f) << h.where;
    }

    // Across the ravine over the bridge, and into the town through its gate.
    struct Walk {
        NiPoint3 from, to;
        float minX, maxX, minY, maxY;  // where every point between the two x bounds must lie
    };
    // The first walk starts and ends at y = 1200, yet must be within -200 to 200 while x is
    // between 500 and 1100, which forces the detour over the bridge. The second needs no detour:
    // the straight line passes x = -1400 at y of about 1339 and x = -1500 at about 1311, both
    // inside the gate's 1300 to 1700.
    for (const Walk& w : {Walk{{300, 1200, 0}, {1300, 1200, 0}, 500, 1100, -200, 200},
                          Walk{{-1000, 1450, 0}, {-1900, 1200, 0}, -1500, -1400, 1300, 1700}}) {
        PathPointList list{};
        ASSERT_TRUE(model->FindPathPoints(w.from, w.to, list));
        // At least two points, so that there is a segment to sample and count - 1 below is a valid
        // index.
        ASSERT_GT(list.count, 1u);
        EXPECT_NEAR(list.points[list.count - 1].x, w.to.x, 1.0f);
        int between = 0;
        for (uint32_t i = 0; i + 1 < list.count; ++i) {
            const PathPoint& a = list.points[i];
            const PathPoint& b = list.points[i + 1];
            // Sample the segment: where it lies between the x bounds it keeps to the y bounds.
            for (int s = 0; s <= 20; ++s) {
                // The 21 samples include both ends of the segment. One that runs 1000 units in x
                // is sampled every 50, so bends are caught at the points and the stretch between
                // them at even steps.
                const float t = static_cast<float>(s) / 20.0f;
                const float x = a.x + (b.x - a.x) * t, y = a.y + (b.y - a.y) * t;
                if (x > w.minX && x < w.maxX) {
                    ++between;
                    EXPECT_GE(y, w.minY - 1.0f);
                    EXPECT_LE(y, w.maxY + 1.0f);
                }
            }
        }
        // Without a sample between the x bounds the checks above would pass unused. Even a single
        // segment for the second walk, 900 units in x, steps by 45 and so lands inside the
        // 100-unit window.
        EXPECT_GT(between, 0);
    }
}

TEST_F(SampleData, XmlFilesParseAndNameFilesThatExist) {
    // The document owns its elements, so it is kept in a named variable for as long as pointers
    // into it are used.
    const TiXmlDocument level = LoadXml(kData + sampledata::kLevelFile);
    const TiXmlElement* models = level.RootElement()->FirstChildElement("WorldModels");
    ASSERT_NE(models, nullptr);
    int count = 0;
    // NextSiblingElement without a name steps to the next element of any kind, so another element
    // among the models would be counted and checked for a file as well.
    for (const TiXmlElement* model = models->FirstChildElement("Model"); model; model = model->NextSiblingElement()) {
        ++count;
        EXPECT_TRUE(InPacks(kData + model->Attribute("file"))) << model->Attribute("file");
    }
    EXPECT_EQ(count, 4);
    const TiXmlElement* sky = level.RootElement()->FirstChildElement("SkyModel");
    ASSERT_NE(sky, nullptr);
    EXPECT_TRUE(InPacks(kData + sky->Attribute("file")));

    const TiXmlDocument config = LoadXml(kData + sampledata::kWorldConfigFile);
    const TiXmlElement* camera = config.RootElement()->FirstChildElement("camera");
    ASSERT_NE(camera, nullptr);
    // Child elements and the attributes each must carry. Presence alone is checked; the values are
    // not looked at.
    const std::map<std::string, std::vector<std::string>> attributes = {
        {"proj", {"asp", "fov", "near", "far"}},
        {"trans", {"pos", "rot"}},
        {"move", {"DefAngle", "MinAngle", "MaxAngle", "DefDistance", "MinDistance", "MaxDistance"}}};
    const TiXmlDocument cameraFile = LoadXml(kData + sampledata::kCameraFile);
    // The camera element of the world configuration and the root of the camera file have the same
    // structure, so one table serves both.
    for (const TiXmlElement* holder : {camera, cameraFile.RootElement()}) {
        for (const auto& [child, names] : attributes) {
            const TiXmlElement* element = holder->FirstChildElement(child.c_str());
            ASSERT_NE(element, nullptr) << child;
            for (const std::string& name : names)
                EXPECT_NE(element->Attribute(name.c_str()), nullptr) << child << " " << name;
        }
    }
    // The element's name is spelled this way in the data, so the lookup has to use the same
    // spelling.
    const TiXmlElement* light = config.RootElement()->FirstChildElement("ligth");
    ASSERT_NE(light, nullptr);
    for (const char* name : {"ambColor", "diffColor", "dir"})
        EXPECT_NE(light->Attribute(name), nullptr) << name;

    // Each NPC tag's description names a model that is packed; every tag stands on walkable ground.
    const TiXmlDocument tags = LoadXml(sampledata::kTagPointFile);
    const TiXmlElement* points = tags.RootElement()->FirstChildElement("TagPoints");
    ASSERT_NE(points, nullptr);
    const TownLayout layout;
    int npcs = 0, petEnters = 0;
    for (const TiXmlElement* tag = points->FirstChildElement("Tag"); tag; tag = tag->NextSiblingElement()) {
        const int type = std::atoi(tag->Attribute("Type"));
        // The comparison adds 1 or 0, which counts the tags of type 0 and type 2 in one pass.
        npcs += type == 0;
        petEnters += type == 2;
        const float x = static_cast<float>(std::atof(tag->Attribute("PosX")));
        const float y = static_cast<float>(std::atof(tag->Attribute("PosY")));
        // Checked for every tag, before the type filter. The tolerance is just 0.01, since the
        // written height is compared with the layout directly and not through the navigation mesh.
        EXPECT_NEAR(static_cast<float>(std::atof(tag->Attribute("PosZ"))), layout.WalkHeight(x, y), 0.01f);
        if (type != 0)
            continue;
        // Follows the chain a tag starts: a res of "1" leads to npc\1.xml on the disk, whose kfm
        // element names a model that must be in the packs.
        const TiXmlDocument npc = LoadXml(kData + "npc\\" + tag->Attribute("res") + ".xml");
        const TiXmlElement* kfm = npc.RootElement()->FirstChildElement("kfm");
        ASSERT_NE(kfm, nullptr);
        EXPECT_TRUE(InPacks(kData + kfm->Attribute("src"))) << kfm->Attribute("src");
    }
    EXPECT_EQ(npcs, 2);
    EXPECT_EQ(petEnters, 1);
    EXPECT_TRUE(InPacks(kData + "EditorRes\\NpcTagKfm.kfm"));
    EXPECT_TRUE(InPacks("Data\\Community\\EditorRes\\npctag.nif"));
    // This one lies directly under data, outside the community folder, so kData is not put in
    // front.
    EXPECT_TRUE(InPacks("data\\clouds.tga"));
}

TEST_F(SampleData, FontsAndShadersLoad) {
    NiFontDescription help;
    ASSERT_TRUE(help.ReadFile((kData + "help.nff").c_str()));
    EXPECT_NE(help.FindGlyph('A'), nullptr);
    NiFontDescription chinese;
    ASSERT_TRUE(chinese.ReadFile((kData + "font\\" + sampledata::kChineseFontFile).c_str()));
    std::vector<FontCharacter> characters;
    // Splits the GBK text into characters, so the font is tested with the very strings the sample
    // data uses.
    ASSERT_TRUE(AppendGbkCharacters(std::string(sampledata::kPanelTitle) + sampledata::kPetNames[0], characters));
    for (const FontCharacter& c : characters) {
        // A two-byte GBK code starts at 0x81 in its high byte, as in 0xB0A1, whereas a one-byte
        // character would stay below 0x100. The check shows that the bytes were paired correctly.
        EXPECT_GT(c.code, 0x8100u);
        EXPECT_NE(chinese.FindGlyph(c.code), nullptr) << std::hex << c.code;
    }
    NiFontDescription latin;
    EXPECT_TRUE(latin.ReadFile((kData + "font\\" + sampledata::kLatinFontFile).c_str()));

    // As the application's start-up: the text shaders are parsed, then the library takes them.
    const std::string folder = kData + "Shader";
    // Parsing comes before the library is created, and its result is the number of text shader
    // files handled.
    EXPECT_EQ(NSFShaderParser::ParseDirectory(folder.c_str(), true), 2u);
    // Holds a pointer into folder, so that string must stay alive and unchanged until Create has
    // returned.
    const char* folders[] = {folder.c_str()};
    NSBShaderLibrary* library = nullptr;
    ASSERT_TRUE(NSBShaderLibrary::Create(1, folders, true, library));
    // Create hands the library out as a raw pointer; ownership is taken at once so that it is
    // released however the test ends.
    std::unique_ptr<NSBShaderLibrary> owned(library);
    for (const char* name : {"Foliage", "Glass", "SkyDome"})
        EXPECT_NE(library->GetShader(name), nullptr) << name;
}

}  // namespace
