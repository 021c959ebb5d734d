#pragma once
// A geometry's skin: its bind pose (NiSkinData), the root parent of its skeleton and one node per
// bone. The geometry is drawn deformed by the bones' current world transforms: each vertex moves
// with the bones that weigh on it, from its bind-pose place in the geometry's model space.
//
// A geometry carries its skin among its extra data (so that clones and streams take it along);
// GetSkinInstance and SetSkinInstance find and place it. Bones and the root parent are not held:
// they belong to the skeleton the geometry is drawn with, which its owner keeps alive. A clone made
// with its skeleton points at the copied nodes; re-pointing the root parent and the bones at another
// skeleton's nodes makes the geometry follow that skeleton.

#include "platform/engine/core/NiExtraData.h"
#include "platform/engine/skin/NiSkinData.h"

#include <vector>

class NiAVObject;
class NiGeometry;
class NiNode;

class NiSkinInstance : public NiExtraData {
    NiDeclareRTTI;
    NiDeclareClone(NiSkinInstance);

public:
    // The name a skin goes by among its geometry's extra data.
    static const char* const EXTRA_DATA_NAME;

    // As many bones as the data has, all null until set.
    explicit NiSkinInstance(NiSkinData* data = nullptr, NiAVObject* rootParent = nullptr);
    ~NiSkinInstance() override;

    // The geometry's skin, or null when it has none.
    static NiSkinInstance* GetSkinInstance(const NiGeometry* geometry);
    // Replaces the geometry's skin; null removes it.
    static void SetSkinInstance(NiGeometry* geometry, NiSkinInstance* skin);

    NiSkinData* GetSkinData() const { return m_spSkinData; }
    // Resizes the bone array to the data's bone count.
    void SetSkinData(NiSkinData* data);
    NiAVObject* GetRootParent() const { return m_pkRootParent; }
    void SetRootParent(NiAVObject* rootParent) { m_pkRootParent = rootParent; }
    unsigned int GetBoneCount() const { return static_cast<unsigned int>(m_kBones.size()); }
    NiAVObject* GetBone(unsigned int bone) const { return bone < m_kBones.size() ? m_kBones[bone] : nullptr; }
    // False past the last bone.
    bool SetBone(unsigned int bone, NiAVObject* node);
    // Resizes the bone array (new bones null). A skin whose bone count is not its data's does not
    // deform.
    void SetBoneCount(unsigned int count) { m_kBones.resize(count, nullptr); }
    // Points the root parent and every bone at the skeleton's nodes of their names; false (and
    // nothing changed) when the skeleton lacks one of them.
    bool Rebind(NiAVObject* skeleton);

    // The geometry's positions and normals as drawn now: deformed by its skin's bones in the
    // geometry's model space (arrays the skin keeps until its next deformation), or its data's own
    // arrays when it has no skin. False when the geometry has no vertices. The renderer calls this
    // for every geometry it draws.
    static bool GetDeformedVertices(const NiGeometry& geometry, const NiPoint3*& positions, const NiPoint3*& normals);
    // Deforms the geometry's data by this skin; false when a bone is missing or the data is not
    // the geometry's.
    bool Deform(const NiGeometry& geometry, const NiPoint3*& positions, const NiPoint3*& normals);

    // The geometry's model bound from its deformed vertices, then its world bound.
    static void UpdateSkinnedBound(NiGeometry& geometry);

    void ProcessClone(NiCloningProcess& cloning) override;

private:
    NiSkinDataPtr m_spSkinData;
    NiAVObject* m_pkRootParent;
    std::vector<NiAVObject*> m_kBones;
    std::vector<NiPoint3> m_kDeformedPositions;
    std::vector<NiPoint3> m_kDeformedNormals;
};

NiSmartPointer(NiSkinInstance);
