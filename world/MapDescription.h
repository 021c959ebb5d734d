#pragma once
// The map description an export writes: a map's tag points by kind, with their positions and the
// navigation cells under them, and the name of the map's ".nav" file. The text file is described
// field by field in docs/formats.md; the system writes it and never reads it.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/core/SharedRecords.h"

// A point of the change-map, NPC and item lists: the tag's id and position, and the cell (-1: not on
// the mesh).
struct MapTagEntry {
    uint32_t id;
    float x;
    float y;
    float z;
    int32_t cell;
};

struct MapDescription {
    // map_file_name holds at most 511 characters and its terminator.
    static constexpr size_t kFileNameSize = 512;

    // The text file at path (a Windows path), created or truncated, every line ended by CR LF; the
    // change-map list comes first. False when the file cannot be opened, written or closed.
    bool Write(const char* path) const;

    uint32_t map_id = 0;
    uint16_t map_type = 0;
    uint16_t big_map = 0;
    char map_file_name[kFileNameSize] = {};
    std::vector<MapTagEntry> npc_gen;
    std::vector<MapTagEntry> change_map;
    // Pet enter points keep no tag id.
    std::vector<WayPoint> pet_enter;
    std::vector<MapTagEntry> item_gen;
};
