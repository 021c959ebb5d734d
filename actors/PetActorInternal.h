#pragma once
// The common base of the actors: a scene node that its world files in one of its layers, ticks once
// per world update and tells of a device reset. The actor kinds derive from it.
//
// First version: the node and the world's two calls into it, both doing nothing. The actor
// interface the client holds, the commands and the actor kinds come with the actors.

#include "platform/engine/scene/NiNode.h"

class PetActorInternal : public NiNode {
    NiDeclareRTTI;

public:
    PetActorInternal();
    ~PetActorInternal() override;

    // The per-frame step of step seconds, from World::Update. It may call into the client, which may
    // create or destroy actors or the world meanwhile.
    virtual void TickByWorld(float step);
    // After the renderer has reset its device: the actor applies its textures again.
    virtual void OnDeviceReset();
};

NiSmartPointer(PetActorInternal);
