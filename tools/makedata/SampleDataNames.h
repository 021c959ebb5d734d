#pragma once
// The names a client of the sample data needs: the data path, the level's files, the animated
// models with their sequence ids, the items and the texts. makedata writes what these name;
// petview reads it. Paths are Windows paths relative to the data path unless they say otherwise.

#include <cstdint>

namespace sampledata {

// Relative to the work folder (the current directory of the client).
inline constexpr const char* kDataPath = "data\\community\\";

inline constexpr const char* kLevelFile = "level\\town.xml";
inline constexpr const char* kWorldConfigFile = "level\\town_config.xml";
// Read with the client's name unchanged, so relative to the work folder.
inline constexpr const char* kTagPointFile = "data\\community\\level\\town_tags.xml";
inline constexpr const char* kCameraFile = "camera\\main.xml";

inline constexpr const char* kPetModel = "model\\pet\\pet.kfm";
inline constexpr const char* kNpcModel = "model\\npc\\villager.kfm";
inline constexpr const char* kGuardModel = "model\\npc\\guard.kfm";
inline constexpr const char* kHatModel = "model\\item\\hat.nif";
inline constexpr const char* kVestModel = "model\\item\\vest.nif";
inline constexpr const char* kWandModel = "model\\item\\wand.nif";
inline constexpr const char* kTrailTexture = "model\\item\\trail.tga";
inline constexpr const char* kPanelTexture = "ui\\panel.tga";

// The pet's dummy node for the hat, the part the vest replaces, the wand's trail nodes.
inline constexpr const char* kHatDummy = "head_dummy";
inline constexpr const char* kVestPart = "pet_coat";
inline constexpr const char* kTrailTop = "trail_top";
inline constexpr const char* kTrailTail = "trail_tail";

// Sequence ids of the pet's and the NPCs' KFM files; idle comes first, so it is the default. The
// fourth is the pet's jump and the NPCs' wave.
inline constexpr uint32_t kIdleSequence = 0;
inline constexpr uint32_t kWalkSequence = 1;
inline constexpr uint32_t kTurnSequence = 2;
inline constexpr uint32_t kActSequence = 3;

// The UI fonts under the data path's "font\\" folder, as ICanvas::AddFont names them.
inline constexpr const char* kLatinFontFile = "latin.nff";
inline constexpr const char* kChineseFontFile = "chinese.nff";

// Texts the UI fonts carry in GBK, given here in UTF-8: pet names and the panel's title.
inline constexpr const char* kPetNames[] = {"小花", "阿黄", "毛毛", "豆豆", "球球", "乐乐", "糖糖", "点点"};
inline constexpr const char* kPanelTitle = "宠物乐园";
inline constexpr const char* kVillagerName = "村长";
inline constexpr const char* kGuardName = "守卫";

// Where the level's open ground lies (world units, z up): pets start around the town's gate, and
// the far bank lies across the ravine, reached over the bridge.
inline constexpr float kGateX = -1300.0f;
inline constexpr float kGateY = 1500.0f;
inline constexpr float kFarBankX = 3200.0f;
inline constexpr float kFarBankY = -800.0f;

}  // namespace sampledata
