#pragma once
// The writers of the sample data's parts, and the folders and archives they share.

#include <string>

namespace sampledata {

class DataFolder;
class TownLayout;

// Folders under the work folder.
inline const std::string kData = "data\\community\\";
inline const std::string kTownFolder = kData + "model\\town\\";
inline const std::string kSkyFolder = kData + "model\\sky\\";
inline const std::string kPetFolder = kData + "model\\pet\\";
inline const std::string kNpcFolder = kData + "model\\npc\\";
inline const std::string kItemFolder = kData + "model\\item\\";
inline const std::string kEditorFolder = kData + "EditorRes\\";

// The archives, in the order the package list names them.
inline const char* const kLevelArchive = "level.pak";
inline const char* const kActorArchive = "actors.pak";
inline const char* const kCommonArchive = "common.pak";

void WriteLevelModels(DataFolder& folder, const TownLayout& layout);
void WriteCreatures(DataFolder& folder);
void WriteItems(DataFolder& folder);
void WriteEditorModels(DataFolder& folder);
void WriteXmlFiles(DataFolder& folder, const TownLayout& layout);
void WriteShaders(DataFolder& folder);
void WriteFonts(DataFolder& folder);
void WriteInterfaceFiles(DataFolder& folder);

}  // namespace sampledata
