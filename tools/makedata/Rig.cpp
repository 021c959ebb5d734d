/*
 * Describes a skeleton as a list of named bones and turns it into scene nodes, a skinned shape and
 * animation data. Bones refer to each other by name, while the skin refers to them by their place
 * in the rig's list, so the node list from Build must reach MakeSkinnedShape in the same order. A
 * skinned mesh is filled part by part, each part being weighed after its vertices are added.
 * Sequences are sampled from a pose function at even steps.
 */
#include "tools/makedata/Rig.h"

#include <stdexcept>

#include "platform/engine/skin/NiSkinData.h"
#include "platform/engine/skin/NiSkinInstance.h"

namespace sampledata {

// Parents must come first in the list, which Build relies on and which also rules out loops in the
// chain of parents. A bone naming itself fails the same test, and an unknown parent makes Index
// throw.
Rig::Rig(std::string rootName, std::vector<BoneSpec> bones) : rootName_(std::move(rootName)), bones_(std::move(bones)) {
    for (size_t i = 0; i < bones_.size(); ++i) {
        if (!bones_[i].parent.empty() && Index(bones_[i].parent) >= i)
            throw std::runtime_error("the bone " + bones_[i].name + " comes before its parent");
    }
}

// A linear search that returns the first match, so names should be unique.
size_t Rig::Index(const std::string& name) const {
    for (size_t i = 0; i < bones_.size(); ++i) {
        if (bones_[i].name == name)
            return i;
    }
    throw std::runtime_error("the rig has no bone " + name);
}

// Adding offsets up to a bone with no parent is enough because Build gives the nodes no rotation
// or scale: offsets of (0, 0, 10) and (0, 0, 5) put the child at (0, 0, 15).
NiPoint3 Rig::BindPosition(const std::string& name) const {
    NiPoint3 position = NiPoint3::ZERO;
    for (const BoneSpec* bone = &bones_[Index(name)];; bone = &bones_[Index(bone->parent)]) {
        position += bone->offset;
        if (bone->parent.empty())
            return position;
    }
}

NiNode* Rig::Build(std::vector<NiNode*>& nodes) const {
    NiNode* root = new NiNode;
    root->SetName(rootName_.c_str());
    nodes.clear();
    // nodes grows in step with bones_, so a bone's index is also its node's, and the parent's node
    // already exists when it is looked up.
    for (const BoneSpec& bone : bones_) {
        NiNode* node = new NiNode;
        node->SetName(bone.name.c_str());
        node->SetTranslate(bone.offset);
        (bone.parent.empty() ? root : nodes[Index(bone.parent)])->AttachChild(node);
        nodes.push_back(node);
    }
    return root;
}

void SkinnedMesh::Weigh(uint32_t from,
                        const std::function<std::vector<std::pair<std::string, float>>(const NiPoint3&)>& weigh) {
    // Entries before from keep their weights, so each part can be weighed by its own rule right
    // after it is added.
    weights.resize(mesh.VertexCount());
    for (uint32_t i = from; i < mesh.VertexCount(); ++i)
        weights[i] = weigh(mesh.positions[i]);
}

void SkinnedMesh::Bind(uint32_t from, const std::string& bone) {
    Weigh(from, [&](const NiPoint3&) { return std::vector<std::pair<std::string, float>>{{bone, 1.0f}}; });
}

void SkinnedMesh::RemapV(uint32_t from, float v0, float v1) {
    // Works on the current v, so a second call compounds: 0.5 mapped to the range 0.5 to 1 becomes
    // 0.75.
    for (uint32_t i = from; i < mesh.VertexCount(); ++i)
        mesh.uvs[i].y = v0 + mesh.uvs[i].y * (v1 - v0);
}

NiTriShape* MakeSkinnedShape(const SkinnedMesh& skinned, const char* name, const Rig& rig, NiNode* root,
                             const std::vector<NiNode*>& nodes) {
    if (skinned.weights.size() != skinned.mesh.VertexCount())
        throw std::runtime_error(std::string("the skinned mesh ") + name + " has unweighed vertices");
    std::vector<NiSkinData::BoneData> bones(rig.Bones().size());
    for (size_t b = 0; b < bones.size(); ++b) {
        // From the mesh's space (the root's, unmoved) into the bone's at bind time.
        bones[b].m_kSkinToBone.MakeIdentity();
        // Subtracting the bind position is the whole change of space, as no bone is turned at bind
        // time. For a bone at (0, 0, 15), a vertex at (0, 0, 17) lands at (0, 0, 2).
        bones[b].m_kSkinToBone.m_Translate = -rig.BindPosition(rig.Bones()[b].name);
    }
    // Turns the weights per vertex into lists per bone. The index is narrowed here before any size
    // check, but MakeShape below throws for a mesh too large for it.
    for (uint32_t v = 0; v < skinned.mesh.VertexCount(); ++v) {
        for (const auto& [bone, weight] : skinned.weights[v])
            bones[rig.Index(bone)].m_kWeights.push_back({static_cast<unsigned short>(v), weight});
    }
    NiTriShape* shape = MakeShape(skinned.mesh, name);
    NiSkinInstance* skin = new NiSkinInstance(new NiSkinData(std::move(bones)), root);
    for (size_t b = 0; b < nodes.size(); ++b)
        skin->SetBone(static_cast<unsigned int>(b), nodes[b]);
    NiSkinInstance::SetSkinInstance(shape, skin);
    return shape;
}

void Pose::Rotate(const std::string& bone, const NiPoint3& axis, float angle) {
    NiQuaternion turn;
    turn.FromAngleAxis(angle, axis);
    auto it = rotations_.find(bone);
    // The new turn multiplies from the left, so it acts after the turns already stored for the
    // bone.
    rotations_[bone] = it == rotations_.end() ? turn : turn * it->second;
}

KfFormat::Sequence SampleSequence(const std::string& name, float length, int keys, KfFormat::CycleType cycle,
                                  const std::function<void(float time, Pose& pose)>& pose) {
    KfFormat::Sequence sequence;
    sequence.m_kName = name;
    sequence.m_eCycleType = cycle;
    sequence.m_fBeginTime = 0.0f;
    sequence.m_fEndTime = length;
    std::map<std::string, KfFormat::TransformTrack> tracks;
    // Both ends are sampled, giving keys + 1 samples: length 2 with 4 keys gives 0, 0.5, 1, 1.5
    // and 2. keys must be at least 1, since it is the divisor.
    for (int k = 0; k <= keys; ++k) {
        const float time = length * static_cast<float>(k) / static_cast<float>(keys);
        // A fresh pose for each key keeps Rotate from piling up turns from one key to the next. A
        // bone the function leaves untouched gets no key at that time.
        Pose at;
        pose(time, at);
        for (const auto& [bone, rotation] : at.Rotations()) {
            tracks[bone].m_kTargetName = bone;
            tracks[bone].m_kRotations.push_back({time, rotation});
        }
        for (const auto& [bone, translation] : at.Translations()) {
            tracks[bone].m_kTargetName = bone;
            tracks[bone].m_kTranslations.push_back({time, translation});
        }
    }
    // The map yields one track per bone, ordered by bone name.
    for (auto& [bone, track] : tracks)
        sequence.m_kTracks.push_back(std::move(track));
    return sequence;
}

KfmFormat::File MakeKfm(const std::string& modelFile, const std::string& rootName,
                        const std::vector<SequenceEntry>& sequences) {
    KfmFormat::File file;
    file.m_kModelPath = modelFile;
    file.m_kModelRoot = rootName;
    for (const SequenceEntry& entry : sequences) {
        KfmFormat::SequenceRecord record;
        record.m_uiId = entry.id;
        record.m_kKfFile = entry.kfFile;
        record.m_iAnimIndex = entry.index;
        // Every sequence gets a transition to each one with a different id: ids 1, 2 and 3 give
        // the first record transitions to 2 and 3.
        for (const SequenceEntry& other : sequences) {
            if (other.id != entry.id)
                record.m_kTransitions.push_back({other.id, KfmFormat::TRANSITION_BLEND, 0.2f});
        }
        file.m_kSequences.push_back(record);
    }
    return file;
}

}  // namespace sampledata
