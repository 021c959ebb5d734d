// The markers of the editor's tag points: a flag on a pole for tag markers, and a turning diamond,
// an animated model, for the NPC and pet-enter tags of a tag-point file.

#include "platform/engine/scene/NiStencilProperty.h"
#include "tools/makedata/DataFolder.h"
#include "tools/makedata/EngineFiles.h"
#include "tools/makedata/Rig.h"
#include "tools/makedata/SampleDataParts.h"
#include "tools/makedata/Textures.h"

namespace sampledata {

namespace {

constexpr float kPi = 3.14159265358979f;

// Both markers draw from the one tag.bmp that WriteEditorModels packs, so a new name has to change
// in both places.
NiTriShape* Marked(const Mesh& mesh, const char* name) {
    NiTriShape* shape = MakeShape(mesh, name);
    shape->AttachProperty(TextureProperty(kEditorFolder + "tag.bmp"));
    shape->AttachProperty(MaterialProperty({0.7f, 0.7f, 0.7f}, {0.9f, 0.9f, 0.9f}, {0.3f, 0.3f, 0.3f}, 1.0f));
    return shape;
}

std::string FlagModel() {
    Mesh pole, flag;
    AddCylinder(pole, {0, 0, 0}, 4, 160, 6);
    AddQuad(flag, {0, 0, 110}, {70, 0, 110}, {70, 0, 155}, {0, 0, 155}, {0, 1}, {1, 0}, true);
    NiNodePtr root = new NiNode;
    root->SetName("npctag");
    root->AttachChild(Marked(pole, "tag_pole"));
    root->AttachChild(Marked(flag, "tag_flag"));
    return NifBytes({root});
}

void WriteTurningMarker(DataFolder& folder) {
    // The rig has a single bone, so nodes[0] below is tag_spin. The pole hangs on the root and
    // stands still; the diamond hangs on the bone and turns with it.
    const Rig rig("tag_root", {{"tag_spin", "", {0, 0, 0}}});
    std::vector<NiNode*> nodes;
    NiNodePtr root = rig.Build(nodes);
    Mesh pole, diamond;
    AddCylinder(pole, {0, 0, 0}, 3, 100, 6);
    AddEllipsoid(diamond, {0, 0, 130}, {24, 24, 34}, 2, 4);
    root->AttachChild(Marked(pole, "tag_pole"));
    nodes[0]->AttachChild(Marked(diamond, "tag_diamond"));

    KfFormat::File kf;
    // Half a turn per unit of t: kPi at t = 1 and a full turn at t = 2, where the loop starts
    // again without a jump.
    kf.m_kSequences.push_back(SampleSequence("spin", 2.0f, 8, KfFormat::CYCLE_LOOP, [](float t, Pose& pose) {
        pose.Rotate("tag_spin", NiPoint3(0, 0, 1), kPi * t);
    }));
    folder.Pack(kActorArchive, kEditorFolder + "npctagkfm.nif", NifBytes({root}));
    folder.Pack(kActorArchive, kEditorFolder + "npctagkfm.kf", KfBytes(kf));
    // The description names the model and the sequence by bare file name, so all three entries are
    // packed into the same folder. The root name comes from the rig, which keeps it equal to that
    // of the node built above.
    folder.Pack(kActorArchive, kEditorFolder + "NpcTagKfm.kfm",
                KfmBytes(MakeKfm("npctagkfm.nif", rig.RootName(), {{0, "npctagkfm.kf", 0}})));
}

}  // namespace

void WriteEditorModels(DataFolder& folder) {
    folder.Pack(kActorArchive, kEditorFolder + "npctag.nif", FlagModel());
    folder.Pack(kActorArchive, kEditorFolder + "tag.bmp", Bmp24(TagPicture()));
    WriteTurningMarker(folder);
}

}  // namespace sampledata
