// The level's XML files: the level (its models and sky), the world configuration (main camera and
// light), the tag points with their NPC descriptions, and a camera file.

#include <tinyxml.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/engine/math/NiMatrix3.h"
#include "platform/engine/math/NiQuaternion.h"
#include "tools/makedata/DataFolder.h"
#include "tools/makedata/SampleDataNames.h"
#include "tools/makedata/SampleDataParts.h"
#include "tools/makedata/TownLayout.h"

namespace sampledata {

namespace {

// Writes six significant digits, so 4 / 3 becomes 1.33333. Negative zero compares equal to zero,
// which is how the test below catches it and replaces it with plain zero.
std::string Number(float value) {
    if (value == 0.0f)
        value = 0.0f;  // no "-0"
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", static_cast<double>(value));
    return text;
}

// Joins the values with single spaces and no trailing one, the form used here for vectors, colours
// and quaternions.
std::string Numbers(std::initializer_list<float> values) {
    std::string text;
    for (float value : values) {
        if (!text.empty())
            text += ' ';
        text += Number(value);
    }
    return text;
}

// A document with the declaration and the root element of the given name.
TiXmlElement* Begin(TiXmlDocument& document, const char* root) {
    // LinkEndChild hands the node to the document, which deletes it later. The declaration is
    // linked before the root because it has to open the file.
    document.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
    return static_cast<TiXmlElement*>(document.LinkEndChild(new TiXmlElement(root)));
}

// The parent owns the new element, so the returned pointer must not be deleted and is good only as
// long as the document lives.
TiXmlElement* Child(TiXmlElement* parent, const char* name) {
    return static_cast<TiXmlElement*>(parent->LinkEndChild(new TiXmlElement(name)));
}

// The camera's place: looking from above and east of the gate down at it.
struct CameraPlace {
    NiPoint3 position;
    NiQuaternion rotation;
};

CameraPlace GateCamera(const TownLayout& layout) {
    // Aiming at the ground's own height keeps the gate in the middle of the view if the hills
    // change.
    const NiPoint3 target(kGateX, kGateY, layout.GroundHeight(kGateX, kGateY));
    const NiPoint3 position = target + NiPoint3(1000, -700, 900);
    // The camera looks along its first column, with up second and right third.
    const NiPoint3 direction = (target - position).UnitVector();
    // The cross product with the z axis keeps right level, so the horizon is not tilted. It needs
    // a direction that is not vertical, which the sideways offset of (1000, -700) ensures.
    const NiPoint3 right = direction.UnitCross(NiPoint3(0, 0, 1));
    // Both factors are unit vectors at right angles, so the result needs no scaling.
    const NiPoint3 up = right.Cross(direction);
    NiMatrix3 rotation;
    // In this order the columns form a right-handed set, direction x up = right. Swapping two of
    // them would make a mirror image, which no quaternion can express.
    rotation.SetCol(0, direction);
    rotation.SetCol(1, up);
    rotation.SetCol(2, right);
    CameraPlace place;
    place.position = position;
    place.rotation.FromRotation(rotation);
    return place;
}

// Fills an element that the caller has already linked. The world configuration and the camera file
// both go through here, so their cameras agree.
void FillCamera(TiXmlElement* camera, const TownLayout& layout) {
    TiXmlElement* proj = Child(camera, "proj");
    proj->SetAttribute("asp", Number(4.0f / 3.0f));
    proj->SetAttribute("fov", "45");
    proj->SetAttribute("near", "50");
    proj->SetAttribute("far", "30000");
    const CameraPlace place = GateCamera(layout);
    TiXmlElement* trans = Child(camera, "trans");
    trans->SetAttribute("pos", Numbers({place.position.x, place.position.y, place.position.z}));
    const NiQuaternion& q = place.rotation;
    // The quaternion is written with x, y and z first and w last, as is the light's dir.
    trans->SetAttribute("rot", Numbers({q.GetX(), q.GetY(), q.GetZ(), q.GetW()}));
    TiXmlElement* move = Child(camera, "move");
    move->SetAttribute("DefAngle", "35");
    move->SetAttribute("MinAngle", "10");
    move->SetAttribute("MaxAngle", "80");
    move->SetAttribute("DefDistance", "1400");
    move->SetAttribute("MinDistance", "400");
    move->SetAttribute("MaxDistance", "4000");
}

void WriteLevel(DataFolder& folder) {
    TiXmlDocument document;
    TiXmlElement* root = Begin(document, "Level");
    TiXmlElement* models = Child(root, "WorldModels");
    // The paths in the attributes are relative to the data path, while the file itself is written
    // under kData.
    for (const char* model :
         {"model\\town\\ground.nif", "model\\town\\trees.nif", "model\\town\\rocks.nif", "model\\town\\house.nif"})
        Child(models, "Model")->SetAttribute("file", model);
    Child(root, "SkyModel")->SetAttribute("file", "model\\sky\\sky.nif");
    folder.WriteXml(kData + kLevelFile, document);
}

void WriteWorldConfig(DataFolder& folder, const TownLayout& layout) {
    TiXmlDocument document;
    TiXmlElement* root = Begin(document, "WorldConfig");
    Child(root, "world")->SetAttribute("name", "town");
    FillCamera(Child(root, "camera"), layout);
    // The light shines along its first axis; the rotation turns that axis to the sun's direction.
    const NiPoint3 sun = NiPoint3(0.45f, 0.35f, -0.82f).UnitVector();
    // Turning about the normal of both directions is the shortest way from one to the other. It
    // exists because the sun is not parallel to the x axis.
    const NiPoint3 axis = NiPoint3(1, 0, 0).UnitCross(sun);
    NiQuaternion turn;
    // The angle is in radians; sun.x is about 0.45, so the turn is roughly 63 degrees.
    turn.FromAngleAxis(std::acos(sun.x), axis);
    TiXmlElement* light = Child(root, "ligth");
    light->SetAttribute("ambColor", Numbers({0.45f, 0.45f, 0.5f}));
    light->SetAttribute("diffColor", Numbers({0.9f, 0.85f, 0.75f}));
    light->SetAttribute("dir", Numbers({turn.GetX(), turn.GetY(), turn.GetZ(), turn.GetW()}));
    folder.WriteXml(kData + kWorldConfigFile, document);
}

void WriteCameraFile(DataFolder& folder, const TownLayout& layout) {
    TiXmlDocument document;
    // Here the camera is the document's root, not a child as in the world configuration.
    FillCamera(Begin(document, "camera"), layout);
    folder.WriteXml(kData + kCameraFile, document);
}

void WriteTagPoints(DataFolder& folder, const TownLayout& layout) {
    struct Tag {
        const char* name;
        int type;
        int id;
        float x, y;
        // For the two NPC tags this is the number of the description written at the end of this
        // function; the other tags hold -1.
        int res;
    };
    const Tag tags[] = {{"npc_villager", 0, 1, -1900.0f, 1200.0f, 1},
                        {"npc_guard", 0, 2, -1150.0f, 1900.0f, 2},
                        {"pet_gate", 2, 1, -1000.0f, 1450.0f, -1},
                        {"to_far_bank", 1, 1, 4200.0f, -800.0f, -1}};
    TiXmlDocument document;
    TiXmlElement* points = Child(Begin(document, "TagFile"), "TagPoints");
    for (const Tag& tag : tags) {
        TiXmlElement* element = Child(points, "Tag");
        element->SetAttribute("Name", tag.name);
        element->SetAttribute("Type", tag.type);
        element->SetAttribute("Id", tag.id);
        element->SetAttribute("PosX", Number(tag.x));
        element->SetAttribute("PosY", Number(tag.y));
        // The height comes from the plan, so a tag moved in the table stays on the ground or the
        // deck. The villager at (-1900, 1200) is inside the town and gets the town's height.
        element->SetAttribute("PosZ", Number(layout.WalkHeight(tag.x, tag.y)));
        element->SetAttribute("res", tag.res);
    }
    // This name already starts at the work folder, so putting kData in front, as the other writers
    // do, would repeat the folders.
    folder.WriteXml(kTagPointFile, document);

    // The numbers pair with res in the table: 1 becomes npc\1.xml with the villager's model and 2
    // becomes npc\2.xml with the guard's. A new NPC needs an entry in both places.
    for (const auto& [res, model] : {std::pair{1, kNpcModel}, std::pair{2, kGuardModel}}) {
        TiXmlDocument npc;
        Child(Begin(npc, "Npc"), "kfm")->SetAttribute("src", model);
        folder.WriteXml(kData + "npc\\" + std::to_string(res) + ".xml", npc);
    }
}

}  // namespace

void WriteXmlFiles(DataFolder& folder, const TownLayout& layout) {
    WriteLevel(folder);
    WriteWorldConfig(folder, layout);
    WriteCameraFile(folder, layout);
    WriteTagPoints(folder, layout);
}

}  // namespace sampledata
