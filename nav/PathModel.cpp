/*
 * Turns a terrain scene graph into a navigation mesh with its grid, draws the terrain and answers
 * ray picks against it. SetTerrain does the whole build and also aims the picker, so until it has
 * run picks fail and GetHeight gives 0. GetHeight and PickRay both go through Pick, which tests
 * the scene geometry and not the navigation cells.
 */
#include "nav/PathModel.h"

#include "platform/engine/renderer/NiDX9Renderer.h"
#include "platform/engine/scene/NiMaterialProperty.h"
#include "platform/engine/scene/NiTriShape.h"
#include "platform/engine/scene/NiVertexColorProperty.h"
#include "platform/engine/scene/NiWireframeProperty.h"

namespace {

constexpr float kPickHeight = 2000.0f;
constexpr unsigned short kTerrainVertexColorFlags = 8;

}  // namespace

NiImplementRTTI(PathModel, NiObject);

PathModel::PathModel() : picker_(0, 8) {
    picker_.SetPickType(NiPick::FIND_ALL);
    // The nearest hit along the ray, not the first one the traversal meets: under an oblique ray
    // over hills the first found can lie behind the ground the ray meets first.
    picker_.SetSortType(NiPick::SORT);
    picker_.SetIntersectType(NiPick::TRIANGLE_INTERSECT);
    picker_.SetCoordinateType(NiPick::WORLD_COORDINATES);
    picker_.SetFrontOnly(false);
    picker_.SetObserveAppCullFlag(true);
}

PathModel::~PathModel() {
    database_.reset();
    mesh_.reset();
    picker_.ClearResultsArray();
    picker_.SetTarget(nullptr);
    display_ = nullptr;
    terrain_ = nullptr;
}

void PathModel::UpdateAtStart(NiAVObject* object) {
    object->Update(0.0f, true);
    object->UpdateWorldBoundPass();
    object->UpdateProperties();
    object->UpdateEffects();
}

void PathModel::SetTerrain(NiAVObject* terrain) {
    if (!terrain)
        return;
    terrain_ = terrain;

    NiWireframeProperty* wireframe = new NiWireframeProperty;
    wireframe->SetWireframe(true);
    terrain->AttachProperty(wireframe);
    UpdateAtStart(terrain);

    picker_.SetTarget(terrain);

    display_ = new NiNode;
    display_->AttachChild(terrain);
    UpdateAtStart(display_);

    // The queries let go of the old mesh before it is replaced below, and get the new one only
    // once it is filled and linked.
    queries_.SetMesh(nullptr);
    database_ = std::make_unique<GFX::WorldDB>();
    mesh_ = std::make_unique<NavMesh>();
    mesh_->SetDatabase(database_.get());

    database_->AddSector(display_);
    // BuildCells reads world transforms, so it relies on the updates above. Filing and linking
    // follow it because both work on the finished cell list: the grid stores indices into that
    // list, and a link needs both neighbours to exist.
    BuildCells(terrain, *mesh_);
    database_->AddTriangles(false, mesh_->GetCells());
    mesh_->ConnectCells(0);
    queries_.SetMesh(mesh_.get());
}

// Walks the scene depth first. A culled child is left out with everything below it, but the object
// passed in by the first caller is not itself checked.
void PathModel::BuildCells(NiAVObject* object, NavMesh& mesh) {
    if (!object)
        return;
    if (NiTriShape* shape = NiDynamicCast(NiTriShape, object)) {
        // Level data may lack a material; the shape still walks.
        if (auto* material = static_cast<NiMaterialProperty*>(shape->GetProperty(NiMaterialProperty::TYPE))) {
            material->SetEmittance(NiColor(1.0f, 1.0f, 1.0f));
            material->SetRevisionID(material->GetRevisionID() + 1);
        }
        if (!shape->GetProperty(NiVertexColorProperty::TYPE)) {
            NiVertexColorProperty* vertexColor = new NiVertexColorProperty;
            vertexColor->SetFlags(kTerrainVertexColorFlags);
            shape->AttachProperty(vertexColor);
        }
        NiTriShapeData* data = shape->GetShapeData();
        if (data)
            data->SetDataFlags(data->GetDataFlags() & ~NiGeometryData::CONSISTENCY_MASK);
        // Every triangle shape empties the mesh, one without triangles too (the engine gives a
        // shape of none no list): the last shape of the walk is the ground.
        mesh.ClearCells();
        const unsigned short* triangles = data ? data->GetTriList() : nullptr;
        const NiPoint3* vertices = data ? data->GetVertices() : nullptr;
        if (!triangles || !vertices)
            return;
        // An upper limit, since triangles skipped below leave their room unused.
        mesh.ReserveCells(data->GetTriangleCount());
        const NiTransform world = shape->GetWorldTransform();
        const unsigned short vertexCount = data->GetVertexCount();
        for (unsigned int k = 0; k < data->GetTriangleCount(); ++k) {
            // Three list entries make a triangle: k = 2 reads entries 6, 7 and 8.
            const unsigned short i0 = triangles[3 * k], i1 = triangles[3 * k + 1], i2 = triangles[3 * k + 2];
            // An index past the vertices would read outside the array.
            if (i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount)
                continue;
            const NiPoint3 a = world * vertices[i0];
            const NiPoint3 b = world * vertices[i1];
            const NiPoint3 c = world * vertices[i2];
            // Corners are compared by position after the transform, so a triangle with different
            // indices but coinciding corners is dropped too. Skipped triangles use up no cell id:
            // if triangle 1 is dropped, triangle 2 becomes cell 1, so a cell id is not a triangle
            // number.
            if (a == b || b == c || a == c)
                continue;
            mesh.AddCell(a, b, c);
        }
        return;
    }
    if (NiNode* node = NiDynamicCast(NiNode, object)) {
        for (unsigned int i = 0; i < node->GetArrayCount(); ++i) {
            NiAVObject* child = node->GetAt(i);
            if (child && !child->GetAppCulled())
                BuildCells(child, mesh);
        }
    }
}

void PathModel::Draw(NiCamera* camera, NiCullingProcess& culler) {
    NiDX9Renderer* renderer = NiDX9Renderer::GetRenderer();
    if (!terrain_ || !camera || !renderer)
        return;
    renderer->CullAndDraw(camera, terrain_, culler);
}

bool PathModel::Pick(const NiPoint3& origin, const NiPoint3& direction, NiPoint3& hit) {
    if (!terrain_ || !picker_.PickObjects(origin, direction))
        return false;
    // Record 0 is the nearest hit because the constructor asks for sorted results.
    const NiPick::Record* record = picker_.GetResults().GetAt(0);
    if (!record)
        return false;
    hit = record->GetIntersection();
    return true;
}

// The ray starts at z = 2000 and points straight down, so ground above that height is not found. A
// miss gives 0, the same value as ground at height 0; a caller that must tell them apart needs the
// result of a pick.
float PathModel::GetHeight(float x, float y) {
    NiPoint3 hit;
    return Pick(NiPoint3(x, y, kPickHeight), -NiPoint3::UNIT_Z, hit) ? hit.z : 0.0f;
}

// The leading :: names the global ray type, which this method's own name would otherwise hide.
bool PathModel::PickRay(const ::PickRay& ray, NiPoint3& hit) {
    return Pick(NiPoint3(ray.originX, ray.originY, ray.originZ), NiPoint3(ray.dirX, ray.dirY, ray.dirZ), hit);
}
