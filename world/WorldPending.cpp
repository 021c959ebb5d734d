// The world's actor layers, level models and sky, its picks and path queries, and its level,
// configuration, tag-point and map files are not built yet: each slot takes its arguments and
// answers its failure value.

#include "world/World.h"

bool World::ExportMapData(const char*) { return false; }
