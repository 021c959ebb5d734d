// The map export: the description of the main layer's tag points and, beside it, the ".nav" file of
// the path model's mesh.

#include <cstring>
#include <string>
#include <string_view>

#include "world/MapDescription.h"
#include "world/NavFile.h"
#include "world/World.h"

namespace {

// The ".nav" file that goes beside the description at path: path with the extension of its last
// component replaced by ".nav" (appended when it has none), and that file's last component. The
// extension is looked for in the last component alone: a dot in a folder's name, or a leading "./"
// or "../", would otherwise move the file elsewhere. False for a null or empty path and for one
// whose last component is empty or only dots.
bool NavFileBeside(const char* path, std::string& navPath, std::string& navName) {
    if (!path)
        return false;
    const std::string_view whole(path);
    const size_t separator = whole.find_last_of("\\/");
    const size_t nameStart = separator == std::string_view::npos ? 0 : separator + 1;
    const std::string_view name = whole.substr(nameStart);
    if (name.find_first_not_of('.') == std::string_view::npos)
        return false;
    const size_t dot = name.find_last_of('.');
    const std::string_view stem = name.substr(0, dot);
    navName.assign(stem);
    navName += ".nav";
    navPath.assign(whole.substr(0, nameStart));
    navPath += navName;
    return true;
}

}  // namespace

bool World::ExportMapData(const char* path) {
    PathModel* model = GetPathModel();
    if (!model)
        return false;

    // A name cut to fit would name another file.
    std::string navPath, navName;
    if (!NavFileBeside(path, navPath, navName) || navName.size() >= MapDescription::kFileNameSize)
        return false;
    MapDescription description;
    std::memcpy(description.map_file_name, navName.c_str(), navName.size() + 1);

    for (const auto& [name, actor] : mainLayer_) {
        const int32_t type = actor->GetTagType();
        if (type == TAG_NONE)
            continue;
        const uint32_t id = static_cast<uint32_t>(actor->GetTagId());
        NiPoint3 position;
        actor->GetPosition(&position);
        // The entry keeps the actor's own position and only the cell of the snapped point; a point
        // that snaps nowhere keeps "not on the mesh".
        WayPoint snapped{position.x, position.y, position.z, -1};
        model->SnapToMesh(snapped, position);
        const MapTagEntry entry{id, position.x, position.y, position.z, snapped.cell};
        switch (type) {
            case TAG_NPC_GENERATION:
                description.npc_gen.push_back(entry);
                break;
            case TAG_MAP_CHANGE:
                description.change_map.push_back(entry);
                break;
            case TAG_PET_ENTER:
                description.pet_enter.push_back({position.x, position.y, position.z, snapped.cell});
                break;
            case TAG_ITEM_GENERATION:
                description.item_gen.push_back(entry);
                break;
            default:
                break;
        }
    }

    const bool described = description.Write(path);
    // Without a mesh the description alone is the export.
    const bool navWritten = !model->GetNavMesh() || WriteNavFile(navPath.c_str());
    return described && navWritten;
}

bool World::WriteNavFile(const char* path) {
    NavMesh* mesh = GetPathModel()->GetNavMesh();
    return mesh && ::WriteNavFile(*mesh, path);
}
