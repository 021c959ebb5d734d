// The animated pet and the two NPCs: skinned models on their skeletons, their idle, walk, turn and
// action sequences in KF files, and the KFM files that tie them together.

#include "tools/makedata/Creatures.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/scene/NiMaterialProperty.h"
#include "tools/makedata/DataFolder.h"
#include "tools/makedata/EngineFiles.h"
#include "tools/makedata/SampleDataNames.h"
#include "tools/makedata/SampleDataParts.h"
#include "tools/makedata/Textures.h"

namespace sampledata {

namespace {

// Computes the sample pet and the two NPCs from numbers alone: a Rig gives the joints, simple
// solids laid out in model space give the skin, and sine curves give the motion. WriteCreatures
// runs it all and packs the resulting models, sequences, KFM files and pictures into
// kActorArchive. Bones are tied together by name, so the strings in a Rig, in the bindings of its
// mesh and in its poses must agree. The file names and the order of the sequences in moves.kf must
// likewise agree with FourSequences.
constexpr float kPi = 3.14159265358979f;
const NiPoint3 kX(1, 0, 0), kY(0, 1, 0), kZ(0, 0, 1);

using Weights = std::vector<std::pair<std::string, float>>;

// The turn is about the shape's own origin and comes before the move to the given point.
// MakeIdentity also sets the scale to 1, which the two assignments after it leave alone.
NiTransform Placed(const NiPoint3& at, const NiPoint3& axis, float angle) {
    NiTransform t;
    t.MakeIdentity();
    t.m_Rotate.MakeRotation(angle, axis);
    t.m_Translate = at;
    return t;
}

// The part of one colour: a skinned shape under a node of its own name.
NiNode* Part(const char* partName, NiTriShape* shape, const std::string& texture) {
    // Handed back as a raw pointer, so the caller must attach it; each caller here passes it
    // straight to the root's AttachChild.
    NiNode* part = new NiNode;
    part->SetName(partName);
    shape->AttachProperty(TextureProperty(texture));
    shape->AttachProperty(MaterialProperty({0.65f, 0.65f, 0.65f}, {0.9f, 0.9f, 0.9f}, {0.05f, 0.05f, 0.05f}, 1.0f));
    part->AttachChild(shape);
    return part;
}

// The last number is the sequence's place within its KF file. PetMoves and NpcMoves must therefore
// push walk, turn and action in this order: 0, 1, 2. The action is "jump" for the pet and "wave"
// for the NPCs, under the same kActSequence.
std::vector<SequenceEntry> FourSequences() {
    return {{kIdleSequence, "idle.kf", 0},
            {kWalkSequence, "moves.kf", 0},
            {kTurnSequence, "moves.kf", 1},
            {kActSequence, "moves.kf", 2}};
}

// ---- The pet ----------------------------------------------------------------------------------

SkinnedMesh PetBody() {
    // The pet faces -y and its legs start at z = 0. Each part notes the vertex count in at, adds
    // its shapes and then binds from at onwards. Bind is given just that start, so it has to run
    // before the next part's shapes are added, or they would fall into the same range.
    SkinnedMesh body;
    uint32_t at = 0;
    AddEllipsoid(body.mesh, {0, -15, 80}, {34, 78, 30}, 8, 14);
    body.Weigh(at, PetTorsoWeights);
    at = body.mesh.VertexCount();
    AddEllipsoid(body.mesh, {0, -84, 101}, {20, 22, 26}, 6, 10);
    body.Bind(at, "Neck");
    at = body.mesh.VertexCount();
    // Two ellipsoids, one bind: the skull and the muzzle share a range and move as one with
    // "Head".
    AddEllipsoid(body.mesh, {0, -108, 130}, {30, 30, 28}, 8, 12);
    AddEllipsoid(body.mesh, {0, -138, 118}, {16, 18, 12}, 5, 8);
    body.Bind(at, "Head");
    for (const float side : {1.0f, -1.0f}) {
        at = body.mesh.VertexCount();
        AddCone(body.mesh, {16 * side, -100, 150}, 9, 26, 6);
        body.Bind(at, side > 0 ? "EarL" : "EarR");
    }
    // The feet stand straight below the leg joints of PetRig. LegFL's joint is at (20, -55, 60),
    // so a height of 64 from the ground reaches 4 units past the joint; the back joints are at 58
    // and those legs end at 60.
    const struct {
        const char* bone;
        NiPoint3 foot;
        float height;
    } legs[] = {{"LegFL", {20, -55, 0}, 64},
                {"LegFR", {-20, -55, 0}, 64},
                {"LegBL", {20, 40, 0}, 60},
                {"LegBR", {-20, 40, 0}, 60}};
    for (const auto& leg : legs) {
        at = body.mesh.VertexCount();
        AddCylinder(body.mesh, leg.foot, 9, leg.height, 8);
        AddEllipsoid(body.mesh, leg.foot + NiPoint3(0, -5, 4), {11, 14, 6}, 4, 8);
        body.Bind(at, leg.bone);
        body.RemapV(at, 0.7f, 1.0f);
    }
    at = body.mesh.VertexCount();
    // Built apart at the origin so that the tilt of -1.05 radians (about 60 degrees) turns the
    // tail about its own origin. The move then takes it to (0, 62, 86), which is where PetRig puts
    // the "Tail" joint: Bip01's 72 plus 14 in height.
    Mesh tail;
    AddCone(tail, {0, 0, 0}, 8, 70, 6);
    body.mesh.Append(tail, Placed({0, 62, 86}, kX, -1.05f));
    body.Bind(at, "Tail");
    return body;
}

SkinnedMesh PetCollar() {
    // Wider and taller than the neck ellipsoid of PetBody (24 and 29 against 20 and 26), so the
    // ring shows outside the fur. It is bound to the same bone as the neck, so the two cannot
    // drift apart.
    SkinnedMesh collar;
    AddEllipsoid(collar.mesh, {0, -76, 98}, {24, 10, 29}, 4, 12);
    collar.Bind(0, "Neck");
    return collar;
}

// A walk cycle's leg swing: diagonal pairs move together.
void SwingLegs(Pose& pose, float phase, float amplitude) {
    // With an amplitude of 0.45 and a phase of pi/2, LegFL and LegBR are at 0.45 radians and the
    // other two at -0.45. At 0 and at 2 pi all four are at rest, so the cycle closes.
    const float swing = amplitude * std::sin(phase);
    pose.Rotate("LegFL", kX, swing);
    pose.Rotate("LegBR", kX, swing);
    pose.Rotate("LegFR", kX, -swing);
    pose.Rotate("LegBL", kX, -swing);
}

KfFormat::File PetIdle(const Rig& rig) {
    KfFormat::File file;
    file.m_kSequences.push_back(SampleSequence("idle", 2.0f, 16, KfFormat::CYCLE_LOOP, [&](float t, Pose& pose) {
        // One full turn of phase over the sequence's length. The curves use whole multiples of it,
        // so the last pose equals the first and the loop has no jump; a new length must be changed
        // in both places.
        const float phase = 2 * kPi * t / 2.0f;
        // The rig's own offset is added because the translation stands for the bone's whole
        // offset, not a change to it: Bip01 breathes between 70 and 74, around its 72.
        pose.Translate("Bip01", rig.Offset("Bip01") + NiPoint3(0, 0, 2.0f * std::sin(phase)));
        pose.Rotate("Tail", kZ, 0.35f * std::sin(2 * phase));
        pose.Rotate("Head", kZ, 0.18f * std::sin(phase));
        pose.Rotate("EarL", kY, 0.1f * std::sin(2 * phase));
        pose.Rotate("EarR", kY, -0.1f * std::sin(2 * phase));
    }));
    return file;
}

KfFormat::File PetMoves(const Rig& rig) {
    KfFormat::File file;
    file.m_kSequences.push_back(SampleSequence("walk", 0.8f, 16, KfFormat::CYCLE_LOOP, [&](float t, Pose& pose) {
        const float phase = 2 * kPi * t / 0.8f;
        SwingLegs(pose, phase, 0.45f);
        // The body bobs twice per cycle, once for each diagonal pair. At t = 0 the legs are
        // upright and Bip01 is at 75; at t = 0.2 they are spread widest and it is down at 69.
        pose.Translate("Bip01", rig.Offset("Bip01") + NiPoint3(0, 0, 3.0f * std::cos(2 * phase)));
        pose.Rotate("Tail", kZ, 0.25f * std::sin(2 * phase));
        pose.Rotate("Head", kX, 0.05f * std::sin(2 * phase));
    }));
    file.m_kSequences.push_back(SampleSequence("turn", 0.6f, 12, KfFormat::CYCLE_LOOP, [&](float t, Pose& pose) {
        const float phase = 2 * kPi * t / 0.6f;
        SwingLegs(pose, phase, 0.2f);
        pose.Rotate("Spine", kZ, 0.1f * std::sin(phase));
        pose.Rotate("Tail", kZ, -0.3f * std::sin(phase));
    }));
    file.m_kSequences.push_back(SampleSequence("jump", 1.0f, 16, KfFormat::CYCLE_LOOP, [&](float t, Pose& pose) {
        // Half a sine wave over the one second: 0 at the start, 1 at t = 0.5, 0 at the end. Bip01
        // so rises from 72 to 132 and lands again, and the loop still closes. A length other than
        // 1 would need t scaled here.
        const float hop = std::sin(kPi * t);
        pose.Translate("Bip01", rig.Offset("Bip01") + NiPoint3(0, 0, 60.0f * hop));
        pose.Rotate("LegFL", kX, -0.6f * hop);
        pose.Rotate("LegFR", kX, -0.6f * hop);
        pose.Rotate("LegBL", kX, 0.6f * hop);
        pose.Rotate("LegBR", kX, 0.6f * hop);
        pose.Rotate("Tail", kX, -0.5f * hop);
    }));
    return file;
}

void WritePet(DataFolder& folder) {
    const Rig rig = PetRig();
    std::vector<NiNode*> nodes;
    // Build comes first, as the skinned shapes need both the root and the nodes it fills in.
    NiNodePtr root = rig.Build(nodes);
    root->AttachChild(
        Part("pet_body", MakeSkinnedShape(PetBody(), "pet_skin", rig, root, nodes), kPetFolder + "pet.tga"));
    root->AttachChild(
        Part(kVestPart, MakeSkinnedShape(PetCollar(), "collar", rig, root, nodes), kPetFolder + "collar.bmp"));
    // The model is turned into bytes after both parts are attached; a part attached later would be
    // absent from the file. The two pictures packed below carry the same paths that were given to
    // Part.
    folder.Pack(kActorArchive, kPetFolder + "pet.nif", NifBytes({root}));
    folder.Pack(kActorArchive, kPetFolder + "idle.kf", KfBytes(PetIdle(rig)));
    folder.Pack(kActorArchive, kPetFolder + "moves.kf", KfBytes(PetMoves(rig)));
    folder.Pack(kActorArchive, kPetFolder + "pet.kfm", KfmBytes(MakeKfm("pet.nif", rig.RootName(), FourSequences())));
    folder.Pack(kActorArchive, kPetFolder + "pet.tga", Tga32(FurPicture()));
    folder.Pack(kActorArchive, kPetFolder + "collar.bmp", Bmp24(ClothPicture(0.8f, 0.1f, 0.1f)));
}

// ---- The NPCs: one skeleton, two sets of clothes ----------------------------------------------

Rig NpcRig() {
    // Offsets are relative to the parent, so heights add up: Bip01 110, Spine 140, ArmL 192.
    // NpcBody is laid out to match, its arm running from 117 up to 192 and its leg from 0 up to
    // ThighL's 106. It binds no vertex to Box_torso or the dummies.
    return Rig("npc_root", {
                               {"Bip01", "", {0, 0, 110}},
                               {"Spine", "Bip01", {0, 0, 30}},
                               {"Box_torso", "Spine", {0, 0, 20}},
                               {"body_dummy", "Spine", {0, -22, 30}},
                               {"Neck", "Spine", {0, 0, 60}},
                               {"Head", "Neck", {0, 0, 18}},
                               {"head_dummy", "Head", {0, 0, 40}},
                               {"nose_dummy", "Head", {0, -22, 5}},
                               {"mouth_dummy", "Head", {0, -20, -8}},
                               {"ArmL", "Spine", {30, 0, 52}},
                               {"lhand_dummy", "ArmL", {0, 0, -78}},
                               {"ArmR", "Spine", {-30, 0, 52}},
                               {"rhand_dummy", "ArmR", {0, 0, -78}},
                               {"ThighL", "Bip01", {12, 0, -4}},
                               {"ThighR", "Bip01", {-12, 0, -4}},
                           });
}

SkinnedMesh NpcBody() {
    // One picture clothes the whole body, so RemapV gives each part its own band of the picture's
    // height. Head and hands share 0.02 to 0.15, which makes them show the same rows.
    SkinnedMesh body;
    uint32_t at = 0;
    AddEllipsoid(body.mesh, {0, 0, 165}, {28, 18, 45}, 8, 12);
    body.Weigh(at, [](const NiPoint3& p) {
        // Blends across the waist: at z = 125 and below the vertex follows Bip01 alone, at 155 and
        // above Spine alone, and at 140, the height of the Spine joint, half of each.
        const float t = std::clamp((p.z - 125.0f) / 30.0f, 0.0f, 1.0f);
        return Weights{{"Bip01", 1 - t}, {"Spine", t}};
    });
    body.RemapV(at, 0.25f, 0.75f);
    at = body.mesh.VertexCount();
    AddEllipsoid(body.mesh, {0, 0, 115}, {24, 16, 18}, 5, 10);
    body.Bind(at, "Bip01");
    body.RemapV(at, 0.8f, 0.95f);
    at = body.mesh.VertexCount();
    AddEllipsoid(body.mesh, {0, 0, 232}, {17, 17, 20}, 8, 10);
    AddEllipsoid(body.mesh, {0, -18, 230}, {4, 5, 5}, 3, 6);
    body.Bind(at, "Head");
    body.RemapV(at, 0.02f, 0.15f);
    for (const float side : {1.0f, -1.0f}) {
        at = body.mesh.VertexCount();
        AddCylinder(body.mesh, {30 * side, 0, 117}, 7, 75, 6);
        body.Bind(at, side > 0 ? "ArmL" : "ArmR");
        body.RemapV(at, 0.3f, 0.7f);
        // The hand follows the same bone as the arm but starts a new range, because it needs the
        // head's band of the picture instead of the sleeve's.
        at = body.mesh.VertexCount();
        AddEllipsoid(body.mesh, {30 * side, 0, 112}, {7, 7, 9}, 3, 6);
        body.Bind(at, side > 0 ? "ArmL" : "ArmR");
        body.RemapV(at, 0.02f, 0.15f);
        at = body.mesh.VertexCount();
        AddCylinder(body.mesh, {12 * side, 0, 0}, 9, 106, 6);
        AddBox(body.mesh, {12 * side - 9, -22, 0}, {12 * side + 9, 8, 10}, 1.0f / 100);
        body.Bind(at, side > 0 ? "ThighL" : "ThighR");
        body.RemapV(at, 0.8f, 1.0f);
    }
    return body;
}

KfFormat::File NpcIdle() {
    KfFormat::File file;
    file.m_kSequences.push_back(SampleSequence("idle", 3.0f, 12, KfFormat::CYCLE_LOOP, [](float t, Pose& pose) {
        const float phase = 2 * kPi * t / 3.0f;
        // The constant 0.08 is larger than the swing, so ArmL stays between 0.04 and 0.12 and
        // never swings across its rest position. ArmR mirrors it with the signs reversed.
        pose.Rotate("ArmL", kY, 0.08f + 0.04f * std::sin(phase));
        pose.Rotate("ArmR", kY, -0.08f - 0.04f * std::sin(phase));
        pose.Rotate("Head", kZ, 0.25f * std::sin(phase));
    }));
    return file;
}

KfFormat::File NpcMoves(const Rig& rig) {
    KfFormat::File file;
    file.m_kSequences.push_back(SampleSequence("walk", 1.0f, 16, KfFormat::CYCLE_LOOP, [&](float t, Pose& pose) {
        // The sequence lasts one second, so t needs no division. Each arm goes against the leg of
        // its own side: at t = 0.25 ThighL is at 0.5 and ArmL at -0.4, while Bip01 is at its
        // lowest, 107.
        const float phase = 2 * kPi * t;
        pose.Rotate("ThighL", kX, 0.5f * std::sin(phase));
        pose.Rotate("ThighR", kX, -0.5f * std::sin(phase));
        pose.Rotate("ArmL", kX, -0.4f * std::sin(phase));
        pose.Rotate("ArmR", kX, 0.4f * std::sin(phase));
        pose.Translate("Bip01", rig.Offset("Bip01") + NiPoint3(0, 0, 3.0f * std::cos(2 * phase)));
    }));
    file.m_kSequences.push_back(SampleSequence("turn", 0.6f, 12, KfFormat::CYCLE_LOOP, [](float t, Pose& pose) {
        const float phase = 2 * kPi * t / 0.6f;
        pose.Rotate("ThighL", kX, 0.2f * std::sin(phase));
        pose.Rotate("ThighR", kX, -0.2f * std::sin(phase));
        pose.Rotate("Spine", kZ, 0.08f * std::sin(phase));
    }));
    file.m_kSequences.push_back(SampleSequence("wave", 1.2f, 12, KfFormat::CYCLE_LOOP, [](float t, Pose& pose) {
        const float phase = 2 * kPi * t / 1.2f;
        // The raise of 2.3 radians (about 132 degrees) is the same at every sample; the movement
        // of the wave comes from the x turn, 0.35 radians to either side.
        pose.Rotate("ArmR", kY, 2.3f);
        pose.Rotate("ArmR", kX, 0.35f * std::sin(phase));
        pose.Rotate("Head", kX, -0.1f);
    }));
    return file;
}

// The KFM names idle.kf and moves.kf, which are not written here: WriteCreatures packs them once
// for both NPCs. The texture name must match a picture packed there too.
void WriteNpc(DataFolder& folder, const std::string& name, const char* texture) {
    const Rig rig = NpcRig();
    std::vector<NiNode*> nodes;
    NiNodePtr root = rig.Build(nodes);
    root->AttachChild(
        Part("npc_body", MakeSkinnedShape(NpcBody(), "npc_skin", rig, root, nodes), kNpcFolder + texture));
    folder.Pack(kActorArchive, kNpcFolder + name + ".nif", NifBytes({root}));
    folder.Pack(kActorArchive, kNpcFolder + name + ".kfm",
                KfmBytes(MakeKfm(name + ".nif", rig.RootName(), FourSequences())));
}

}  // namespace

// Offsets are relative to the parent, so moving one joint moves all below it: Head ends up at (0,
// -102, 126) through Bip01, Spine and Neck. The solids in PetBody and PetCollar are in model space
// and do not follow, so a change here needs the matching change there.
Rig PetRig() {
    return Rig("pet_root", {
                               {"Bip01", "", {0, 0, 72}},
                               {"Spine", "Bip01", {0, -45, 6}},
                               {"Box_torso", "Spine", {0, 10, 0}},
                               {"body_dummy", "Spine", {0, 5, 34}},
                               {"Neck", "Spine", {0, -35, 18}},
                               {"Head", "Neck", {0, -22, 30}},
                               {"head_dummy", "Head", {0, 0, 34}},
                               {"nose_dummy", "Head", {0, -44, -6}},
                               {"mouth_dummy", "Head", {0, -36, -20}},
                               {"EarL", "Head", {16, 6, 26}},
                               {"EarR", "Head", {-16, 6, 26}},
                               {"LegFL", "Spine", {20, -10, -18}},
                               {"lhand_dummy", "LegFL", {0, 0, -56}},
                               {"LegFR", "Spine", {-20, -10, -18}},
                               {"rhand_dummy", "LegFR", {0, 0, -56}},
                               {"LegBL", "Bip01", {20, 40, -14}},
                               {"LegBR", "Bip01", {-20, 40, -14}},
                               {"Tail", "Bip01", {0, 62, 14}},
                           });
}

// Bends the torso along its length: at y = 20 and behind, a vertex follows Bip01 alone, at y = -40
// and in front Spine alone, and at y = -10 half of each. The clamp keeps both weights within 0 to
// 1, and they sum to 1.
std::vector<std::pair<std::string, float>> PetTorsoWeights(const NiPoint3& position) {
    const float t = std::clamp((20.0f - position.y) / 60.0f, 0.0f, 1.0f);
    return {{"Bip01", 1 - t}, {"Spine", t}};
}

void WriteCreatures(DataFolder& folder) {
    WritePet(folder);
    WriteNpc(folder, "villager", "villager.bmp");
    WriteNpc(folder, "guard", "guard.dds");
    // Both NPCs are built on this same skeleton, so one pair of KF files moves them both. The rig
    // is needed again just for the Bip01 offset in the walk.
    const Rig rig = NpcRig();
    folder.Pack(kActorArchive, kNpcFolder + "idle.kf", KfBytes(NpcIdle()));
    folder.Pack(kActorArchive, kNpcFolder + "moves.kf", KfBytes(NpcMoves(rig)));
    folder.Pack(kActorArchive, kNpcFolder + "villager.bmp", Bmp24(ClothPicture(0.25f, 0.55f, 0.3f)));
    folder.Pack(kActorArchive, kNpcFolder + "guard.dds", DdsDxt1(ClothPicture(0.6f, 0.15f, 0.15f)));
}

}  // namespace sampledata
