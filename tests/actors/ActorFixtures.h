#pragma once
// What the actor tests share: a running engine with a resource cache, a loading thread and a world
// whose updates pump the finished loads; model files written with the engine's writers (a static
// box, an animated pet with its KF sequences and KFM descriptions); and the ModelMgr trace lines.

#include <functional>
#include <string>
#include <vector>

#include "actors/KfmActor.h"
#include "actors/NifActor.h"
#include "platform/engine/scene/NiNode.h"
#include "platform/engine/scene/NiTriShape.h"
#include "tests/files/LoadingFixtures.h"
#include "tests/support/TempDataFolder.h"
#include "world/World.h"

namespace actortest {

// The pet's sequences: "idle" turns "Bip01", "walk" bobs "Bip01 Spine", "reach" holds the spine 200
// units along +y.
constexpr uint32_t kIdle = 0;
constexpr uint32_t kWalk = 5;
constexpr uint32_t kReach = 6;
// Where the pet's "Box_torso" stands relative to the actor, and its spine's bind position.
const NiPoint3 kTorsoOffset(25.0f, 10.0f, 60.0f);
const NiPoint3 kSpineBind(0.0f, 0.0f, 40.0f);

// A square of side 2 x half in the plane z, centred on (x, y), facing +z (up), with normals; lit by
// its material's colour as diffuse and ambient, or as emissive (unlit) colour.
NiTriShapePtr MakeQuad(float x, float y, float z, float half, uint32_t argb, bool emissive = true);

// A static model: "box" → "body" → "mesh" (MakeQuad at the origin), the mesh carrying its own
// texturing property when a texture is named, and "body" a point light of its own. With trail
// nodes, "trail_top" (100 up) and "trail_tail" hang under "body"; with spin, "body" turns a quarter
// turn about z each second through a time controller.
struct StaticModel {
    float half = 50.0f;
    uint32_t colour = 0xFF00FF00;
    std::string texture;
    bool trailNodes = false;
    bool spin = false;
};
NiNodePtr MakeStaticModel(const StaticModel& model);

// The pet's model: "root" → "Bip01" → "Bip01 Spine" → "Box_torso", the six dummy nodes under
// "Bip01 Spine", a plain part node "body_part" (hidden when asked), and "skin": a quad of side
// 2 x half skinned to "Bip01 Spine", in the plane z = 0 around the actor.
NiNodePtr MakePetModel(float half = 30.0f, uint32_t argb = 0xFF0000FF, bool emissive = true);

// Writes the pet's files into the folder under the prefix ("pet\\" for "pet\\pet.nif"): the model,
// its KF files and the descriptions "pet.kfm" (idle 0, walk 5, reach 6), "empty.kfm" (no
// sequences), "nomodel.kfm" (its model file missing) and "lost.kfm" (sequence 5 in a KF file that
// is missing).
void WritePetFiles(const pettest::TempDataFolder& folder, const std::string& prefix);

class ActorTest : public restest::LoadingLibrary {
protected:
    void SetUp() override;
    void TearDown() override;

    // A path in the temporary folder, in Windows form.
    std::string At(const std::string& relative) const { return folder_.WindowsPath(relative); }
    // Writes a static model as name (a NIF file under the folder).
    void WriteStatic(const std::string& name, const StaticModel& model = {});
    // WritePetFiles under "pet\\".
    void WritePet();

    // A new actor of the kind, named, living in the test's world.
    template <class Actor>
    NiPointer<Actor> Make(const char* name = "actor") {
        NiPointer<Actor> actor = new Actor;
        actor->SetName(name);
        actor->SetWorld(world_);
        return actor;
    }

    // World updates of a 60th of a second (each pumps one finished load) until done() or about ten
    // seconds have passed.
    bool Pump(const std::function<bool()>& done);

    // The command-queue trace lines, as "level text", with the scan positions left out.
    std::vector<std::string> QueueTrace() const;

    pettest::TempDataFolder folder_;
    WorldPtr world_;
};

}  // namespace actortest
