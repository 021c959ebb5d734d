// The level's models: the ground with its walls, bridge and navigation cells, the trees, the rocks,
// the house with its glass windows, and the sky dome.

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/scene/NiAlphaProperty.h"
#include "platform/engine/scene/NiNode.h"
#include "platform/engine/scene/NiStencilProperty.h"
#include "tools/makedata/DataFolder.h"
#include "tools/makedata/EngineFiles.h"
#include "tools/makedata/MeshBuilder.h"
#include "tools/makedata/SampleDataParts.h"
#include "tools/makedata/Textures.h"
#include "tools/makedata/TownLayout.h"

namespace sampledata {

namespace {

const NiColor kWhite(1, 1, 1), kBlack(0, 0, 0);

NiProperty* PlainMaterial() { return MaterialProperty({0.6f, 0.6f, 0.6f}, {0.85f, 0.85f, 0.85f}, kBlack, 1.0f); }

NiNode* NamedNode(const char* name) {
    NiNode* node = new NiNode;
    node->SetName(name);
    return node;
}

// The texture is stored by name only, so the name has to match an entry that WriteLevelModels
// packs.
NiTriShape* TexturedShape(const Mesh& mesh, const char* name, const std::string& texture, NiProperty* material) {
    NiTriShape* shape = MakeShape(mesh, name);
    shape->AttachProperty(TextureProperty(texture));
    shape->AttachProperty(material);
    return shape;
}

// The visible ground over the whole grid, its normals from the neighbouring heights.
Mesh GroundMesh(const TownLayout& layout) {
    Mesh mesh;
    // Half a cell to each side, so the slope is measured over one cell's width. At the outer
    // vertices the samples lie beyond the grid, and GroundHeight has to answer there too.
    const float d = TownLayout::kCell / 2;
    for (int j = 0; j <= TownLayout::kRows; ++j)
        for (int i = 0; i <= TownLayout::kColumns; ++i) {
            const float x = TownLayout::VertexX(i), y = TownLayout::VertexY(j);
            const float dx = layout.GroundHeight(x + d, y) - layout.GroundHeight(x - d, y);
            const float dy = layout.GroundHeight(x, y + d) - layout.GroundHeight(x, y - d);
            // The surface rises dx and dy over a distance of 2 * d, which makes (-dx, -dy, 2 * d)
            // perpendicular to it. Level ground gives (0, 0, 1); a rise of 2 * d along x leans the
            // normal 45 degrees towards -x.
            const NiPoint3 normal = NiPoint3(-dx, -dy, 2 * d).UnitVector();
            mesh.AddVertex({x, y, layout.GroundHeight(x, y)}, normal, {x / 600.0f, y / 600.0f});
        }
    // There is one more vertex than cells in a row, so the vertex above a is a + row, not a +
    // kColumns.
    const uint32_t row = TownLayout::kColumns + 1;
    for (int j = 0; j < TownLayout::kRows; ++j)
        for (int i = 0; i < TownLayout::kColumns; ++i) {
            const uint32_t a = j * row + i, b = a + 1, c = a + row, e = c + 1;
            // Both triangles share the diagonal from a to e. TerrainMesh cuts its cells the same
            // way, so the two surfaces agree wherever the walking height equals the ground's.
            mesh.AddTriangle(a, b, e);
            mesh.AddTriangle(a, e, c);
        }
    return mesh;
}

// The navigation cells: two triangles per walkable ground cell at the height one walks at, sharing
// their corners so that neighbouring cells meet edge to edge.
Mesh TerrainMesh(const TownLayout& layout) {
    Mesh mesh;
    const uint32_t row = TownLayout::kColumns + 1;
    // One slot per grid corner, -1 until a walkable cell first uses it. The signed 64-bit type
    // leaves room for that mark beside any 32-bit vertex index.
    std::vector<int64_t> index(size_t(row) * (TownLayout::kRows + 1), -1);
    const auto corner = [&](int i, int j) {
        // A reference, so the index of a new vertex is stored for the next cell that touches this
        // corner. A second vertex at the same place would leave neighbouring triangles without a
        // common edge.
        int64_t& at = index[size_t(j) * row + i];
        if (at < 0) {
            const float x = TownLayout::VertexX(i), y = TownLayout::VertexY(j);
            at = mesh.AddVertex({x, y, layout.WalkHeight(x, y)}, {0, 0, 1}, {0, 0});
        }
        return static_cast<uint32_t>(at);
    };
    for (int j = 0; j < TownLayout::kRows; ++j)
        for (int i = 0; i < TownLayout::kColumns; ++i) {
            // Corners are made only for cells that pass, so ground nobody can walk on leaves no
            // stray vertices.
            if (!layout.CellWalkable(i, j))
                continue;
            const uint32_t a = corner(i, j), b = corner(i + 1, j), c = corner(i, j + 1), e = corner(i + 1, j + 1);
            mesh.AddTriangle(a, b, e);
            mesh.AddTriangle(a, e, c);
        }
    return mesh;
}

// Each wall segment as a box from below the lowest ground under it to 260 units above the highest.
Mesh WallMesh(const TownLayout& layout) {
    Mesh mesh;
    for (const WallSegment& wall : layout.Walls()) {
        // Start values that any real height replaces. The loops need x0 <= x1 and y0 <= y1: with
        // swapped ends no height is sampled and the box would be built from these numbers.
        float low = 1e9f, high = -1e9f;
        for (float x = wall.x0; x <= wall.x1; x += TownLayout::kCell / 2)
            for (float y = wall.y0; y <= wall.y1; y += TownLayout::kCell / 2) {
                low = std::min(low, layout.GroundHeight(x, y));
                high = std::max(high, layout.GroundHeight(x, y));
            }
        // The foot goes 30 units below the lowest sample, so no gap opens under the wall where the
        // ground dips between samples. The top is level over the whole segment.
        AddBox(mesh, {wall.x0, wall.y0, low - 30}, {wall.x1, wall.y1, high + 260}, 1.0f / 200);
        // Battlements along the top.
        const bool alongX = wall.x1 - wall.x0 > wall.y1 - wall.y0;
        const float length = alongX ? wall.x1 - wall.x0 : wall.y1 - wall.y0;
        // Blocks of 60 with gaps of 100, the first 40 from the end. A block is placed only if it
        // ends before the wall does: a length of 400 gets them at 40 and 200, since 360 + 60 is
        // too far.
        for (float at = 40; at + 60 < length; at += 160) {
            const NiPoint3 from =
                alongX ? NiPoint3(wall.x0 + at, wall.y0, high + 260) : NiPoint3(wall.x0, wall.y0 + at, high + 260);
            const NiPoint3 size = alongX ? NiPoint3(60, wall.y1 - wall.y0, 50) : NiPoint3(wall.x1 - wall.x0, 60, 50);
            AddBox(mesh, from, from + size, 1.0f / 200);
        }
    }
    return mesh;
}

// The deck across the ravine in 100-unit boards that follow its slope, with posts and rails on
// both sides.
Mesh BridgeMesh(const TownLayout& layout) {
    Mesh mesh;
    const float minY = TownLayout::kBridgeMinY, maxY = TownLayout::kBridgeMaxY;
    // Starts and ends 100 units beyond the ravine, so the deck rests on both banks.
    for (float x = TownLayout::kRavineMinX - 100; x < TownLayout::kRavineMaxX + 100; x += 100) {
        // Each board is level, so it takes the higher of its two ends and lies 4 above that: ends
        // at 10 and 16 put the top at 20. Heights are read on the line y = 0, which the whole
        // width follows.
        const float top = std::max(layout.WalkHeight(x, 0), layout.WalkHeight(x + 100, 0)) + 4;
        AddBox(mesh, {x, minY - 20, top - 30}, {x + 100, maxY + 20, top}, 1.0f / 150);
        // The posts are 12 wide, so they fill minY - 20 to minY - 8 and maxY + 8 to maxY + 20.
        // Their outer faces are flush with the deck and the strip between minY and maxY stays
        // clear.
        for (const float y : {minY - 20, maxY + 8}) {
            AddBox(mesh, {x, y, top}, {x + 12, y + 12, top + 80}, 1.0f / 50);
            // The rail spans the whole board and so meets the next one; it overlaps the post's
            // upper 10 units.
            AddBox(mesh, {x, y, top + 70}, {x + 100, y + 12, top + 82}, 1.0f / 50);
        }
    }
    return mesh;
}

// Gathers the four meshes under one root, each apart from the ground below a named node of its
// own. The root is held by a smart pointer until NifBytes has written it, and the children by the
// nodes they are attached to.
std::string GroundModel(const TownLayout& layout) {
    NiNodePtr root = NamedNode("town_ground");
    root->AttachChild(TexturedShape(GroundMesh(layout), "ground", kTownFolder + "grass.dds", PlainMaterial()));
    NiNode* walls = NamedNode("walls");
    walls->AttachChild(TexturedShape(WallMesh(layout), "wall_stones", kTownFolder + "wall.tga", PlainMaterial()));
    root->AttachChild(walls);
    NiNode* bridge = NamedNode("bridge");
    bridge->AttachChild(TexturedShape(BridgeMesh(layout), "bridge_deck", kTownFolder + "planks.bmp", PlainMaterial()));
    root->AttachChild(bridge);
    NiNode* terrain = NamedNode("terrain");
    // The cells get neither texture nor material, unlike the visible parts.
    terrain->AttachChild(MakeShape(TerrainMesh(layout), "terrain_cells"));
    root->AttachChild(terrain);
    return NifBytes({root});
}

// Three kinds of tree: a round crown, a pointed one and a tall narrow one, each a trunk and a
// crown of alpha-tested leaves.
struct TreeKind {
    // Smart pointers, because these shapes are patterns that never join a scene: TreesModel copies
    // from them and nothing else keeps them alive.
    NiTriShapePtr trunk;
    NiTriShapePtr crown;
};

std::vector<TreeKind> TreeKinds() {
    // The properties are made once, outside the loop, and attached to all three kinds.
    NiPropertyPtr bark = TextureProperty(kTownFolder + "bark.bmp");
    NiPropertyPtr leaves = TextureProperty(kTownFolder + "leaves.tga");
    NiPropertyPtr wood = PlainMaterial();
    NiPropertyPtr foliage = MaterialProperty({0.55f, 0.6f, 0.55f}, {0.8f, 0.9f, 0.8f}, kBlack, 1.0f, "Foliage");
    NiAlphaPropertyPtr cutout = new NiAlphaProperty;
    cutout->SetAlphaTesting(true);
    cutout->SetTestMode(NiAlphaProperty::TEST_GREATEREQUAL);
    // Texels with an alpha of at least 96 of 255 are drawn solid and the others not at all, so
    // overlapping leaves need no sorting as blended ones would.
    cutout->SetTestRef(96);
    NiStencilPropertyPtr bothSides = new NiStencilProperty;
    // The crown is a hollow shell, and its far side is seen from within through the gaps between
    // the leaves.
    bothSides->SetDrawMode(NiStencilProperty::DRAW_BOTH);

    std::vector<TreeKind> kinds;
    for (int kind = 0; kind < 3; ++kind) {
        Mesh trunk, crown;
        const float height = kind == 2 ? 320.0f : 220.0f;
        // Starts 10 below the ground to hide the foot on a slope and ends at height + 30, inside
        // the crown. For the round kind that is 250, while the crown begins at 220 + 110 - 150 =
        // 180.
        AddCylinder(trunk, {0, 0, -10}, 24, height + 40, 8);
        if (kind == 0) {
            AddEllipsoid(crown, {0, 0, height + 110}, {160, 160, 150}, 8, 12);
        } else if (kind == 1) {
            // The two cones overlap: the lower spans 180 to 400 and the upper 310 to 500, so no
            // trunk shows between them.
            AddCone(crown, {0, 0, height - 40}, 170, 220, 12);
            AddCone(crown, {0, 0, height + 90}, 120, 190, 12);
        } else {
            AddEllipsoid(crown, {0, 0, height + 120}, {95, 95, 230}, 10, 10);
        }
        TreeKind made;
        made.trunk = MakeShape(trunk, "trunk");
        made.trunk->AttachProperty(bark);
        made.trunk->AttachProperty(wood);
        made.crown = MakeShape(crown, "crown");
        made.crown->AttachProperty(leaves);
        made.crown->AttachProperty(foliage);
        made.crown->AttachProperty(cutout);
        made.crown->AttachProperty(bothSides);
        kinds.push_back(made);
    }
    return kinds;
}

// Every tree of the plan; the trees of one kind share their geometry and properties.
std::string TreesModel(const TownLayout& layout) {
    const std::vector<TreeKind> kinds = TreeKinds();
    NiNodePtr root = NamedNode("trees");
    int number = 0;
    for (const Prop& tree : layout.Trees()) {
        const std::string name = "tree_" + std::to_string(number++);
        NiNode* node = NamedNode(name.c_str());
        node->SetTranslate(tree.x, tree.y, layout.GroundHeight(tree.x, tree.y));
        NiMatrix3 yaw;
        yaw.MakeZRotation(tree.yaw);
        node->SetRotate(yaw);
        node->SetScale(tree.scale);
        // The variant is used directly as an index, so the plan may hold only 0, 1 and 2 here.
        const TreeKind& kind = kinds[tree.variant];
        for (const NiTriShapePtr& part : {kind.trunk, kind.crown}) {
            // A scene object has one parent, so each tree needs shapes of its own. They point to
            // the geometry of the kind, and the vertices are thus stored once however many trees
            // there are.
            NiTriShape* copy = new NiTriShape(part->GetShapeData());
            copy->SetName(part->GetName());
            for (const NiPropertyPtr& property : part->GetPropertyList())
                copy->AttachProperty(property);
            node->AttachChild(copy);
        }
        root->AttachChild(node);
    }
    return NifBytes({root});
}

// A rock: an ellipsoid whose surface is pushed in and out by a fixed pattern.
Mesh RockMesh(int variant) {
    Mesh mesh;
    AddEllipsoid(mesh, {0, 0, 20}, {70, 55, 45}, 8, 12);
    for (uint32_t i = 0; i < mesh.VertexCount(); ++i) {
        NiPoint3& p = mesh.positions[i];
        // The factor stays between 0.72 and 1.28 and depends on the position alone, so vertices
        // that share a place, as at a seam, move together. It is computed before p is overwritten.
        const float bump = 1.0f + 0.18f * std::sin(p.x * 0.09f + variant * 1.7f) * std::cos(p.y * 0.11f - variant) +
                           0.1f * std::sin(p.z * 0.2f + variant * 2.3f);
        // The ellipsoid reaches down to 20 - 45 = -25; the limit flattens its underside at -15.
        // Only positions change here, not normals.
        p = NiPoint3(p.x * bump, p.y * bump, std::max(p.z * bump, -15.0f));
    }
    return mesh;
}

std::string RocksModel(const TownLayout& layout) {
    NiPropertyPtr stone = TextureProperty(kTownFolder + "rock.bmp");
    NiPropertyPtr material = PlainMaterial();
    std::vector<NiTriShapePtr> kinds;
    // Four patterns, so a rock's variant must be 0 to 3.
    for (int variant = 0; variant < 4; ++variant) {
        kinds.push_back(MakeShape(RockMesh(variant), "rock"));
        kinds.back()->AttachProperty(stone);
        kinds.back()->AttachProperty(material);
    }
    NiNodePtr root = NamedNode("rocks");
    int number = 0;
    for (const Prop& rock : layout.Rocks()) {
        // A rock is a single shape and carries its own placement, without the extra node a tree
        // has for its two parts. The geometry is shared with its pattern.
        NiTriShape* shape = new NiTriShape(kinds[rock.variant]->GetShapeData());
        shape->SetName(("rock_" + std::to_string(number++)).c_str());
        shape->AttachProperty(stone);
        shape->AttachProperty(material);
        shape->SetTranslate(rock.x, rock.y, layout.GroundHeight(rock.x, rock.y));
        NiMatrix3 yaw;
        yaw.MakeZRotation(rock.yaw);
        shape->SetRotate(yaw);
        shape->SetScale(rock.scale);
        root->AttachChild(shape);
    }
    return NifBytes({root});
}

// The house: stone walls with a door and two windows, a gabled roof, a chimney, and glass panes
// that are seen through.
std::string HouseModel(const TownLayout& layout) {
    // Half sizes: the house is built around its own centre at floor height, and the root's
    // translation puts it into the town.
    const float hx = (TownLayout::kHouseMaxX - TownLayout::kHouseMinX) / 2;
    const float hy = (TownLayout::kHouseMaxY - TownLayout::kHouseMinY) / 2;
    const float wall = 20, top = 300;
    const float uv = 1.0f / 200;
    Mesh walls;
    AddBox(walls, {-hx, -hy, -10}, {hx, hy, 2}, uv);                   // floor
    // Each corner belongs to one box only: this wall takes the full width, and the others stop
    // short of it or of each other. Overlapping boxes would put two faces in the same plane there
    // and make them flicker.
    AddBox(walls, {-hx, hy - wall, 0}, {hx, hy, top}, uv);             // north
    AddBox(walls, {-hx, -hy, 0}, {-hx + wall, hy - wall, top}, uv);    // west
    // Four boxes leave a hole from -120 to 120 in x and from 110 to 230 in height. The pane below
    // repeats these numbers, so they have to change together.
    AddBox(walls, {-hx + wall, -hy, 0}, {-120, -hy + wall, top}, uv);  // south, round its window
    AddBox(walls, {120, -hy, 0}, {hx - wall, -hy + wall, top}, uv);
    AddBox(walls, {-120, -hy, 0}, {120, -hy + wall, 110}, uv);
    AddBox(walls, {-120, -hy, 230}, {120, -hy + wall, top}, uv);
    // The door is open from y = -60 to 60 up to 200; the window spans 110 to 200 in y and 110 to
    // 210 in height. hy - wall must stay above 200 for the last box to have a size.
    AddBox(walls, {hx - wall, -hy, 0}, {hx, -60, top}, uv);  // east, round its door and window
    AddBox(walls, {hx - wall, -60, 200}, {hx, 60, top}, uv);
    AddBox(walls, {hx - wall, 60, 0}, {hx, 110, top}, uv);
    AddBox(walls, {hx - wall, 110, 0}, {hx, 200, 110}, uv);
    AddBox(walls, {hx - wall, 110, 210}, {hx, 200, top}, uv);
    AddBox(walls, {hx - wall, 200, 0}, {hx, hy - wall, top}, uv);
    AddBox(walls, {hx * 0.4f, hy * 0.2f, top}, {hx * 0.4f + 60, hy * 0.2f + 60, top + 260}, uv);  // chimney
    // The gables.
    const float ridge = top + 180, eave = hy + 30;
    const uint32_t g0 = walls.AddVertex({-hx, -hy, top}, {-1, 0, 0}, {0, 1});
    const uint32_t g1 = walls.AddVertex({-hx, hy, top}, {-1, 0, 0}, {2.5f, 1});
    const uint32_t g2 = walls.AddVertex({-hx, 0, ridge}, {-1, 0, 0}, {1.25f, 0});
    // The order differs from that of the east gable so that both triangles wind counterclockwise
    // seen from outside, in keeping with their normals along -x and +x.
    walls.AddTriangle(g0, g2, g1);
    const uint32_t g3 = walls.AddVertex({hx, -hy, top}, {1, 0, 0}, {0, 1});
    const uint32_t g4 = walls.AddVertex({hx, hy, top}, {1, 0, 0}, {2.5f, 1});
    const uint32_t g5 = walls.AddVertex({hx, 0, ridge}, {1, 0, 0}, {1.25f, 0});
    walls.AddTriangle(g3, g4, g5);

    Mesh roof;
    const float overhang = 30;
    AddQuad(roof, {-hx - overhang, -eave, top - 20}, {hx + overhang, -eave, top - 20}, {hx + overhang, 0, ridge},
            {-hx - overhang, 0, ridge}, {0, 3}, {4, 0});
    // The corners run the other way along x than in the south slope; with the same order this side
    // would face down.
    AddQuad(roof, {hx + overhang, eave, top - 20}, {-hx - overhang, eave, top - 20}, {-hx - overhang, 0, ridge},
            {hx + overhang, 0, ridge}, {0, 3}, {4, 0});

    Mesh glass;
    // The panes fill the wall's holes exactly and stand in the middle of its thickness, 10 units
    // behind the outer face.
    AddQuad(glass, {-120, -hy + wall / 2, 110}, {120, -hy + wall / 2, 110}, {120, -hy + wall / 2, 230},
            {-120, -hy + wall / 2, 230}, {0, 1}, {2, 0}, true);
    AddQuad(glass, {hx - wall / 2, 110, 110}, {hx - wall / 2, 200, 110}, {hx - wall / 2, 200, 210},
            {hx - wall / 2, 110, 210}, {0, 1}, {1, 0}, true);

    NiNodePtr root = NamedNode("house");
    root->SetTranslate((TownLayout::kHouseMinX + TownLayout::kHouseMaxX) / 2,
                       (TownLayout::kHouseMinY + TownLayout::kHouseMaxY) / 2, layout.TownHeight());
    root->AttachChild(TexturedShape(walls, "house_walls", kTownFolder + "wall.tga", PlainMaterial()));
    root->AttachChild(TexturedShape(roof, "house_roof", kTownFolder + "roof.dds", PlainMaterial()));
    NiTriShape* panes = TexturedShape(glass, "house_glass", kTownFolder + "window.tga",
                                      MaterialProperty({0.7f, 0.7f, 0.8f}, {0.9f, 0.9f, 1.0f}, kBlack, 0.6f, "Glass"));
    // Mixes the pane with what is behind it by its alpha: 0.6 would keep 60% of the glass and 40%
    // of the background. Only the panes get this property, so walls and roof stay opaque.
    NiAlphaProperty* blend = new NiAlphaProperty;
    blend->SetAlphaBlending(true);
    blend->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCALPHA);
    blend->SetDestBlendMode(NiAlphaProperty::ALPHA_INVSRCALPHA);
    panes->AttachProperty(blend);
    root->AttachChild(panes);
    return NifBytes({root});
}

// The sky: a dome seen from inside, lit by nothing but its own colour.
std::string SkyModel() {
    Mesh dome;
    AddDome(dome, 14000.0f, 12, 32, 0.25f);
    NiNodePtr root = NamedNode("sky");
    // Black ambient and diffuse colours keep lights from changing the sky; the white third colour
    // shows the texture as it is.
    root->AttachChild(TexturedShape(dome, "sky_dome", kSkyFolder + "sky.dds",
                                    MaterialProperty(kBlack, kBlack, kWhite, 1.0f, "SkyDome")));
    return NifBytes({root});
}

}  // namespace

// Packs the models first and then the pictures they name. The models hold only names, so each
// texture used above has to appear below with the same folder and file name.
void WriteLevelModels(DataFolder& folder, const TownLayout& layout) {
    const auto pack = [&](const std::string& name, const std::string& bytes) {
        folder.Pack(kLevelArchive, name, bytes);
    };
    pack(kTownFolder + "ground.nif", GroundModel(layout));
    pack(kTownFolder + "trees.nif", TreesModel(layout));
    pack(kTownFolder + "rocks.nif", RocksModel(layout));
    pack(kTownFolder + "house.nif", HouseModel(layout));
    pack(kSkyFolder + "sky.nif", SkyModel());

    pack(kTownFolder + "grass.dds", DdsDxt1(GrassPicture()));
    pack(kTownFolder + "wall.tga", Tga32(WallPicture()));
    pack(kTownFolder + "planks.bmp", Bmp24(PlankPicture()));
    pack(kTownFolder + "bark.bmp", Bmp24(BarkPicture()));
    // TGA keeps the alpha channel that the leaves' alpha test reads; a 24-bit BMP has none.
    pack(kTownFolder + "leaves.tga", Tga32(LeavesPicture()));
    pack(kTownFolder + "rock.bmp", Bmp24(RockPicture()));
    pack(kTownFolder + "roof.dds", DdsDxt1(RoofPicture()));
    pack(kTownFolder + "window.tga", Tga32(WindowPicture()));
    // A single level, without the smaller copies the other DDS pictures here carry.
    pack(kSkyFolder + "sky.dds", DdsArgb(SkyPicture(), false));
    // The cloud texture every world projects: named from the work folder, outside the data path.
    pack("data\\clouds.tga", Tga32(CloudsPicture()));
}

}  // namespace sampledata
