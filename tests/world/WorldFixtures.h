#pragma once
// Pieces the world tests share: actors that record what their world asks of them, and the test's
// way of filing them into a world's layers until the world makes actors of its own.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "actors/NifActor.h"
#include "platform/engine/animation/NiTimeController.h"
#include "platform/engine/scene/NiTriShape.h"
#include "world/World.h"

enum class Layer { Main, Toggle, Overlay };

// Files actors into a world's layers as the world's own creation does: the node named after the
// actor and attached under the layer's node (the main layer's under the actor node).
class WorldTestAccess {
public:
    static void File(World& world, Layer layer, PetActorInternal* actor, const char* name);
    // Takes the actor of that name out of its layer and its node; nothing when it is not filed.
    static void Unfile(World& world, Layer layer, const char* name);
    static size_t Count(World& world, Layer layer);
    static PetActor* CurrentActor(World& world) { return world.currentActor_; }
    static PetActorInternal* Sky(World& world) { return world.sky_; }

private:
    static World::ActorLayer& LayerOf(World& world, Layer layer);
    static NiNode* NodeOf(World& world, Layer layer);
};

namespace worldtest {

// An actor that appends "tick <name>" and "reset <name>" to a shared log, runs an optional step in its
// tick, and counts its own destruction.
class RecordingActor : public NifActor {
public:
    RecordingActor(std::vector<std::string>* log, int* destroyed = nullptr) : log_(log), destroyed_(destroyed) {}
    ~RecordingActor() override {
        if (destroyed_)
            ++*destroyed_;
    }

    void TickByWorld(float step) override {
        log_->push_back("tick " + std::string(GetName()));
        lastStep = step;
        if (onTick)
            onTick();
    }
    void OnDeviceReset() override { log_->push_back("reset " + std::string(GetName())); }

    std::function<void()> onTick;
    float lastStep = 0.0f;

private:
    std::vector<std::string>* log_;
    int* destroyed_;
};

NiSmartPointer(RecordingActor);

// Counts the updates that run its controllers: under the scene root, the scene updates.
class UpdateCounter : public NiTimeController {
    NiDeclareRTTI;

public:
    void Update(float) override { ++updates; }
    int updates = 0;
};

// A square of side 2 * half in the plane z, centred on (x, y), facing +z, with no properties.
NiTriShapePtr Quad(float x, float y, float z, float half);

// An uncompressed 32-bit TGA file, side x side texels of one colour.
std::string SolidTga(unsigned int side, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

}  // namespace worldtest
