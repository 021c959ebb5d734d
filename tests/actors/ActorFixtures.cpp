/*
 * Builds small models in memory, writes them out as asset files and runs a world over them for the
 * actor tests. The node, sequence and quad helpers feed MakeStaticModel and MakePetModel;
 * WriteStatic and WritePetFiles save the results into a temporary folder. SetUp makes that folder
 * current and creates the world, Pump advances the world until a condition holds, and QueueTrace
 * turns recorded client traces into lines that compare equal from run to run.
 */
#include "tests/actors/ActorFixtures.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "platform/engine/animation/NiTransformController.h"
#include "platform/engine/core/NiMemory.h"
#include "platform/engine/images/NiBMPReader.h"
#include "platform/engine/images/NiDevImageConverter.h"
#include "platform/engine/images/NiPNGReader.h"
#include "platform/engine/images/NiTGAReader.h"
#include "platform/engine/scene/NiLight.h"
#include "platform/engine/scene/NiMaterialProperty.h"
#include "platform/engine/scene/NiTexturingProperty.h"
#include "platform/engine/skin/NiSkinInstance.h"
#include "platform/engine/stream/KfFormat.h"
#include "platform/engine/stream/KfmFormat.h"
#include "platform/win/WinTestHooks.h"
#include "tests/files/AssetFiles.h"
#include "tests/support/RecordingClient.h"

namespace actortest {

namespace {

// The top byte, alpha, is dropped: 0xFFFF8000 gives (1, 0.502, 0).
NiColor ColourOf(uint32_t argb) {
    return NiColor(((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f);
}

// Returns a new node that nothing refers to yet; the caller hands it to a smart pointer or
// attaches it to a parent.
NiNode* Node(const char* name, const NiPoint3& at = NiPoint3::ZERO) {
    NiNode* node = new NiNode;
    node->SetName(name);
    node->SetTranslate(at);
    return node;
}

// One track on one target, ending at 1 second, so the callers' keys run from time 0 to 1. An empty
// key list leaves that channel without keys.
KfFormat::Sequence Sequence(const char* name, const char* target, KfFormat::CycleType cycle,
                            std::vector<KfFormat::TranslationKey> translations,
                            std::vector<KfFormat::RotationKey> rotations = {}) {
    KfFormat::Sequence sequence;
    sequence.m_kName = name;
    sequence.m_eCycleType = cycle;
    sequence.m_fEndTime = 1.0f;
    KfFormat::TransformTrack track;
    track.m_kTargetName = target;
    track.m_kTranslations = std::move(translations);
    track.m_kRotations = std::move(rotations);
    sequence.m_kTracks.push_back(track);
    return sequence;
}

bool WriteKf(const std::string& path, std::vector<KfFormat::Sequence> sequences) {
    KfFormat::File file;
    file.m_kSequences = std::move(sequences);
    return KfFormat::WriteFile(path.c_str(), file);
}

}  // namespace

// The square lies in the plane of the given z, wound counter-clockwise seen from +z to agree with
// its normals. The texture's top edge, v = 0, lies along +y.
NiTriShapePtr MakeQuad(float x, float y, float z, float half, uint32_t argb, bool emissive) {
    NiPoint3* vertices = NiAlloc<NiPoint3>(4);
    NiPoint3* normals = NiAlloc<NiPoint3>(4);
    NiPoint2* uvs = NiAlloc<NiPoint2>(4);
    vertices[0] = NiPoint3(x - half, y - half, z);
    vertices[1] = NiPoint3(x + half, y - half, z);
    vertices[2] = NiPoint3(x + half, y + half, z);
    vertices[3] = NiPoint3(x - half, y + half, z);
    const NiPoint2 corners[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int i = 0; i < 4; ++i) {
        normals[i] = NiPoint3::UNIT_Z;
        uvs[i] = corners[i];
    }
    unsigned short* triangles = NiAlloc<unsigned short>(6);
    const unsigned short list[6] = {0, 1, 2, 0, 2, 3};
    std::memcpy(triangles, list, sizeof list);
    NiTriShapePtr quad = new NiTriShape(4, vertices, normals, nullptr, uvs, 1, 2, triangles);
    quad->SetName("mesh");
    NiMaterialProperty* material = new NiMaterialProperty;
    // With ambient and diffuse black, the colour comes from emission alone and does not change
    // with the lights in the scene.
    if (emissive) {
        material->SetAmbientColor(NiColor(0.0f, 0.0f, 0.0f));
        material->SetDiffuseColor(NiColor(0.0f, 0.0f, 0.0f));
        material->SetEmittance(ColourOf(argb));
    } else {
        material->SetAmbientColor(ColourOf(argb));
        material->SetDiffuseColor(ColourOf(argb));
    }
    quad->AttachProperty(material);
    return quad;
}

NiNodePtr MakeStaticModel(const StaticModel& model) {
    NiNodePtr root = Node("box");
    NiNode* body = Node("body");
    root->AttachChild(body);
    NiTriShapePtr mesh = MakeQuad(0.0f, 0.0f, 0.0f, model.half, model.colour);
    if (!model.texture.empty())
        mesh->AttachProperty(new NiTexturingProperty(NiSourceTexture::CreateDeferred(model.texture.c_str())));
    body->AttachChild(mesh);
    NiPointLight* light = new NiPointLight;
    light->SetName("lamp");
    light->AttachAffectedNode(body);
    body->AttachChild(light);
    if (model.trailNodes) {
        body->AttachChild(Node("trail_top", NiPoint3(0.0f, 0.0f, 100.0f)));
        body->AttachChild(Node("trail_tail"));
    }
    if (model.spin) {
        NiTransformInterpolatorPtr turn = new NiTransformInterpolator;
        // A quarter turn about z in one second. The controller sits on the body, so the mesh, the
        // lamp and the trail nodes turn with it.
        turn->SetRotKeys({{0.0f, NiQuaternion::IDENTITY}, {1.0f, NiQuaternion(1.57079633f, NiPoint3::UNIT_Z)}});
        body->PrependController(new NiTransformController(turn));
    }
    // Runs once the tree is whole, so that the properties, effects and world transforms of the
    // attached children are covered.
    root->UpdateProperties();
    root->UpdateEffects();
    root->Update(0.0f);
    return root;
}

NiNodePtr MakePetModel(float half, uint32_t argb, bool emissive) {
    NiNodePtr root = Node("root");
    NiNode* hips = Node("Bip01");
    root->AttachChild(hips);
    NiNode* spine = Node("Bip01 Spine", kSpineBind);
    hips->AttachChild(spine);
    // The torso hangs from the spine, so the spine's own offset is taken off; in the model's space
    // it ends up at kTorsoOffset.
    spine->AttachChild(Node("Box_torso", kTorsoOffset - kSpineBind));
    // Placed 40 above the spine as its children, so they follow when a sequence moves it.
    for (const char* dummy : KfmActor::kDummyNames)
        spine->AttachChild(Node(dummy, NiPoint3(0.0f, 0.0f, 40.0f)));
    root->AttachChild(Node("body_part"));

    NiTriShapePtr skin = MakeQuad(0.0f, 0.0f, 0.0f, half, argb, emissive);
    skin->SetName("skin");
    NiSkinData::BoneData bone;
    // Undoes the spine's bind position, so the skin stays where it was built while the spine is at
    // rest: a vertex v becomes v - kSpineBind + kSpineBind. A spine 10 higher lifts the whole skin
    // by 10.
    bone.m_kSkinToBone.m_Translate = -kSpineBind;
    // Each of the four vertices follows the single bone with full weight, so the quad moves
    // rigidly with the spine.
    bone.m_kWeights = {{0, 1.0f}, {1, 1.0f}, {2, 1.0f}, {3, 1.0f}};
    NiSkinInstance* instance = new NiSkinInstance(new NiSkinData({bone}), root);
    instance->SetBone(0, spine);
    NiSkinInstance::SetSkinInstance(skin, instance);
    root->AttachChild(skin);
    root->UpdateProperties();
    root->Update(0.0f);
    return root;
}

void ActorTest::SetUp() {
    restest::LoadingLibrary::SetUp();
    NiDevImageConverter* converter = new NiDevImageConverter;
    converter->AddReader(new NiPNGReader);
    converter->AddReader(new NiBMPReader);
    converter->AddReader(new NiTGAReader);
    NiImageConverter::SetImageConverter(converter);
    folder_.MakeFolder("pet");
    // Relative names now resolve inside the temporary folder. If this fails, the assertion leaves
    // SetUp before the world is created.
    ASSERT_TRUE(WinTest::SetCurrentDirectory(folder_.WindowsPath().c_str()));
    world_ = new World("actors");
}

void ActorTest::TearDown() {
    // The world is let go first, while the I/O threads and the image converter it ran with still
    // exist; the rest is then taken down, with the current directory put back last.
    world_ = nullptr;
    IOThreadManager::GetInstance()->Shutdown();
    NiImageConverter::SetImageConverter(nullptr);
    restest::LoadingLibrary::TearDown();
    WinTest::ResetCurrentDirectory();
}

void ActorTest::WriteStatic(const std::string& name, const StaticModel& model) {
    ASSERT_TRUE(restest::SaveNif(At(name), {MakeStaticModel(model)}));
}

void WritePetFiles(const pettest::TempDataFolder& folder, const std::string& prefix) {
    // Straight to disk, whatever file hooks a running application has installed.
    restest::WithDiskFiles([&] {
        folder.MakeFolder(prefix);
        // The prefix is joined as plain text, so it must end in a separator: "pet\" and "idle.kf"
        // make "pet\idle.kf".
        const auto At = [&](const char* name) { return folder.WindowsPath(prefix + name); };
        ASSERT_TRUE(restest::SaveNif(At("pet.nif"), {MakePetModel()}));
        ASSERT_TRUE(WriteKf(
            At("idle.kf"), {Sequence("idle", "Bip01", KfFormat::CYCLE_LOOP, {},
                                     {{0.0f, NiQuaternion::IDENTITY}, {1.0f, NiQuaternion(0.5f, NiPoint3::UNIT_Z)}})}));
        // Two sequences share this file. The walk raises the spine by 10 over a second; the reach
        // has the same key at both ends, so the spine stays 200 along y throughout.
        ASSERT_TRUE(
            WriteKf(At("moves.kf"), {Sequence("walk", "Bip01 Spine", KfFormat::CYCLE_LOOP,
                                              {{0.0f, kSpineBind}, {1.0f, kSpineBind + NiPoint3(0.0f, 0.0f, 10.0f)}}),
                                     Sequence("reach", "Bip01 Spine", KfFormat::CYCLE_CLAMP,
                                              {{0.0f, kSpineBind + NiPoint3(0.0f, 200.0f, 0.0f)},
                                               {1.0f, kSpineBind + NiPoint3(0.0f, 200.0f, 0.0f)}})}));
        using restest::SaveKfm;
        // The last number picks the sequence within its file: in moves.kf, 0 is the walk and 1 the
        // reach.
        ASSERT_TRUE(SaveKfm(At("pet.kfm"), "pet.nif",
                            {{kIdle, "idle.kf", 0}, {kWalk, "moves.kf", 0}, {kReach, "moves.kf", 1}}));
        // Three variants for the edge cases: no sequences at all, a model file not written here,
        // and a second sequence whose file is not written here.
        ASSERT_TRUE(SaveKfm(At("empty.kfm"), "pet.nif", {}));
        ASSERT_TRUE(SaveKfm(At("nomodel.kfm"), "none.nif", {{kIdle, "idle.kf", 0}}));
        ASSERT_TRUE(SaveKfm(At("lost.kfm"), "pet.nif", {{kIdle, "idle.kf", 0}, {kWalk, "gone.kf", 0}}));
    });
}

void ActorTest::WritePet() { WritePetFiles(folder_, "pet\\"); }

bool ActorTest::Pump(const std::function<bool()>& done) {
    // Bounded so that a condition that never holds fails the test instead of hanging it: 10000
    // steps of at least 1 ms, so 10 seconds or more, in which the world advances about 167
    // seconds. The sleep gives other threads time to run.
    for (int i = 0; i < 10000; ++i) {
        if (done())
            return true;
        world_->Update(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The last update may have met the condition, so it is asked once more.
    return done();
}

std::vector<std::string> ActorTest::QueueTrace() const {
    std::vector<std::string> lines;
    for (const pettest::ClientCall& call : pettest::RecordingClient::Get().Traces()) {
        const std::string marker = "Temp Error Command iterator has been changed to ";
        // Searching backwards from position 0 can match only there, so this keeps just the texts
        // that begin with the marker.
        if (call.module != "ModelMgr" || call.text.rfind(marker, 0) != 0)
            continue;
        // The position is an address: only its place in the line is kept.
        const size_t number = marker.size();
        const size_t end = call.text.find(' ', number);
        // The line reads category, level, marker, then N for the address and the text from the
        // next space on. Category 3, level 1 and "... changed to 1A2B now" give "3 1 ... changed
        // to N now".
        lines.push_back(std::to_string(call.category) + " " + std::to_string(call.level) + " " +
                        call.text.substr(0, number) + "N" + call.text.substr(end));
    }
    return lines;
}

}  // namespace actortest
