// A world's editor tags: the tag-point file that places NPC generation and pet enter points as
// animated actors, the NPC description files that name their models, the NPC tag list written back
// with the navigation cells, and the purge and refresh of tag actors.

#include <tinyxml.h>

#include <cstdarg>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/core/AppContext.h"
#include "app/core/IApp.h"
#include "app/core/TextUtil.h"
#include "render/XmlFile.h"
#include "world/NumberToString.h"
#include "world/World.h"

namespace {

constexpr float kCaptionHeight = 200.0f;
constexpr uint32_t kCaptionColour = 0xFFFFFFFF;

// An NPC file's stem must stay a file name inside the npc folder: digits, letters, "_" and "-".
bool IsPlainToken(const char* text) {
    if (!*text)
        return false;
    for (const char* c = text; *c; ++c) {
        const bool plain =
            (*c >= '0' && *c <= '9') || (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || *c == '_' || *c == '-';
        if (!plain)
            return false;
    }
    return true;
}

// The formatted name, or "" when it does not fit the buffer whole.
std::string FormatWhole(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatWhole(const char* format, ...) {
    char buffer[kFormatBufferSize];
    int32_t length = 0;
    va_list args;
    va_start(args, format);
    FormatToBufferV(buffer, format, args, &length);
    va_end(args);
    return length >= 0 && length < kFormatBufferSize ? std::string(buffer) : std::string();
}

// One past the greatest positive id, or 0 without one; the greatest id a file can hold has no id past
// it and is reported itself.
int32_t NextFreeId(int32_t greatest) {
    if (greatest <= 0)
        return 0;
    return greatest < std::numeric_limits<int32_t>::max() ? greatest + 1 : greatest;
}

}  // namespace

bool World::ReadNpcModel(const std::string& npcFile, std::string& model) {
    TiXmlDocument document;
    const TiXmlElement* root = npcFile.empty() ? nullptr : LoadRoot(document, DataPath(npcFile.c_str()));
    const TiXmlElement* kfm = root ? root->FirstChildElement("kfm") : nullptr;
    const char* source = kfm ? kfm->Attribute("src") : nullptr;
    if (!source)
        return false;
    model = DataPath(source);
    return true;
}

std::string World::EditorTagModel() {
    AppContext* context = AppContext::Get();
    IApp* app = context ? context->GetApp() : nullptr;
    const char* dataPath = app ? app->GetDataPath() : nullptr;
    char buffer[kFormatBufferSize];
    FormatToBuffer(buffer, "%sEditorRes\\NpcTagKfm.kfm", dataPath ? dataPath : "");
    return buffer;
}

void World::LoadTagPoints(const char* file, int32_t* nextNpcId, int32_t* nextPetEnterId) {
    if (!file)
        return;
    if (nextNpcId)
        *nextNpcId = 0;
    if (nextPetEnterId)
        *nextPetEnterId = 0;

    // The client's own name, not under the data path.
    TiXmlDocument document;
    const TiXmlElement* root = LoadRoot(document, file);
    const TiXmlElement* tags = root ? root->FirstChildElement("TagPoints") : nullptr;
    if (!tags)
        return;

    int32_t npcId = 0;
    int32_t petEnterId = 0;
    // Many tags name one NPC file: each is read once per load, its model (none when it names none)
    // kept by the "res" text.
    std::unordered_map<std::string, std::optional<std::string>> npcModels;
    const std::string editorModel = EditorTagModel();
    // Every element after the first "Tag" counts, whatever its name.
    for (const TiXmlElement* tag = tags->FirstChildElement("Tag"); tag; tag = tag->NextSiblingElement()) {
        const char* name = tag->Attribute("Name");
        const char* typeText = tag->Attribute("Type");
        if (!name || !typeText)
            continue;
        const int32_t type = StringToInt(typeText);
        const int32_t id = StringToInt(tag->Attribute("Id"));
        PetActor* actor = nullptr;
        if (type == TAG_NPC_GENERATION) {
            actor = CreateActor(name, true, true, false);
            if (!actor)
                continue;
            // Without "res" the tag is for no NPC type.
            const char* res = tag->Attribute("res");
            const int32_t npcType = res ? StringToInt(res) : -1;
            const std::string* model = &editorModel;
            if (npcType >= 0 && IsPlainToken(res)) {
                auto [known, added] = npcModels.try_emplace(res);
                std::string read;
                if (added && ReadNpcModel(FormatWhole("npc/%s.xml", res), read))
                    known->second = std::move(read);
                if (known->second)
                    model = &*known->second;
            }
            actor->SetModel(model->c_str());
            actor->SetTagParam(npcType);
            actor->SetTypeId(npcType);
            if (npcId < id)
                npcId = id;
        } else if (type == TAG_PET_ENTER) {
            actor = CreateActor(name, true, true, false);
            if (!actor)
                continue;
            actor->SetModel(editorModel.c_str());
            actor->SetTagParam(-1);
            actor->SetTypeId(-1);
            if (petEnterId < id)
                petEnterId = id;
        } else {
            continue;
        }
        actor->PlayDefaultAnimation();
        actor->SetCaption(name, kCaptionHeight, kCaptionColour);
        actor->SetTagType(type);
        actor->SetTagId(id);
        const NiPoint3 position(StringToFloat(tag->Attribute("PosX")), StringToFloat(tag->Attribute("PosY")),
                                StringToFloat(tag->Attribute("PosZ")));
        actor->SetPosition(&position);
    }
    if (nextNpcId)
        *nextNpcId = NextFreeId(npcId);
    if (nextPetEnterId)
        *nextPetEnterId = NextFreeId(petEnterId);
    UpdateScene();
}

void World::SaveTagPoints(const char* file) {
    if (!file)
        return;
    PathModel* pathModel = GetPathModel();
    TiXmlDocument document;
    TiXmlElement* root = new TiXmlElement("NewLevel");
    document.LinkEndChild(root);
    TiXmlElement* tags = new TiXmlElement("TagPoints");
    root->LinkEndChild(tags);
    for (const auto& [name, actor] : mainLayer_) {
        if (actor->GetTagType() != TAG_NPC_GENERATION)
            continue;
        NiPoint3 position;
        actor->GetPosition(&position);
        // A position that snaps onto no cell is written as on no cell.
        WayPoint snapped{position.x, position.y, position.z, -1};
        pathModel->SnapToMesh(snapped, position);
        TiXmlElement* tag = new TiXmlElement("Tag");
        tag->SetAttribute("Name", name);
        tag->SetAttribute("Id", actor->GetTagId());
        tag->SetAttribute("PosX", NumberToString(position.x));
        tag->SetAttribute("PosY", NumberToString(position.y));
        tag->SetAttribute("PosZ", NumberToString(position.z));
        tag->SetAttribute("Index", snapped.cell);
        tag->SetAttribute("TypeId", actor->GetTypeId());
        tags->LinkEndChild(tag);
    }
    SaveXmlFile(document, file);
}

void World::RefreshNpcTags() {
    // NPC tags whose model was made for another NPC type than their own.
    std::vector<std::string> names;
    for (const auto& [name, actor] : mainLayer_) {
        const int32_t param = actor->GetTagParam();
        if (actor->GetTagType() == TAG_NPC_GENERATION && param > 0 && actor->GetTypeId() != param)
            names.push_back(name);
    }
    std::string model;
    for (const std::string& name : names) {
        PetActor* old = FindActor(name.c_str());
        if (!old)
            continue;
        if (!ReadNpcModel(FormatWhole("npc/%d.xml", old->GetTagParam()), model))
            continue;
        NiPoint3 position;
        old->GetPosition(&position);
        const int32_t id = old->GetTagId();
        const int32_t param = old->GetTagParam();
        const int32_t type = old->GetTagType();
        DestroyActor(old);

        PetActor* actor = CreateActor(name.c_str(), true, true, false);
        if (!actor)
            continue;
        actor->SetModel(model.c_str());
        actor->SetPosition(&position);
        actor->PlayDefaultAnimation();
        actor->SetTagType(type);
        actor->SetTagId(id);
        actor->SetTagParam(param);
        // The model is now the one of its type: a later refresh leaves the tag.
        actor->SetTypeId(param);
        actor->SetCaption(name.c_str(), kCaptionHeight, kCaptionColour);
    }
}
