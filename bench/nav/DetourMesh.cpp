/*
 * Turns a height field into a tiled Detour navigation mesh with one polygon per terrain triangle,
 * then attaches a query to it. BuildDetourMesh takes one height range for the whole field, lays a
 * tile grid over it and has AddDetourTile fill in each tile from its own quads. Detour links
 * neighbouring tiles through the portal edges marked here. Detour's second axis is height, so y
 * and z trade places on the way in, and points given to a query need the same swap through
 * ToDetour. The query is set up last, on a finished mesh.
 */
#include "bench/nav/DetourMesh.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

namespace navbench {

namespace {

// Vertices are stored as 16-bit steps of these sizes. At 0.01 per step, the field's height range
// must stay within 655.35 units.
constexpr float kDetourCell = 1.0f;
constexpr float kDetourHeightCell = 0.01f;

// One tile of quads [c0, c0 + n) x [r0, r0 + n) (cut at the field's edge) as Detour polygons, one
// per triangle. Edges on the tile's border are portals to the neighbouring tile.
bool AddDetourTile(Detour& d, const navtest::HeightField& field, int tx, int ty, int n, float minHeight,
                   float maxHeight) {
    const int c0 = tx * n, r0 = ty * n;
    const int c1 = std::min(c0 + n, field.columns), r1 = std::min(r0 + n, field.rows);
    std::map<std::pair<int, int>, unsigned short> vertexIndex;
    std::vector<unsigned short> verts, polys;
    // Gives each grid corner one index per tile. The edge matching below compares indices, so a
    // corner stored twice would leave its triangles unconnected.
    auto vertex = [&](int c, int r) {
        const auto key = std::make_pair(c, r);
        auto it = vertexIndex.find(key);
        if (it != vertexIndex.end())
            return it->second;
        const NiPoint3 p = field.Vertex(c, r);
        const auto index = static_cast<unsigned short>(verts.size() / 3);
        verts.push_back(static_cast<unsigned short>(std::lround((p.x - field.X(c0)) / kDetourCell)));
        // A height of 12.34 over a minimum of 10 is stored as 234, which Detour turns back into 10
        // + 234 * 0.01.
        verts.push_back(static_cast<unsigned short>(std::lround((p.z - minHeight) / kDetourHeightCell)));
        verts.push_back(static_cast<unsigned short>(std::lround((p.y - field.Y(r0)) / kDetourCell)));
        vertexIndex.emplace(key, index);
        return index;
    };

    // Each triangle as corner (column, row) pairs. The terrain's triangles run counter-clockwise
    // seen from world z; Detour's axes (x, height, world y) mirror that, so the order is reversed.
    struct Corner {
        int c, r;
    };
    std::vector<std::array<Corner, 3>> triangles;
    for (int r = r0; r < r1; ++r) {
        for (int c = c0; c < c1; ++c) {
            if (field.hole(c, r))
                continue;
            triangles.push_back({Corner{c, r}, Corner{c + 1, r + 1}, Corner{c + 1, r}});
            triangles.push_back({Corner{c, r}, Corner{c, r + 1}, Corner{c + 1, r + 1}});
        }
    }
    std::map<std::pair<int, int>, std::pair<size_t, int>> edges;  // (vertex, vertex) -> (polygon, edge)
    for (const auto& t : triangles) {
        // A polygon takes six entries: three vertex indices, then the neighbour across each edge,
        // with 0xffff for none.
        const size_t p = polys.size() / 6;
        for (int j = 0; j < 3; ++j)
            polys.push_back(vertex(t[j].c, t[j].r));
        for (int j = 0; j < 3; ++j)
            polys.push_back(0xffff);
        for (int j = 0; j < 3; ++j) {
            const unsigned short a = polys[p * 6 + j], b = polys[p * 6 + (j + 1) % 3];
            // With equal winding, two triangles walk their shared edge in opposite directions, so
            // the neighbour is found under the reversed pair. In the first quad, triangle 0 has
            // vertices 0, 1, 2 and triangle 1 has 0, 3, 1; the latter's edge 2 (1 to 0) finds edge
            // 0 (0 to 1), and each records the other.
            auto other = edges.find({b, a});
            if (other != edges.end()) {
                polys[p * 6 + 3 + j] = static_cast<unsigned short>(other->second.first);
                polys[other->second.first * 6 + 3 + other->second.second] = static_cast<unsigned short>(p);
            } else {
                edges[{a, b}] = {p, j};
            }
        }
    }
    // Unmatched edges along the tile's sides become portals (0 x-, 1 z+, 2 x+, 3 z-).
    for (size_t p = 0; p < triangles.size(); ++p) {
        for (int j = 0; j < 3; ++j) {
            // Edges around holes inside the tile match no side and keep 0xffff, which makes them
            // walls.
            if (polys[p * 6 + 3 + j] != 0xffff)
                continue;
            const Corner a = triangles[p][j], b = triangles[p][(j + 1) % 3];
            if (a.c == c0 && b.c == c0)
                polys[p * 6 + 3 + j] = 0x8000 | 0;
            else if (a.r == r1 && b.r == r1)
                polys[p * 6 + 3 + j] = 0x8000 | 1;
            else if (a.c == c1 && b.c == c1)
                polys[p * 6 + 3 + j] = 0x8000 | 2;
            else if (a.r == r0 && b.r == r0)
                polys[p * 6 + 3 + j] = 0x8000 | 3;
        }
    }
    // A tile made only of holes is a success without data, as Detour refuses to build a tile with
    // no polygons.
    if (triangles.empty())
        return true;

    // Detour's default filter passes only polygons with a flag bit set, so zero would make them
    // all unwalkable.
    std::vector<unsigned short> flags(triangles.size(), 1);
    std::vector<unsigned char> areas(triangles.size(), 0);
    dtNavMeshCreateParams params{};
    params.verts = verts.data();
    params.vertCount = static_cast<int>(verts.size() / 3);
    params.polys = polys.data();
    params.polyFlags = flags.data();
    params.polyAreas = areas.data();
    params.polyCount = static_cast<int>(triangles.size());
    params.nvp = 3;
    params.tileX = tx;
    params.tileY = ty;
    params.bmin[0] = field.X(c0);
    params.bmin[1] = minHeight;
    params.bmin[2] = field.Y(r0);
    params.bmax[0] = field.X(c1);
    params.bmax[1] = maxHeight;
    params.bmax[2] = field.Y(r1);
    params.walkableHeight = 2.0f;
    params.walkableRadius = 0.0f;
    params.walkableClimb = 1.0f;
    params.cs = kDetourCell;
    params.ch = kDetourHeightCell;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size))
        return false;
    // Once added, the buffer belongs to the mesh, which frees it with the tile.
    return dtStatusSucceed(d.mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr));
}

}  // namespace

Detour::~Detour() {
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
}

void ToDetour(const NiPoint3& p, float* out) {
    out[0] = p.x;
    out[1] = p.z;
    out[2] = p.y;
}

std::unique_ptr<Detour> BuildDetourMesh(const navtest::HeightField& field,
                                        const std::vector<navtest::Triangle>& triangles, int tileQuads) {
    float minHeight = 1e30f, maxHeight = -1e30f;
    for (const navtest::Triangle& t : triangles) {
        for (const NiPoint3& p : {t.a, t.b, t.c}) {
            minHeight = std::fmin(minHeight, p.z);
            maxHeight = std::fmax(maxHeight, p.z);
        }
    }
    // Rounded up, so that a partial tile covers the rest: 100 columns in tiles of 64 give 2.
    const int tilesX = (field.columns + tileQuads - 1) / tileQuads;
    const int tilesY = (field.rows + tileQuads - 1) / tileQuads;
    auto d = std::make_unique<Detour>();
    dtNavMeshParams params{};
    params.orig[0] = field.X(0);
    params.orig[1] = minHeight;
    params.orig[2] = field.Y(0);
    params.tileWidth = static_cast<float>(tileQuads) * field.size;
    params.tileHeight = params.tileWidth;
    params.maxTiles = tilesX * tilesY;
    // 16 bits of a polygon reference go to the polygon. With 32-bit references Detour then accepts
    // at most 64 tiles, and init fails beyond that.
    params.maxPolys = 1 << 16;
    d->mesh = dtAllocNavMesh();
    if (!d->mesh || dtStatusFailed(d->mesh->init(&params)))
        return nullptr;
    for (int ty = 0; ty < tilesY; ++ty)
        for (int tx = 0; tx < tilesX; ++tx)
            if (!AddDetourTile(*d, field, tx, ty, tileQuads, minHeight, maxHeight))
                return nullptr;
    return d;
}

// Needs the mesh from BuildDetourMesh, and is for one call per Detour, since it overwrites the
// query pointer.
bool InitDetourQuery(Detour& d, int nodes) {
    d.query = dtAllocNavMeshQuery();
    return d.query && dtStatusSucceed(d.query->init(d.mesh, nodes));
}

}  // namespace navbench
