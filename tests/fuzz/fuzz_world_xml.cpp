// libFuzzer target: arbitrary bytes as one of a world's XML files, the first byte choosing which: a
// level (loaded, saved and the saved file read back), a world configuration, a tag-point file (its
// NPC tag list saved and read back) or an NPC description file (named by a tag, then refreshed). The
// XML files lie in a folder of their own on disk, which is the data folder; the models they name
// come from memory. Rules: every file opened on disk lies in that folder, the ids reported are not
// negative, and what the world writes reads back as what it holds.

#include <tinyxml.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/core/AppFacts.h"
#include "files/ModelMgr.h"
#include "platform/engine/core/NiInit.h"
#include "platform/win/WinTestHooks.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tests/fuzz/FuzzSupport.h"
#include "world/World.h"

namespace {

namespace fs = std::filesystem;

// The input's first byte modulo this picks the file.
enum Kind { LEVEL, CONFIG, TAGS, NPC, KINDS };

struct Folder {
    fs::path root;

    Folder() {
        NiInit();
        AppFacts::Reset();
        new ModelMgr;
        // The models a level or tag may name: a static model, and the animated pet of the NPC
        // files and of the editor's tag marker.
        std::vector<uint8_t> kfm, kf;
        KfmFormat::Write(fuzz::ActorKfm(), kfm);
        KfFormat::Write(fuzz::ActorKf(), kf);
        fuzz::Files().Add("box.nif", fuzz::ActorModelNif());
        for (const std::string folder : {"pets\\", "editorres\\"}) {
            fuzz::Files().Add(folder + "model.nif", fuzz::ActorModelNif());
            fuzz::Files().Add(folder + "anim.kf", std::string(kf.begin(), kf.end()));
        }
        fuzz::Files().Add(fuzz::kActorKfm, std::string(kfm.begin(), kfm.end()));
        fuzz::Files().Add("editorres\\npctagkfm.kfm", std::string(kfm.begin(), kfm.end()));

        const char* temp = std::getenv("TMPDIR");
        root = fs::path(temp && *temp ? temp : "/tmp") / ("fuzz_world_xml-" + std::to_string(::getpid()));
        fs::create_directories(root / "npc");
        Write("npc/12.xml", "<npc><kfm src=\"pets\\fuzz.kfm\" /></npc>");
        Write("named.xml", "<m><TagPoints><Tag Name=\"n\" Type=\"0\" Id=\"1\" res=\"12\" /></TagPoints></m>");
        WinTest::SetCurrentDirectory(("C:" + root.string()).c_str());
    }

    void Write(const std::string& relative, const std::string& bytes) const {
        if (FILE* file = std::fopen((root / relative).c_str(), "wb")) {
            std::fwrite(bytes.data(), 1, bytes.size(), file);
            std::fclose(file);
        }
    }
    std::string Windows(const std::string& relative) const { return "C:" + (root / relative).string(); }
};

// The "file" of every Model element of the level the world saved, in order.
std::vector<std::string> SavedModels(const std::string& path) {
    std::vector<std::string> names;
    TiXmlDocument document;
    fuzz::Require(document.LoadFile(path.c_str()) && document.RootElement(), "the saved level reads");
    const TiXmlElement* models = document.RootElement()->FirstChildElement("WorldModels");
    fuzz::Require(models != nullptr, "the saved level has its models' element");
    for (const TiXmlElement* model = models->FirstChildElement("Model"); model; model = model->NextSiblingElement()) {
        const char* file = model->Attribute("file");
        fuzz::Require(file != nullptr, "every saved model has its file");
        names.push_back(file);
    }
    return names;
}

// The "Name" of every Tag of the NPC tag list the world saved, in order.
std::vector<std::string> SavedTags(const std::string& path) {
    std::vector<std::string> names;
    TiXmlDocument document;
    fuzz::Require(document.LoadFile(path.c_str()) && document.RootElement(), "the saved tag list reads");
    const TiXmlElement* tags = document.RootElement()->FirstChildElement("TagPoints");
    fuzz::Require(tags != nullptr, "the saved tag list has its tags' element");
    for (const TiXmlElement* tag = tags->FirstChildElement("Tag"); tag; tag = tag->NextSiblingElement()) {
        for (const char* attribute : {"Name", "Id", "PosX", "PosY", "PosZ", "Index", "TypeId"})
            fuzz::Require(tag->Attribute(attribute) != nullptr, "every saved tag has its seven values");
        names.push_back(tag->Attribute("Name"));
    }
    return names;
}

void FuzzLevel(const Folder& folder, World& world, const std::string& text) {
    folder.Write("level.xml", text);
    world.LoadLevel("level.xml");
    // A model without a name (a sky of an empty file name) is saved with an empty one.
    std::vector<std::string> names;
    for (uint32_t slot = 0; slot < world.GetModelCount(); ++slot) {
        const char* name = world.GetModelName(slot);
        names.push_back(name ? name : "");
    }
    world.SaveLevel("saved.xml");
    fuzz::Require(SavedModels((folder.root / "saved.xml").string()) == names, "the saved level names every model");
}

void FuzzTags(const Folder& folder, World& world, const std::string& text) {
    folder.Write("tags.xml", text);
    int32_t nextNpc = -1, nextPetEnter = -1;
    world.LoadTagPoints(folder.Windows("tags.xml").c_str(), &nextNpc, &nextPetEnter);
    fuzz::Require(nextNpc >= 0 && nextPetEnter >= 0, "the next free ids are not negative");
    world.SaveTagPoints(folder.Windows("list.xml").c_str());
    const std::vector<std::string> saved = SavedTags((folder.root / "list.xml").string());
    for (const std::string& name : saved) {
        PetActor* actor = world.FindActor(name.c_str());
        fuzz::Require(actor && actor->GetTagType() == TAG_NPC_GENERATION, "the tag list names NPC tags");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Folder folder;
    if (size < 1)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    WorldPtr world = new World("fuzz");
    WinTest::ClearRecordedFileOpens();
    WinTest::RecordFileOpens(true);
    switch (data[0] % KINDS) {
        case LEVEL:
            FuzzLevel(folder, *world, text);
            break;
        case CONFIG:
            folder.Write("world.xml", text);
            world->LoadWorldConfig("world.xml");
            fuzz::Require(world->GetPathModel()->GetNavMesh() == nullptr,
                          "the configuration leaves an empty path model");
            break;
        case TAGS:
            FuzzTags(folder, *world, text);
            break;
        default: {
            // The NPC file a tag names, read when the tag is made and again when it is refreshed.
            folder.Write("npc/12.xml", text);
            world->LoadTagPoints(folder.Windows("named.xml").c_str(), nullptr, nullptr);
            if (PetActor* tag = world->FindActor("n"))
                tag->SetTypeId(-1);
            world->RefreshNpcTags();
            break;
        }
    }
    WinTest::RecordFileOpens(false);
    const std::string inside = folder.root.string() + "/";
    for (const WinTest::FileOpenCall& open : WinTest::RecordedFileOpens())
        fuzz::Require(open.hostPath.compare(0, inside.size(), inside) == 0, "files are opened in the data folder only");
    return 0;
}
