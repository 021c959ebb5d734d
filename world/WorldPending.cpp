// The world's actor layers, level models and sky, its picks and path queries, and its level,
// configuration, tag-point and map files are not built yet: each slot takes its arguments and
// answers its failure value.

#include "world/World.h"

void World::PurgeTagActors() {}

bool World::ExportMapData(const char*) { return false; }

void World::LoadWorldConfig(const char*) {}

void World::LoadModel(const char*) {}

PetActor* World::CreateActor(const char*, bool, bool, bool) { return nullptr; }

void World::DestroyActor(PetActor*) {}

PetActor* World::FindActor(const char*) { return nullptr; }

void World::SaveLevel(const char*) {}

void World::LoadLevel(const char*) {}

void World::SaveTagPoints(const char*) {}

void World::LoadTagPoints(const char*, int32_t*, int32_t*) {}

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