#pragma once
// Skeletons, skinned meshes and keyed sequences for the animated models. A rig is a tree of named
// nodes placed by their offsets from their parents, unrotated in the bind pose; a skinned mesh
// weighs every vertex on the rig's bones; a sequence samples a pose function at evenly spaced keys.

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/math/NiQuaternion.h"
#include "platform/engine/scene/NiNode.h"
#include "platform/engine/scene/NiTriShape.h"
#include "platform/engine/stream/KfFormat.h"
#include "platform/engine/stream/KfmFormat.h"
#include "tools/makedata/MeshBuilder.h"

namespace sampledata {

struct BoneSpec {
    std::string name;
    std::string parent;  // empty: the rig's root
    NiPoint3 offset;
};

class Rig {
public:
    Rig(std::string rootName, std::vector<BoneSpec> bones);

    const std::string& RootName() const { return rootName_; }
    const std::vector<BoneSpec>& Bones() const { return bones_; }
    // The bone's index; throws for a name the rig lacks.
    size_t Index(const std::string& name) const;
    const NiPoint3& Offset(const std::string& name) const { return bones_[Index(name)].offset; }
    // Where the bone stands in the bind pose, in the root's space.
    NiPoint3 BindPosition(const std::string& name) const;

    // The node tree: the root, then every bone under its parent in rig order. nodes receives the
    // bones' nodes in rig order.
    NiNode* Build(std::vector<NiNode*>& nodes) const;

private:
    std::string rootName_;
    std::vector<BoneSpec> bones_;
};

// A mesh whose every vertex carries its bone weights (bone name, weight), adding up to 1.
struct SkinnedMesh {
    Mesh mesh;
    std::vector<std::vector<std::pair<std::string, float>>> weights;

    // Weighs the vertices added since `from` with the function of their position.
    void Weigh(uint32_t from, const std::function<std::vector<std::pair<std::string, float>>(const NiPoint3&)>& weigh);
    // Every vertex added since `from` on one bone.
    void Bind(uint32_t from, const std::string& bone);
    // The texture rows [v0, v1] for the vertices added since `from`.
    void RemapV(uint32_t from, float v0, float v1);
};

// The shape of the mesh with its skin: root parent `root` and the rig's nodes as bones, each bone's
// bind transform taken from the rig.
NiTriShape* MakeSkinnedShape(const SkinnedMesh& skinned, const char* name, const Rig& rig, NiNode* root,
                             const std::vector<NiNode*>& nodes);

// The pose of some bones at one moment: rotations from the bind pose, translations in the parent.
class Pose {
public:
    void Rotate(const std::string& bone, const NiPoint3& axis, float angle);
    void Translate(const std::string& bone, const NiPoint3& translation) { translations_[bone] = translation; }
    const std::map<std::string, NiQuaternion>& Rotations() const { return rotations_; }
    const std::map<std::string, NiPoint3>& Translations() const { return translations_; }

private:
    std::map<std::string, NiQuaternion> rotations_;
    std::map<std::string, NiPoint3> translations_;
};

// A sequence of `length` seconds keyed at keys + 1 evenly spaced times (the last equal to the
// first for a loop).
KfFormat::Sequence SampleSequence(const std::string& name, float length, int keys, KfFormat::CycleType cycle,
                                  const std::function<void(float time, Pose& pose)>& pose);

// A KFM naming the model and its sequences {id, KF file, index in it}; every sequence blends into
// every other in 0.2 seconds.
struct SequenceEntry {
    uint32_t id;
    std::string kfFile;
    int32_t index;
};
KfmFormat::File MakeKfm(const std::string& modelFile, const std::string& rootName,
                        const std::vector<SequenceEntry>& sequences);

}  // namespace sampledata
