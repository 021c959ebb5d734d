// The world's actor layers, level models and sky, its picks and path queries, and its level,
// configuration, tag-point and map files are not built yet: each slot takes its arguments and
// answers its failure value.

#include "world/World.h"

int32_t World::GetNavCellId(float, float, float) { return -1; }

PetActor* World::PickActor(int32_t, int32_t) { return nullptr; }

bool World::PickGroundAtScreen(int32_t, int32_t, float*) { return false; }

const char* World::PickActorName(const float*, const void*) {
    lastPickedName_.clear();
    return lastPickedName_.c_str();
}

void World::PurgeTagActors() {}

bool World::ExportMapData(const char*) { return false; }

bool World::PickTerrain(const float*, float*) { return false; }

void World::LoadWorldConfig(const char*) {}

void World::LoadModel(const char*) {}

uint32_t World::GetModelCount() { return 0; }

const char* World::GetModelName(uint32_t) { return nullptr; }

void World::RemoveModel(uint32_t) {}

void World::SetSkyPosition(const float*) {}

void World::GetBounds(float*, float*, float*, float*) {}

PetActor* World::CreateActor(const char*, bool, bool, bool) { return nullptr; }

void World::DestroyActor(PetActor*) {}

PetActor* World::FindActor(const char*) { return nullptr; }

void World::SaveLevel(const char*) {}

void World::LoadLevel(const char*) {}

void World::SaveTagPoints(const char*) {}

void World::LoadTagPoints(const char*, int32_t*, int32_t*) {}

void World::ShowMarker(int32_t) {}

void World::SetMarkerPosition(float, float, float) {}

PetActor* World::PickActorDirect(int32_t, int32_t) { return nullptr; }

PetActor* World::PickActorWithSubGroup(int32_t, int32_t) { return nullptr; }

bool World::ShowToggleGroup(uint32_t) { return true; }

PetActor* World::CreateToggleActor(const char*, bool, bool) { return nullptr; }

void World::DestroyToggleActor(PetActor*) {}

PetActor* World::FindToggleActor(const char*) { return nullptr; }

void World::CreateTagMarker(const char*) {}

void World::MoveActor(const char*, float, float, float) {}

void World::DestroyActorByName(const char*) {}

void World::CreateOverlayActor(const char*, const char*) {}

void World::DestroyOverlayActor(const char*) {}

void World::MoveOverlayActor(const char*, float, float, float) {}

void World::RefreshNpcTags() {}

bool World::FindPath(const float*, const float*, PathPointList*) { return false; }
