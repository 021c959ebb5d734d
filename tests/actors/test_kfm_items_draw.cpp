// The animated actor's items drawn inside a running application on a 160 x 120 window and read
// back: an adornment at its dummy node and a skin item following the wearer's pose (and its bone
// step by step, by the deformed positions), a skin whose bone the wearer lacks keeping its own, and
// items whose world is another one's or none.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "actors/KfmActor.h"
#include "actors/NifActor.h"
#include "platform/engine/skin/NiSkinInstance.h"
#include "tests/actors/ActorFixtures.h"
#include "tests/actors/ItemFixtures.h"
#include "tests/files/AssetFiles.h"
#include "tests/render/RenderingApp.h"
#include "tests/support/PointNear.h"
#include "tests/world/WorldFixtures.h"

namespace {

using rendertest::Image;
using rendertest::kBlue;
using rendertest::kGreen;
using rendertest::kGrey;
using rendertest::kRed;
using rendertest::NearColour;
using rendertest::Pixel;

constexpr uint32_t kYellow = 0xFFFFFF00;
// Where the head dummy stands above the actor in the bind pose; "reach" moves it 200 along +y.
const NiPoint3 kHead(0.0f, 0.0f, 80.0f);
const NiPoint3 kReach(0.0f, 200.0f, 0.0f);

class KfmItemsDraw : public rendertest::RenderingApp {
protected:
    void SetUp() override {
        RenderingApp::SetUp();
        actortest::WritePetFiles(folder_, "data\\");
        actortest::StaticModel hat;
        hat.half = 10.0f;
        ASSERT_TRUE(restest::SaveNif(PathOf("data\\hat.nif"), {actortest::MakeStaticModel(hat)}));
        ASSERT_TRUE(restest::SaveNif(PathOf("data\\vest.nif"), {itemtest::MakeSkinItem(false, kRed)}));
        ASSERT_TRUE(restest::SaveNif(PathOf("data\\tailed.nif"), {itemtest::MakeSkinItem(true, kRed, kYellow)}));

        IRaster* raster = Start();
        ASSERT_NE(raster, nullptr);
        camera_ = MakeCamera("MainCamera", raster);
        ASSERT_NE(camera_, nullptr);
        const NiPoint3 eye(0, 0, 800), target(0, 0, 0), up(0, 1, 0);
        camera_->SetPosition(&eye);
        camera_->LookAtUp(&target, &up);
        world_ = static_cast<World*>(app_->CreateWorld("items"));
        ASSERT_NE(world_, nullptr);
    }

    std::string PathOf(const std::string& relative) const { return folder_.WindowsPath(relative); }
    // Actors the world makes, their models loaded at once.
    KfmActor* Pet(World& world, const char* name) {
        KfmActor* pet =
            NiDynamicCast(KfmActor, PetActorInternal::FromHandle(world.CreateActor(name, true, true, false)));
        pet->SetModel(PathOf("data\\pet.kfm").c_str());
        return pet;
    }
    NifActor* Item(const char* name, const char* model) {
        NifActor* item =
            NiDynamicCast(NifActor, PetActorInternal::FromHandle(world_->CreateActor(name, false, true, false)));
        item->SetModel(PathOf(std::string("data\\") + model).c_str());
        return item;
    }
    // One update and one frame of the world (or of one object alone) drawn by the camera.
    Image Frame(NiAVObject* alone = nullptr, float step = 1.0f / 60.0f) {
        world_->Update(step);
        world_->UpdateScene();
        EXPECT_TRUE(app_->BeginFrame());
        EXPECT_TRUE(camera_->BeginRender());
        if (alone)
            Draw(*camera_, alone);
        else
            world_->Render(camera_);
        camera_->EndRender();
        EXPECT_TRUE(app_->EndFrame());
        return ReadBackBuffer();
    }
    uint32_t PixelAt(const Image& image, const NiPoint3& point) const {
        const Pixel pixel = rendertest::ScreenPixel(*camera_, point, kWidth, kHeight);
        EXPECT_TRUE(pixel.x >= 0 && pixel.x < kWidth && pixel.y >= 0 && pixel.y < kHeight);
        return image.At(pixel.x, pixel.y);
    }

    Camera* camera_ = nullptr;
    World* world_ = nullptr;
};

TEST_F(KfmItemsDraw, AnAdornmentIsDrawnAtItsDummyInTheWearersPose) {
    KfmActor* pet = Pet(*world_, "pet");
    pet->PlayAnimationByID(actortest::kReach);
    NifActor* hat = Item("hat", "hat.nif");
    Image image = Frame();
    EXPECT_TRUE(NearColour(PixelAt(image, kReach + kHead), kBlue)) << "the posed pet alone there";
    EXPECT_TRUE(NearColour(PixelAt(image, NiPoint3::ZERO), kGreen)) << "the hat in its world";

    pet->AddAdornment(hat, "brim", "head_dummy");
    image = Frame();
    EXPECT_TRUE(NearColour(PixelAt(image, kReach + kHead), kGreen));
    EXPECT_TRUE(NearColour(PixelAt(image, kReach + NiPoint3(20, 0, 0)), kBlue)) << "the pet around it";
    EXPECT_TRUE(NearColour(PixelAt(image, NiPoint3::ZERO), kGrey)) << "drawn once, where it is worn";

    pet->RemoveAdornmentFrom("head_dummy");
    EXPECT_TRUE(NearColour(PixelAt(Frame(), kReach + kHead), kBlue));
}

// The vest is made 100 along +x of its own spine: bound to the pet's, it moves with the pose.
TEST_F(KfmItemsDraw, ASkinItemDeformsWithTheWearersBones) {
    KfmActor* pet = Pet(*world_, "pet");
    pet->PlayAnimationByID(actortest::kReach);
    NifActor* vest = Item("vest", "vest.nif");
    const NiPoint3 made(itemtest::kVestX, 0.0f, 0.0f);
    Image image = Frame();
    EXPECT_TRUE(NearColour(PixelAt(image, made), kRed));

    pet->AddSkinItem(vest, "body_part");
    image = Frame();
    EXPECT_TRUE(NearColour(PixelAt(image, made + kReach), kRed));
    EXPECT_TRUE(NearColour(PixelAt(image, made), kGrey));

    // Walking bobs the spine up and down: step by step the vest's corner keeps its place on it.
    const NiGeometry* geometry = NiDynamicCast(NiGeometry, vest->GetObjectByName(NiFixedString("vest")));
    const NiAVObject* spine = pet->GetObjectByName(NiFixedString("Bip01 Spine"));
    ASSERT_TRUE(geometry && spine);
    const NiPoint3 corner = made - NiPoint3(itemtest::kItemHalf, itemtest::kItemHalf, 0.0f);
    pet->PlayAnimationByID(actortest::kWalk);
    float lowest = 1e9f, highest = -1e9f;
    for (int step = 0; step < 6; ++step) {
        Frame(nullptr, 0.15f);
        const NiPoint3* positions = nullptr;
        const NiPoint3* normals = nullptr;
        ASSERT_TRUE(NiSkinInstance::GetDeformedVertices(*geometry, positions, normals));
        const NiPoint3 lift = spine->GetWorldTranslate() - pet->GetWorldTranslate() - actortest::kSpineBind;
        EXPECT_TRUE(pettest::PointNear(positions[0], corner + lift, 1e-3f)) << "step " << step;
        lowest = std::min(lowest, lift.z);
        highest = std::max(highest, lift.z);
    }
    EXPECT_GT(highest - lowest, 1.0f) << "the spine moved";
}

// The tail hangs on a bone the pet lacks: it stays as made while the vest beside it follows the pet.
TEST_F(KfmItemsDraw, ASkinWithABoneTheWearerLacksIsDrawnOnItsOwnSkeleton) {
    KfmActor* pet = Pet(*world_, "pet");
    pet->PlayAnimationByID(actortest::kReach);
    pet->AddSkinItem(Item("coat", "tailed.nif"), "coat");
    const Image image = Frame();
    EXPECT_TRUE(NearColour(PixelAt(image, NiPoint3(itemtest::kVestX, 0, 0) + kReach), kRed));
    EXPECT_TRUE(NearColour(PixelAt(image, NiPoint3(itemtest::kTailX, 0, 0)), kYellow));
}

// An item from another world takes the wearer's: its caption is queued there, and the world it
// came from may go first.
TEST_F(KfmItemsDraw, AnItemFromAnotherWorldShowsItsCaptionInTheWearersWorld) {
    World* other = static_cast<World*>(app_->CreateWorld("other"));
    ASSERT_NE(other, nullptr);
    KfmActor* rider = Pet(*other, "rider");
    rider->SetCaption("Rider", 100.0f, 0xFFFFFF00);
    KfmActor* pet = Pet(*world_, "pet");
    pet->AddAdornment(rider, "saddle", "body_dummy");
    EXPECT_EQ(rider->GetWorld(), static_cast<ActorWorld*>(world_));
    app_->DestroyWorld(other);

    Frame();
    camera_->GetCullingProcess()->Process(camera_->GetNiCamera(), world_->GetSceneRoot());
    const WorldTextQueue& texts = world_->GetScreenTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_STREQ(texts.Text(texts[0]), "Rider");
}

// A wearer in no world: its item then has none either, and a deferred item draws itself at once.
TEST_F(KfmItemsDraw, AnItemWornByAnActorOfNoWorldHasNoneAndIsStillDrawn) {
    const KfmActorPtr loner = new KfmActor;
    loner->SetModel(PathOf("data\\pet.kfm").c_str());
    NifActor* hat = Item("hat", "hat.nif");
    hat->SetDeferDraw();
    loner->AddAdornment(hat, "brim", "head_dummy");
    EXPECT_EQ(hat->GetWorld(), nullptr);
    EXPECT_EQ(world_->FindActor("hat"), nullptr);
    loner->SetCaption("Loner", 100.0f, 0xFFFFFF00);

    const Image image = Frame(loner);
    EXPECT_TRUE(NearColour(PixelAt(image, kHead), kGreen));
    const float ray[6] = {0.0f, 0.0f, 500.0f, 0.0f, 0.0f, -1.0f};
    NiPoint3 hit;
    EXPECT_EQ(hat->PickRay(ray, &hit), nullptr) << "no world, no picker";
}

}  // namespace
