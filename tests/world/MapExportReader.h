#pragma once
// Readers of the two files a map export writes, after their description in docs/formats.md. They
// refuse any departure from the format and say where it is.

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/math/NiPoint3.h"

namespace worldtest {

// A point of one of the description's lists: the id of the "type" line (none in the pet enter list),
// the coordinates as written, the cell.
struct DescribedPoint {
    bool hasId = false;
    uint32_t id = 0;
    std::string x, y, z;
    int32_t cell = 0;
};

struct DescriptionFile {
    uint32_t mapId = 0;
    uint32_t mapType = 0;
    uint32_t bigMap = 0;
    std::string navName;
    std::vector<DescribedPoint> changeMap, npcGen, petEnter, itemGen;
};

// False, with the line and what is wrong in error, when bytes are not a map description.
bool ReadDescription(const std::string& bytes, DescriptionFile& out, std::string& error);

struct NavFileLink {
    int32_t i, iEdge, j, jEdge;
    bool operator==(const NavFileLink&) const = default;
};
// "(i, edge, j, edge)" in test messages.
std::ostream& operator<<(std::ostream& out, const NavFileLink& link);

struct NavFileContents {
    // Each cell's vertices 0, 1 and 2, turned back into world order (x, y, z).
    std::vector<std::array<NiPoint3, 3>> cells;
    std::vector<NavFileLink> links;
};

// False, with the offset and what is wrong in error, when bytes are not a ".nav" file.
bool ReadNavFile(const std::string& bytes, NavFileContents& out, std::string& error);

}  // namespace worldtest
