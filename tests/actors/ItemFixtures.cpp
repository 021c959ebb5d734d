/*
 * Builds a small skinned scene and writes scenes out as text. MakeSkinItem hangs a skeleton and
 * one or two quads under one root, giving each quad bone data that cancels the bone's bind place.
 * Outline walks a subtree recursively, so two scenes can be compared as strings.
 */
#include "tests/actors/ItemFixtures.h"

#include "platform/engine/skin/NiSkinInstance.h"
#include "tests/actors/ActorFixtures.h"

namespace itemtest {

namespace {

// Returns a raw pointer with no owner yet; the caller must attach it to a parent or hold it in a
// smart pointer.
NiNode* Node(const char* name, const NiPoint3& at = NiPoint3::ZERO) {
    NiNode* node = new NiNode;
    node->SetName(name);
    node->SetTranslate(at);
    return node;
}

// Every vertex of the quad on the bone, from the bone's bind place.
NiSkinData::BoneData WholeQuadOn(const NiPoint3& bind) {
    NiSkinData::BoneData bone;
    // The bones carry no rotation or scale, so negating the bind place inverts it: (100, 0, 0)
    // becomes (100, 0, -40) on the spine, and the spine at z = 40 brings it back.
    bone.m_kSkinToBone.m_Translate = -bind;
    bone.m_kWeights = {{0, 1.0f}, {1, 1.0f}, {2, 1.0f}, {3, 1.0f}};
    return bone;
}

}  // namespace

NiNodePtr MakeSkinItem(bool withTail, uint32_t vestColour, uint32_t tailColour) {
    NiNodePtr root = Node("root");
    NiNode* hips = Node("Bip01");
    root->AttachChild(hips);
    NiNode* spine = Node("Bip01 Spine", actortest::kSpineBind);
    hips->AttachChild(spine);

    NiTriShapePtr vest = actortest::MakeQuad(kVestX, 0.0f, 0.0f, kItemHalf, vestColour);
    vest->SetName("vest");
    NiSkinInstance* vestSkin = new NiSkinInstance(new NiSkinData({WholeQuadOn(actortest::kSpineBind)}), root);
    vestSkin->SetBone(0, spine);
    NiSkinInstance::SetSkinInstance(vest, vestSkin);
    root->AttachChild(vest);

    if (withTail) {
        const NiPoint3 tailBind = actortest::kSpineBind + NiPoint3(0.0f, -10.0f, 0.0f);
        // The node's place is relative to the spine, so (0, -10, 40) less (0, 0, 40) leaves (0,
        // -10, 0).
        NiNode* tailBone = Node("Bip01 Tail", tailBind - actortest::kSpineBind);
        spine->AttachChild(tailBone);
        NiTriShapePtr tail = actortest::MakeQuad(kTailX, 0.0f, 0.0f, kItemHalf, tailColour);
        tail->SetName("tail");
        NiSkinData::BoneData onTail = WholeQuadOn(tailBind);
        // Both bones hold each vertex at 0.5, so the weights still sum to 1.
        for (NiSkinData::VertexWeight& weight : onTail.m_kWeights)
            weight.m_fWeight = 0.5f;
        NiSkinData::BoneData onSpine = WholeQuadOn(actortest::kSpineBind);
        for (NiSkinData::VertexWeight& weight : onSpine.m_kWeights)
            weight.m_fWeight = 0.5f;
        // The order of the bone data must match the SetBone indices: 0 is the spine, 1 the tail.
        NiSkinInstance* tailSkin = new NiSkinInstance(new NiSkinData({onSpine, onTail}), root);
        tailSkin->SetBone(0, spine);
        tailSkin->SetBone(1, tailBone);
        NiSkinInstance::SetSkinInstance(tail, tailSkin);
        root->AttachChild(tail);
    }
    root->UpdateProperties();
    root->Update(0.0f);
    return root;
}

// An item without a tail gives "root(Bip01(Bip01 Spine),vest)"; an unnamed object shows as "?".
std::string Outline(const NiAVObject* object) {
    if (!object)
        return "-";
    std::string text = object->GetName().Exists() ? object->GetName().c_str() : "?";
    if (object->GetAppCulled())
        text += "!";
    const NiNode* node = NiDynamicCast(NiNode, object);
    if (!node || node->GetArrayCount() == 0)
        return text;
    text += "(";
    for (unsigned int slot = 0; slot < node->GetArrayCount(); ++slot) {
        if (slot)
            text += ",";
        text += Outline(node->GetAt(slot));
    }
    return text + ")";
}

}  // namespace itemtest
