/*
 * Deforms a geometry's vertices on the CPU by blending the transforms of its bones, and keeps the
 * link between geometry, bind pose and skeleton. The skin sits in the geometry's extra data under
 * a fixed name, where GetDeformedVertices looks it up and calls Deform. Bone i of the node array
 * always goes with bone i of the skin data. World transforms must be current before a deformation,
 * since they are read as they stand. Cloning takes two passes: CopyMembers copies the node
 * pointers, then ProcessClone maps them to the copied nodes.
 */
#include "platform/engine/skin/NiSkinInstance.h"

#include "platform/engine/core/NiCloningProcess.h"
#include "platform/engine/scene/NiGeometry.h"

NiImplementRTTI(NiSkinInstance, NiExtraData);
NiImplementCreateClone(NiSkinInstance)

const char* const NiSkinInstance::EXTRA_DATA_NAME = "NiSkinInstance";

NiSkinInstance::NiSkinInstance(NiSkinData* data, NiAVObject* rootParent)
    : NiExtraData(EXTRA_DATA_NAME), m_pkRootParent(rootParent) {
    SetSkinData(data);
}

NiSkinInstance::~NiSkinInstance() = default;

NiSkinInstance* NiSkinInstance::GetSkinInstance(const NiGeometry* geometry) {
    return geometry ? NiDynamicCast(NiSkinInstance, geometry->GetExtraData(EXTRA_DATA_NAME)) : nullptr;
}

void NiSkinInstance::SetSkinInstance(NiGeometry* geometry, NiSkinInstance* skin) {
    if (!geometry)
        return;
    geometry->RemoveExtraData(EXTRA_DATA_NAME);
    if (skin) {
        // The lookup goes by this name, so a skin that was renamed would not be found again.
        skin->SetName(EXTRA_DATA_NAME);
        geometry->AddExtraData(skin);
    }
}

void NiSkinInstance::SetSkinData(NiSkinData* data) {
    m_spSkinData = data;
    // Nodes already set below the new count stay; only added places become null.
    m_kBones.resize(data ? data->GetBoneCount() : 0, nullptr);
}

bool NiSkinInstance::SetBone(unsigned int bone, NiAVObject* node) {
    if (bone >= m_kBones.size())
        return false;
    m_kBones[bone] = node;
    return true;
}

// Names are read from the current nodes, so the old skeleton must still be alive here. A bone that
// is null or has no name makes the whole call fail.
bool NiSkinInstance::Rebind(NiAVObject* skeleton) {
    if (!skeleton || !m_pkRootParent || !m_pkRootParent->GetName().Exists())
        return false;
    NiAVObject* rootParent = skeleton->GetObjectByName(m_pkRootParent->GetName());
    if (!rootParent)
        return false;
    // Collected aside and moved in at the end, so that a failure halfway leaves the old binding
    // whole.
    std::vector<NiAVObject*> bones(m_kBones.size(), nullptr);
    for (size_t i = 0; i < m_kBones.size(); ++i) {
        if (!m_kBones[i] || !m_kBones[i]->GetName().Exists())
            return false;
        bones[i] = skeleton->GetObjectByName(m_kBones[i]->GetName());
        if (!bones[i])
            return false;
    }
    m_pkRootParent = rootParent;
    m_kBones = std::move(bones);
    return true;
}

bool NiSkinInstance::Deform(const NiGeometry& geometry, const NiPoint3*& positions, const NiPoint3*& normals) {
    const NiGeometryData* data = geometry.GetModelData();
    if (!data || !data->GetVertices() || !m_spSkinData || m_kBones.size() != m_spSkinData->GetBoneCount())
        return false;
    const unsigned int vertices = data->GetVertexCount();
    const NiPoint3* bindPositions = data->GetVertices();
    const NiPoint3* bindNormals = data->GetNormals();
    // The loop below adds to these arrays, so they must start at zero. Pointers given out by an
    // earlier call stop being usable here, as the arrays are overwritten and may move.
    m_kDeformedPositions.assign(vertices, NiPoint3::ZERO);
    m_kDeformedNormals.assign(bindNormals ? vertices : 0, NiPoint3::ZERO);

    // Each bone's bind-to-now transform, in the geometry's model space.
    const NiTransform toModel = geometry.GetWorldTransform().Inverse();
    const std::vector<NiSkinData::BoneData>& bones = m_spSkinData->GetBoneData();
    for (size_t b = 0; b < bones.size(); ++b) {
        // The out pointers are not set yet, so the caller's values survive this failure.
        if (!m_kBones[b])
            return false;
        // Read from right to left: bind-pose model space to bone space, bone space to the world as
        // it is now, world back to the geometry's model space. With the skeleton still in its bind
        // pose the three cancel out and the vertex stays in place.
        const NiTransform skinning = toModel * (m_kBones[b]->GetWorldTransform() * bones[b].m_kSkinToBone);
        for (const NiSkinData::VertexWeight& weight : bones[b].m_kWeights) {
            if (weight.m_usVertex >= vertices)
                continue;
            // A weighted sum: if two bones with weights 0.75 and 0.25 put x at 10 and 14, the
            // result is 7.5 + 3.5 = 11. Weights adding up to less than 1 pull the vertex towards
            // the model origin, and a vertex without weights ends there.
            m_kDeformedPositions[weight.m_usVertex] += (skinning * bindPositions[weight.m_usVertex]) * weight.m_fWeight;
            if (bindNormals) {
                // A normal is a direction, so the translation must not touch it. Blending
                // differently rotated normals shortens them, hence the Unitize after the loop.
                m_kDeformedNormals[weight.m_usVertex] +=
                    (skinning.m_Rotate * bindNormals[weight.m_usVertex]) * weight.m_fWeight;
            }
        }
    }
    for (NiPoint3& normal : m_kDeformedNormals)
        normal.Unitize();
    positions = m_kDeformedPositions.data();
    normals = bindNormals ? m_kDeformedNormals.data() : nullptr;
    return true;
}

bool NiSkinInstance::GetDeformedVertices(const NiGeometry& geometry, const NiPoint3*& positions,
                                         const NiPoint3*& normals) {
    const NiGeometryData* data = geometry.GetModelData();
    if (!data || !data->GetVertices())
        return false;
    if (NiSkinInstance* skin = GetSkinInstance(&geometry)) {
        // When the skin cannot deform, the geometry falls through to its undeformed arrays and the
        // result is still true.
        if (skin->Deform(geometry, positions, normals))
            return true;
    }
    positions = data->GetVertices();
    normals = data->GetNormals();
    return true;
}

void NiSkinInstance::UpdateSkinnedBound(NiGeometry& geometry) {
    NiGeometryData* data = geometry.GetModelData();
    const NiPoint3* positions = nullptr;
    const NiPoint3* normals = nullptr;
    if (data && GetDeformedVertices(geometry, positions, normals)) {
        NiBound bound;
        bound.ComputeFromData(data->GetActiveVertexCount(), positions);
        data->SetBound(bound);
    }
    // Runs without vertices as well; it comes last so that it sees the model bound just set.
    geometry.UpdateWorldBound();
}

void NiSkinInstance::CopyMembers(NiSkinInstance* dest, NiCloningProcess& cloning) {
    NiExtraData::CopyMembers(dest, cloning);
    // The bind pose is not changed once bound, so copies share it.
    dest->m_spSkinData = m_spSkinData;
    dest->m_pkRootParent = m_pkRootParent;
    // Still the original's nodes until ProcessClone runs. The deformed arrays are not copied, as
    // the copy fills its own at its next deformation.
    dest->m_kBones = m_kBones;
}

void NiSkinInstance::ProcessClone(NiCloningProcess& cloning) {
    NiExtraData::ProcessClone(cloning);
    // Relies on CopyMembers having given the copy as many bones as this skin, because the loop
    // below writes by index.
    auto* copy = static_cast<NiSkinInstance*>(cloning.FindClone(this));
    if (!copy)
        return;
    // Nodes copied in the same process are the copy's; others stay the original skeleton's.
    copy->m_pkRootParent = static_cast<NiAVObject*>(cloning.Remap(m_pkRootParent));
    for (size_t i = 0; i < m_kBones.size(); ++i)
        copy->m_kBones[i] = static_cast<NiAVObject*>(cloning.Remap(m_kBones[i]));
}
