// The scene of a run and its script: the level, the pets with their captions and items, the NPCs
// of the level's tags, and the rounds of walks.

#include <cmath>
#include <cstdio>
#include <thread>

#include "GbkText.h"
#include "PetviewRun.h"
#include "tools/makedata/SampleDataNames.h"

namespace petview {

namespace {

constexpr float kFirstRoundAt = 0.5f;
// Every walk of a round ends well within it.
constexpr float kRoundSeconds = 12.0f;
constexpr float kActSeconds = 1.5f;
constexpr float kPetSpeed = 140.0f;
constexpr float kTravellerSpeed = 300.0f;
constexpr float kNpcSpeed = 90.0f;
constexpr uint16_t kPetKeyType = 1;
constexpr uint16_t kNpcKeyType = 2;
// The models of a run load within this much wall time.
constexpr std::chrono::seconds kLoadPatience(20);

constexpr float kTwoPi = 6.2831853f;

// The ring outside the town's gate where the pets stand and walk.
NiPoint3 RingCentre() { return NiPoint3(sampledata::kGateX + 550.0f, sampledata::kGateY - 100.0f, 0.0f); }

NiPoint3 RingPoint(int32_t index, int32_t count, float turn) {
    const float angle = kTwoPi * (static_cast<float>(index) / static_cast<float>(count) + turn);
    const float radius = 220.0f + 60.0f * static_cast<float>(index % 3);
    const NiPoint3 centre = RingCentre();
    return NiPoint3(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle), 0.0f);
}

// The first pet travels the long routes, round after round: through the gate into the town, out
// again, over the bridge across the ravine, and back.
const NiPoint3 kTravels[] = {
    {-2000.0f, 1150.0f, 0.0f},
    {sampledata::kGateX + 600.0f, sampledata::kGateY - 250.0f, 0.0f},
    {1500.0f, 0.0f, 0.0f},
    {sampledata::kGateX + 600.0f, sampledata::kGateY - 250.0f, 0.0f},
};

std::string DataFile(const char* name) {
    std::string file = sampledata::kDataPath;
    file += name;
    return file;
}

}  // namespace

// The level as the game loads it: the configuration first (it gives the world a new, empty path
// model and sets the main camera and light), then the level's models and sky, then its tag points.
void PetviewRun::LoadScene() {
    world_->LoadWorldConfig(sampledata::kWorldConfigFile);
    world_->LoadLevel(sampledata::kLevelFile);
    int32_t nextNpc = 0, nextPetEnter = 0;
    world_->LoadTagPoints(sampledata::kTagPointFile, &nextNpc, &nextPetEnter);
    const uint32_t models = world_->GetModelCount();
    std::printf("petview: the level has %u model%s; next NPC tag %d, next pet-enter tag %d\n", models,
                models == 1 ? "" : "s", nextNpc, nextPetEnter);
}

void PetviewRun::MakePets() {
    const std::string model = DataFile(sampledata::kPetModel);
    for (int32_t i = 0; i < options_.pets; ++i) {
        Walker pet;
        pet.name = "pet";
        pet.name += std::to_string(i + 1);
        pet.caption = ToGbk(sampledata::kPetNames[i % std::size(sampledata::kPetNames)]);
        pet.actor = world_->CreateActor(pet.name.c_str(), true, true, false);
        if (!pet.actor) {
            std::printf("petview: no actor for %s\n", pet.name.c_str());
            continue;
        }
        pet.id = 100 + static_cast<uint32_t>(i + 1);
        pet.type = kPetKeyType;
        pet.speed = i == 0 ? kTravellerSpeed : kPetSpeed;
        const NiPoint3 home = RingPoint(i, options_.pets, 0.0f);
        pet.home = pet.target = pet.walkEnd = Ground(home.x, home.y);
        pet.actor->SetModelAsync(model.c_str());
        pet.actor->SetPosition(&pet.home);
        pet.actor->SetYawDegrees(static_cast<float>(i) * 47.0f);
        pet.actor->SetMoveSpeed(pet.speed);
        pet.actor->SetNotifyArrival(1);
        pet.actor->BindHostObject(pet.id, pet.type);
        pet.actor->SetShadowVisible(true);
        pet.actor->SetCaption(pet.caption.c_str(), 120.0f, 0xFFFFF0A0);
        pet.actor->ShowCaption(true);
        pet.actor->PlayDefaultAnimation();
        walkers_.push_back(pet);
    }
    std::printf("petview: %zu of %d pets made\n", walkers_.size(), options_.pets);
}

// The NPCs stand at the level's NPC tags; the guard walks his round, the villager waves.
void PetviewRun::FindNpcs() {
    const struct {
        const char* name;
        const char* caption;
    } npcs[] = {{"npc_villager", sampledata::kVillagerName}, {"npc_guard", sampledata::kGuardName}};
    uint32_t id = 1;
    for (const auto& npc : npcs) {
        PetActor* actor = world_->FindActor(npc.name);
        if (!actor) {
            std::printf("petview: the level has no %s\n", npc.name);
            continue;
        }
        Walker walker;
        walker.name = npc.name;
        walker.caption = ToGbk(npc.caption);
        walker.actor = actor;
        walker.npc = true;
        walker.id = id++;
        walker.type = kNpcKeyType;
        walker.speed = kNpcSpeed;
        actor->GetPosition(&walker.home);
        walker.target = walker.walkEnd = walker.home;
        actor->SetMoveSpeed(walker.speed);
        actor->SetNotifyArrival(1);
        actor->BindHostObject(walker.id, walker.type);
        actor->SetCaption(walker.caption.c_str(), 140.0f, 0xFFA0E0FF);
        actor->ShowCaption(true);
        walkers_.push_back(walker);
    }
}

// The items load as actors of their own: the hat and the vest for the first two pets, the wand
// with its trail by the gate.
void PetviewRun::LoadItems() {
    for (const char* model : {sampledata::kHatModel, sampledata::kVestModel, sampledata::kWandModel}) {
        std::string name = "item_";
        name += std::to_string(items_.size() + 1);
        if (PetActor* actor = world_->CreateActor(name.c_str(), false, true, false)) {
            actor->SetModelAsync(DataFile(model).c_str());
            items_.push_back(actor);
        }
    }
}

// Once the pets and the items have loaded, the first pet wears the hat on its head's dummy and the
// second the vest in place of its coat; the wand takes its trail. Put on then, the items go on at
// once and nothing waits in a queue.
void PetviewRun::DressPets() {
    if (items_.size() < 3)
        return;
    if (walkers_.size() > 0 && !walkers_[0].npc)
        walkers_[0].actor->AddAdornment(items_[0], "hat", sampledata::kHatDummy);
    if (walkers_.size() > 1 && !walkers_[1].npc)
        walkers_[1].actor->AddSkinItem(items_[1], sampledata::kVestPart);
    PetActor* wand = items_[2];
    const NiPoint3 place = Ground(sampledata::kGateX + 250.0f, sampledata::kGateY + 250.0f);
    wand->SetPosition(&place);
    wand->InitializeTrailEffect(DataFile(sampledata::kTrailTexture).c_str());
}

void PetviewRun::WaitForLoads() {
    const auto start = std::chrono::steady_clock::now();
    while (PendingLoads() > 0 && std::chrono::steady_clock::now() - start < kLoadPatience) {
        world_->Update(0.001f);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("petview: models loaded in %.2fs, %d still loading\n", waited, PendingLoads());
}

int32_t PetviewRun::PendingLoads() const {
    int32_t pending = 0;
    for (const Walker& walker : walkers_)
        pending += !walker.actor->IsReady();
    for (PetActor* item : items_)
        pending += !item->IsReady();
    return pending;
}

void PetviewRun::RunScript(float) {
    for (Walker& walker : walkers_)
        FollowWalk(walker);
    if (time_ < kFirstRoundAt)
        return;
    const int32_t round = static_cast<int32_t>((time_ - kFirstRoundAt) / kRoundSeconds);
    if (round <= round_)
        return;
    round_ = round;
    int32_t pet = 0;
    for (Walker& walker : walkers_) {
        if (walker.npc) {
            if (walker.name == "npc_guard") {
                const NiPoint3 post = round % 2 == 0 ? walker.home + NiPoint3(0.0f, 300.0f, 0.0f) : walker.home;
                SendWalking(walker, post, false);
            } else {
                walker.actor->PlayAnimationByID(sampledata::kActSequence);
                walker.actUntil = time_ + kActSeconds;
            }
            continue;
        }
        if (pet == 0)
            SendWalking(walker, kTravels[round % std::size(kTravels)], true);
        else
            SendWalking(walker, RingPoint(pet, options_.pets, 0.3f * static_cast<float>(round + 1)), false);
        ++pet;
    }
}

void PetviewRun::SendWalking(Walker& walker, const NiPoint3& target, bool longRoute) {
    PetActor* actor = walker.actor;
    NiPoint3 from;
    actor->GetPosition(&from);
    walker.target = Ground(target.x, target.y);
    ++walker.walks;
    const bool going = longRoute ? actor->LongWalkTo(walker.target.x, walker.target.y)
                                 : actor->DefaultGenPath2(&from, &walker.target, 0);
    WalkPathInfo path{};
    if (actor->GetWalkPathInfo(&path))
        walker.walkEnd = NiPoint3(path.last.x, path.last.y, path.last.z);
    walker.walking = going && actor->IsWalking();
    if (walker.walking) {
        actor->PlayAnimationByID(sampledata::kWalkSequence);
        walker.actUntil = -1.0f;
    } else {
        actor->GetPosition(&walker.walkEnd);
        std::printf("petview: %s finds no way to (%.0f, %.0f)\n", walker.name.c_str(), target.x, target.y);
    }
}

// The end of the path a walker is on, and what it does once there: a jump (a wave for NPCs), then
// its idle.
void PetviewRun::FollowWalk(Walker& walker) {
    PetActor* actor = walker.actor;
    WalkPathInfo path{};
    if (actor->GetWalkPathInfo(&path))
        walker.walkEnd = NiPoint3(path.last.x, path.last.y, path.last.z);
    if (walker.walking && !actor->IsWalking()) {
        walker.walking = false;
        actor->PlayAnimationByID(sampledata::kActSequence);
        walker.actUntil = time_ + kActSeconds;
    } else if (!walker.walking && actor->IsWalking()) {
        // Sent by the user's click.
        walker.walking = true;
        actor->PlayAnimationByID(sampledata::kWalkSequence);
        walker.actUntil = -1.0f;
    }
    if (walker.actUntil >= 0.0f && time_ >= walker.actUntil) {
        walker.actUntil = -1.0f;
        actor->PlayDefaultAnimation();
    }
}

NiPoint3 PetviewRun::Ground(float x, float y) const {
    const float down[6] = {x, y, 10000.0f, 0.0f, 0.0f, -1.0f};
    float hit[3] = {x, y, 0.0f};
    if (!world_->PickTerrain(down, hit))
        return NiPoint3(x, y, 0.0f);
    return NiPoint3(hit[0], hit[1], hit[2]);
}

std::string PetviewRun::DescribeWalker(const Walker& walker) const {
    NiPoint3 at;
    walker.actor->GetPosition(&at);
    char text[96];
    std::snprintf(text, sizeof text, "%s(%.0f,%.0f,%.0f)%s", walker.name.c_str(), at.x, at.y, at.z,
                  walker.walking ? "walking" : (walker.actor->IsReady() ? "idle" : "loading"));
    return text;
}

}  // namespace petview
