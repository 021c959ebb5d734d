// The things a pet wears and the toy that leaves a trail: a hat for a dummy node, a vest that
// replaces the pet's coat on the pet's own skeleton, and a spinning wand whose tip carries the two
// trail nodes.

#include "platform/engine/animation/NiInterpolator.h"
#include "platform/engine/animation/NiTransformController.h"
#include "tools/makedata/Creatures.h"
#include "tools/makedata/DataFolder.h"
#include "tools/makedata/EngineFiles.h"
#include "tools/makedata/SampleDataNames.h"
#include "tools/makedata/SampleDataParts.h"
#include "tools/makedata/Textures.h"

namespace sampledata {

namespace {

constexpr float kPi = 3.14159265358979f;

NiProperty* ItemMaterial() {
    return MaterialProperty({0.6f, 0.6f, 0.6f}, {0.9f, 0.9f, 0.9f}, {0.1f, 0.1f, 0.1f}, 1.0f);
}

NiTriShape* Textured(const Mesh& mesh, const char* name, const char* texture) {
    NiTriShape* shape = MakeShape(mesh, name);
    shape->AttachProperty(TextureProperty(kItemFolder + texture));
    shape->AttachProperty(ItemMaterial());
    return shape;
}

std::string HatModel() {
    Mesh hat;
    AddCylinder(hat, {0, 0, -2}, 40, 4, 16);
    AddCone(hat, {0, 0, 2}, 26, 55, 16);
    NiNodePtr root = new NiNode;
    root->SetName("hat");
    root->AttachChild(Textured(hat, "hat_cone", "hat.dds"));
    return NifBytes({root});
}

// The vest's scene holds the bones its skin names, as every skinned file must; fitted on the pet,
// its skin is bound to the pet's bones of the same names.
std::string VestModel() {
    const Rig full = PetRig();
    const Rig rig("pet_root", {{"Bip01", "", full.Offset("Bip01")}, {"Spine", "Bip01", full.Offset("Spine")}});
    std::vector<NiNode*> nodes;
    NiNodePtr root = rig.Build(nodes);
    SkinnedMesh vest;
    AddEllipsoid(vest.mesh, {0, -18, 82}, {37, 46, 33}, 6, 14);
    vest.Weigh(0, PetTorsoWeights);
    NiTriShape* shape = MakeSkinnedShape(vest, "vest", rig, root, nodes);
    shape->AttachProperty(TextureProperty(kItemFolder + "vest.tga"));
    shape->AttachProperty(ItemMaterial());
    root->AttachChild(shape);
    return NifBytes({root});
}

// A pole with an arm that turns once every 1.6 seconds; the trail runs between the two nodes at
// the arm's end.
std::string WandModel() {
    NiNodePtr root = new NiNode;
    root->SetName("wand");
    Mesh pole;
    AddCylinder(pole, {0, 0, 0}, 6, 150, 8);
    root->AttachChild(Textured(pole, "wand_pole", "wand.bmp"));

    NiNode* spinner = new NiNode;
    spinner->SetName("spinner");
    Mesh arm;
    AddBox(arm, {0, -4, 140}, {90, 4, 148}, 1.0f / 32);
    AddCylinder(arm, {90, 0, 60}, 4, 120, 6);
    AddEllipsoid(arm, {90, 0, 182}, {10, 10, 10}, 4, 8);
    spinner->AttachChild(Textured(arm, "wand_arm", "wand.bmp"));
    for (const auto& [name, height] : {std::pair{kTrailTop, 180.0f}, std::pair{kTrailTail, 70.0f}}) {
        NiNode* node = new NiNode;
        node->SetName(name);
        node->SetTranslate(90, 0, height);
        spinner->AttachChild(node);
    }
    std::vector<NiTransformInterpolator::RotKey> keys;
    for (int k = 0; k <= 4; ++k) {
        NiQuaternion turn;
        turn.FromAngleAxis(kPi / 2 * static_cast<float>(k), NiPoint3(0, 0, 1));
        keys.push_back({0.4f * static_cast<float>(k), turn});
    }
    NiTransformInterpolator* interpolator = new NiTransformInterpolator;
    interpolator->SetRotKeys(keys);
    NiTransformController* controller = new NiTransformController(interpolator);
    controller->SetCycleType(NiTimeController::LOOP);
    controller->SetKeyTimes(0.0f, 1.6f);
    spinner->PrependController(controller);
    root->AttachChild(spinner);
    return NifBytes({root});
}

}  // namespace

void WriteItems(DataFolder& folder) {
    folder.Pack(kActorArchive, kItemFolder + "hat.nif", HatModel());
    folder.Pack(kActorArchive, kItemFolder + "hat.dds", DdsArgb(HatPicture(), true));
    folder.Pack(kActorArchive, kItemFolder + "vest.nif", VestModel());
    folder.Pack(kActorArchive, kItemFolder + "vest.tga", Tga32(VestPicture()));
    folder.Pack(kActorArchive, kItemFolder + "wand.nif", WandModel());
    folder.Pack(kActorArchive, kItemFolder + "wand.bmp", Bmp24(WandPicture()));
    folder.Pack(kActorArchive, kItemFolder + "trail.tga", Tga32(TrailPicture()));
}

}  // namespace sampledata
