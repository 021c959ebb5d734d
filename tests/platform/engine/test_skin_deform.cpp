// Skinned geometry: deformation by the bones, re-pointing at another skeleton, clones, bounds, and
// the picks and bounds of the update seeing the posed shape.

#include "platform/engine/core/NiCloningProcess.h"
#include "platform/engine/pick/NiPick.h"
#include "platform/engine/scene/NiNode.h"
#include "platform/engine/scene/NiTriShape.h"
#include "platform/engine/skin/NiSkinInstance.h"
#include "tests/support/PointNear.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using pettest::PointNear;

namespace {

constexpr float kHalfPi = 1.57079633f;

// "root" → "hip" at the origin → "knee" one unit along x.
NiNode* MakeLeg() {
    NiNode* root = new NiNode;
    root->SetName("root");
    NiNode* hip = new NiNode;
    hip->SetName("hip");
    NiNode* knee = new NiNode;
    knee->SetName("knee");
    knee->SetTranslate(1.0f, 0.0f, 0.0f);
    root->AttachChild(hip);
    hip->AttachChild(knee);
    return root;
}

// A strip from x = 0 to 2 at y = ±0.5 (vertices 2i at y = -0.5, 2i + 1 at y = +0.5, x = i), facing +z.
// The hip moves x = 0, the knee x = 2, and the middle pair half and half.
NiTriShape* MakeStrip(NiNode* skeleton) {
    NiPoint3* vertex = NiAlloc<NiPoint3>(6);
    NiPoint3* normal = NiAlloc<NiPoint3>(6);
    for (unsigned short i = 0; i < 3; ++i) {
        vertex[2 * i] = NiPoint3(i, -0.5f, 0.0f);
        vertex[2 * i + 1] = NiPoint3(i, 0.5f, 0.0f);
        normal[2 * i] = normal[2 * i + 1] = NiPoint3::UNIT_Z;
    }
    const unsigned short corners[12] = {0, 2, 1, 1, 2, 3, 2, 4, 3, 3, 4, 5};
    unsigned short* list = NiAlloc<unsigned short>(12);
    std::memcpy(list, corners, sizeof(corners));
    NiTriShape* strip = new NiTriShape(6, vertex, normal, nullptr, nullptr, 0, 4, list);
    strip->SetName("strip");

    NiSkinData::BoneData hip;
    hip.m_kWeights = {{0, 1.0f}, {1, 1.0f}, {2, 0.5f}, {3, 0.5f}};
    NiSkinData::BoneData knee;
    knee.m_kSkinToBone.m_Translate = NiPoint3(-1.0f, 0.0f, 0.0f);
    knee.m_kWeights = {{2, 0.5f}, {3, 0.5f}, {4, 1.0f}, {5, 1.0f}};
    NiSkinInstance* skin = new NiSkinInstance(new NiSkinData({hip, knee}), skeleton);
    skin->SetBone(0, skeleton->GetObjectByName("hip"));
    skin->SetBone(1, skeleton->GetObjectByName("knee"));
    NiSkinInstance::SetSkinInstance(strip, skin);
    skeleton->AttachChild(strip);
    return strip;
}

std::vector<NiPoint3> Drawn(const NiGeometry& geometry, std::vector<NiPoint3>* normals = nullptr) {
    const NiPoint3* positions = nullptr;
    const NiPoint3* drawnNormals = nullptr;
    EXPECT_TRUE(NiSkinInstance::GetDeformedVertices(geometry, positions, drawnNormals));
    if (normals && drawnNormals)
        normals->assign(drawnNormals, drawnNormals + geometry.GetVertexCount());
    return std::vector<NiPoint3>(positions, positions + geometry.GetVertexCount());
}

}  // namespace

TEST(SkinDeform, StripBendsWithItsBones) {
    NiNodePtr leg = MakeLeg();
    NiTriShape* strip = MakeStrip(leg);
    leg->Update(0.0f);
    // At rest the strip is drawn as bound.
    std::vector<NiPoint3> rest = Drawn(*strip);
    for (unsigned short i = 0; i < 6; ++i)
        EXPECT_TRUE(PointNear(rest[i], strip->GetModelData()->GetVertices()[i], 1e-4f));

    // The knee turns 90° about z: its end swings up, the middle goes half way.
    leg->GetObjectByName("knee")->SetRotate(NiQuaternion(kHalfPi, NiPoint3::UNIT_Z));
    leg->Update(0.0f);
    std::vector<NiPoint3> normals;
    std::vector<NiPoint3> bent = Drawn(*strip, &normals);
    EXPECT_TRUE(PointNear(bent[0], {0, -0.5f, 0}, 1e-4f));
    EXPECT_TRUE(PointNear(bent[4], {1.5f, 1, 0}, 1e-4f));        // (2, -0.5) about the knee at (1, 0)
    EXPECT_TRUE(PointNear(bent[5], {0.5f, 1, 0}, 1e-4f));        // (2, 0.5)
    EXPECT_TRUE(PointNear(bent[2], {1.25f, -0.25f, 0}, 1e-4f));  // half of (1, -0.5) and (1.5, 0)
    for (const NiPoint3& normal : normals)
        EXPECT_TRUE(PointNear(normal, {0, 0, 1}, 1e-4f));

    // The whole model moved: the strip's drawn model-space positions do not change, since the
    // geometry moves with it.
    leg->SetTranslate(0.0f, 0.0f, 5.0f);
    leg->Update(0.0f);
    EXPECT_TRUE(PointNear(Drawn(*strip)[4], {1.5f, 1, 0}, 1e-4f));

    // A bone turned about x tilts the normals it carries.
    leg->GetObjectByName("knee")->SetRotate(NiQuaternion(kHalfPi, NiPoint3::UNIT_X));
    leg->Update(0.0f);
    Drawn(*strip, &normals);
    EXPECT_TRUE(PointNear(normals[4], {0, -1, 0}, 1e-4f));
    EXPECT_TRUE(PointNear(normals[0], {0, 0, 1}, 1e-4f));
}

TEST(SkinDeform, RepointedSkinFollowsAnotherSkeleton) {
    NiNodePtr own = MakeLeg();
    NiTriShapePtr strip = MakeStrip(own);
    NiNodePtr wearer = MakeLeg();
    wearer->SetTranslate(10.0f, 0.0f, 0.0f);
    wearer->GetObjectByName("knee")->SetRotate(NiQuaternion(kHalfPi, NiPoint3::UNIT_Z));
    NiNodePtr holder = new NiNode;
    wearer->AttachChild(holder);
    holder->AttachChild(strip);  // the item hangs somewhere in the wearer

    NiSkinInstance* skin = NiSkinInstance::GetSkinInstance(strip);
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->GetBoneCount(), skin->GetSkinData()->GetBoneCount());
    ASSERT_TRUE(skin->Rebind(wearer));
    EXPECT_EQ(skin->GetRootParent(), wearer);
    EXPECT_EQ(skin->GetBone(1), wearer->GetObjectByName("knee"));
    wearer->Update(0.0f);
    // Drawn positions carried to the world land on the wearer's bent knee.
    const NiPoint3 world = strip->GetWorldTransform() * Drawn(*strip)[4];
    EXPECT_TRUE(PointNear(world, {11.5f, 1, 0}, 1e-4f));

    // The bound follows the deformed vertices.
    NiSkinInstance::UpdateSkinnedBound(*strip);
    const NiBound& bound = strip->GetWorldBound();
    EXPECT_LE((world - bound.GetCenter()).Length(), bound.GetRadius() + 1e-4f);

    // A skeleton missing a bone leaves the skin as it was.
    NiNodePtr partial = new NiNode;
    partial->SetName("root");
    EXPECT_FALSE(skin->Rebind(partial));
    EXPECT_EQ(skin->GetBone(1), wearer->GetObjectByName("knee"));
}

TEST(SkinDeform, CloneWithItsSkeletonDeformsWithTheCopiedBones) {
    NiNodePtr leg = MakeLeg();
    MakeStrip(leg);
    NiCloningProcess cloning(NiCloningProcess::COPY_EXACT, 37);
    NiNodePtr copy = static_cast<NiNode*>(leg->Clone(cloning));
    auto* stripCopy = NiDynamicCast(NiGeometry, copy->GetObjectByName("strip"));
    ASSERT_NE(stripCopy, nullptr);
    NiSkinInstance* skinCopy = NiSkinInstance::GetSkinInstance(stripCopy);
    ASSERT_NE(skinCopy, nullptr);
    EXPECT_NE(skinCopy, NiSkinInstance::GetSkinInstance(NiDynamicCast(NiGeometry, leg->GetObjectByName("strip"))));
    EXPECT_EQ(skinCopy->GetRootParent(), copy);
    EXPECT_EQ(skinCopy->GetBone(1), copy->GetObjectByName("knee"));

    copy->GetObjectByName("knee")->SetRotate(NiQuaternion(kHalfPi, NiPoint3::UNIT_Z));
    copy->Update(0.0f);
    leg->Update(0.0f);
    EXPECT_TRUE(PointNear(Drawn(*stripCopy)[5], {0.5f, 1, 0}, 1e-4f));
    EXPECT_TRUE(PointNear(Drawn(*NiDynamicCast(NiGeometry, leg->GetObjectByName("strip")))[5], {2, 0.5f, 0}, 1e-4f));
}

TEST(SkinDeform, UnskinnedOrUnboundGeometryDrawsItsOwnData) {
    NiNodePtr leg = MakeLeg();
    NiTriShape* strip = MakeStrip(leg);
    NiSkinInstance::GetSkinInstance(strip)->SetBone(1, nullptr);
    leg->Update(0.0f);
    const NiPoint3* positions = nullptr;
    const NiPoint3* normals = nullptr;
    ASSERT_TRUE(NiSkinInstance::GetDeformedVertices(*strip, positions, normals));
    EXPECT_EQ(positions, strip->GetModelData()->GetVertices());

    NiSkinInstance::SetSkinInstance(strip, nullptr);
    EXPECT_EQ(NiSkinInstance::GetSkinInstance(strip), nullptr);
    ASSERT_TRUE(NiSkinInstance::GetDeformedVertices(*strip, positions, normals));
    EXPECT_EQ(normals, strip->GetModelData()->GetNormals());
}

// The knee moved five units along y: the strip's far end is drawn around (2, 5), away from where the
// bind pose has it. The skeleton comes after the strip in the root's slots, so the strip is updated
// before its bones.
TEST(SkinDeform, UpdateAndPicksSeeThePoseTheStripIsDrawnIn) {
    NiNodePtr leg = MakeLeg();
    NiTriShape* strip = MakeStrip(leg);
    NiAVObjectPtr hip = leg->DetachChild(leg->GetObjectByName("hip"));
    leg->AttachChild(hip);
    ASSERT_EQ(leg->GetAt(1), strip);
    ASSERT_EQ(leg->GetAt(2), hip);
    leg->GetObjectByName("knee")->SetTranslate(1.0f, 5.0f, 0.0f);
    leg->Update(0.0f);

    const NiPoint3 farEnd(2.0f, 5.5f, 0.0f);  // vertex 5, drawn
    ASSERT_TRUE(PointNear(Drawn(*strip)[5], farEnd, 1e-4f));
    for (const NiBound* bound : {&strip->GetWorldBound(), &leg->GetWorldBound()})
        EXPECT_LE((farEnd - bound->GetCenter()).Length(), bound->GetRadius() + 1e-4f);

    NiPick pick;
    pick.SetTarget(leg);
    ASSERT_TRUE(pick.PickObjects(NiPoint3(2.0f, 5.0f, 10.0f), NiPoint3(0.0f, 0.0f, -1.0f)));
    EXPECT_EQ(pick.GetResults().GetAt(0)->GetAVObject(), strip);
    EXPECT_TRUE(PointNear(pick.GetResults().GetAt(0)->GetIntersection(), {2, 5, 0}, 1e-4f));
    // Where the bind pose has the far end, nothing is drawn any more.
    EXPECT_FALSE(pick.PickObjects(NiPoint3(1.9f, 0.0f, 10.0f), NiPoint3(0.0f, 0.0f, -1.0f)));
}
