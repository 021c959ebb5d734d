#pragma once
// The bind pose of a skinned geometry: per bone, the transform from the geometry's model space to
// the bone's space at bind time and the weights of the vertices the bone moves. A vertex's weights
// over all bones should add up to 1.

#include "platform/engine/core/NiObject.h"
#include "platform/engine/math/NiTransform.h"

#include <vector>

class NiSkinData : public NiObject {
    NiDeclareRTTI;
    NiDeclareClone(NiSkinData);

public:
    struct VertexWeight {
        unsigned short m_usVertex;
        float m_fWeight;
    };
    struct BoneData {
        NiTransform m_kSkinToBone;
        std::vector<VertexWeight> m_kWeights;
    };

    NiSkinData() = default;
    explicit NiSkinData(std::vector<BoneData> bones) : m_kBones(std::move(bones)) {}
    ~NiSkinData() override;

    unsigned int GetBoneCount() const { return static_cast<unsigned int>(m_kBones.size()); }
    const std::vector<BoneData>& GetBoneData() const { return m_kBones; }
    void SetBoneData(std::vector<BoneData> bones) { m_kBones = std::move(bones); }

private:
    std::vector<BoneData> m_kBones;
};

NiSmartPointer(NiSkinData);
