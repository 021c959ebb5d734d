#include "world/NavFile.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "nav/NavMesh.h"
#include "platform/win/HostPath.h"

namespace {

constexpr int32_t kFileTag = 200;
constexpr size_t kHeaderSize = 64;
constexpr size_t kCellRecordSize = 36;
constexpr size_t kLinkRecordSize = 16;

// Cell i's edge and cell j's edge are one wall, i < j.
struct NavLink {
    int32_t i;
    int32_t iEdge;
    int32_t j;
    int32_t jEdge;
};

// Fields go out little-endian whatever the host's order.
char* PutU32(char* out, uint32_t value) {
    out[0] = static_cast<char>(value);
    out[1] = static_cast<char>(value >> 8);
    out[2] = static_cast<char>(value >> 16);
    out[3] = static_cast<char>(value >> 24);
    return out + 4;
}

char* PutI32(char* out, int32_t value) { return PutU32(out, static_cast<uint32_t>(value)); }

char* PutF32(char* out, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return PutU32(out, bits);
}

// For every cell in order and each of its edges in order: the neighbour across it, the first edge of
// the neighbour that leads back, and the neighbour's place in the list; a pair is kept from its lower
// cell only. A link is a distance in the cell array, so the neighbour's place costs no search.
void CollectLinks(const NavCellList& cells, std::vector<NavLink>& links) {
    for (size_t i = 0; i < cells.size(); ++i) {
        const NavCell& cell = cells[i];
        for (uint32_t e = 0; e < 3; ++e) {
            const NavCell* neighbour = cell.Link(e);
            if (!neighbour)
                continue;
            int32_t back = -1;
            for (uint32_t k = 0; k < 3 && back < 0; ++k) {
                if (neighbour->Link(k) == &cell)
                    back = static_cast<int32_t>(k);
            }
            if (back < 0)
                continue;
            const size_t j = static_cast<size_t>(neighbour - cells.data());
            if (j <= i)
                continue;
            links.push_back({static_cast<int32_t>(i), static_cast<int32_t>(e), static_cast<int32_t>(j), back});
        }
    }
}

}  // namespace

bool WriteNavFile(NavMesh& mesh, const char* path) {
    mesh.ConnectCells(0);
    const NavCellList& cells = mesh.GetCells();
    std::vector<NavLink> links;
    links.reserve(cells.size() * 3 / 2);
    CollectLinks(cells, links);

    FILE* file = path ? HostFileOpen(path, "wb") : nullptr;
    if (!file)
        return false;

    std::string bytes(kHeaderSize + kCellRecordSize * cells.size() + 4 + kLinkRecordSize * links.size(), '\0');
    char* out = bytes.data();
    out = PutI32(out, kFileTag);
    out = PutI32(out, static_cast<int32_t>(cells.size()));
    out = PutI32(out, 0);
    out = PutI32(out, 1);
    out = bytes.data() + kHeaderSize;
    // Vertices in the cells' own axis order (world y, world z, world x).
    for (const NavCell& cell : cells) {
        for (const NavVec3& vertex : cell.vertex) {
            out = PutF32(out, vertex.x);
            out = PutF32(out, vertex.y);
            out = PutF32(out, vertex.z);
        }
    }
    out = PutI32(out, static_cast<int32_t>(links.size()));
    for (const NavLink& link : links) {
        out = PutI32(out, link.i);
        out = PutI32(out, link.iEdge);
        out = PutI32(out, link.j);
        out = PutI32(out, link.jEdge);
    }

    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && !std::ferror(file);
    return std::fclose(file) == 0 && written;
}
