#pragma once
// The world as its actors reach it. Worlds make and file actors, so the world side links the actors
// and not the other way round: World implements this interface, and an actor keeps the one it lives
// in (not owned; null while it lives in none, and every use copes with that). Client thread only.

#include <cstdint>

class LongPathGrid;
class NiAVObject;
class NiPick;
class PathModel;
class PetActor;

class ActorWorld {
public:
    // The world's engine picker, shared with its own picks; each pick sets its own target.
    virtual NiPick& GetPicker() = 0;
    // The navigation model of the level, made when missing.
    virtual PathModel* GetPathModel() = 0;
    // The long-range grid, made and built over the world on first use.
    virtual LongPathGrid* GetLongPathGrid() = 0;
    // Queues the object to be culled and drawn after the scene of the draw in progress (a
    // reference is held until then). False once the deferred objects are being drawn: the caller
    // then draws itself as usual.
    virtual bool DeferDraw(NiAVObject* object) = 0;
    // Queues a text centred where the point (three floats) shows with the camera of the latest
    // draw, in an ARGB colour; the draw in progress shows it. False before the first draw and for a
    // point behind the camera.
    virtual bool AddScreenText(const float* point, const char* text, uint32_t colour) = 0;
    virtual void AddScreenTextShadowed(const float* point, const char* text, uint32_t colour,
                                       uint32_t shadowColour) = 0;
    // The client's flag: static tag markers are drawn, with their labels, only while it is set.
    virtual uint8_t GetUserFlag() = 0;
    // Takes the actor out of the world (its node and its layer entries), as when another actor
    // comes to wear it; an actor of another world is left alone.
    virtual void DestroyActor(PetActor* actor) = 0;

protected:
    ~ActorWorld() = default;
};
