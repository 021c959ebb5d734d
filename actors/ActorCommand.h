#pragma once
// An actor operation that could not run yet. The command names its target, whose queue holds it
// (for most kinds the actor it acts on), and its source, which must be ready before it runs and
// lists it among its dependents; while it waits it stands in exactly those two lists, each holding
// a reference. The target runs it once, in queue order, when the source is ready; it is dropped
// unexecuted when either actor is destroyed first. Client thread only.

#include <string>

#include "platform/engine/core/NiPointer.h"
#include "platform/engine/core/NiRefObject.h"
#include "platform/engine/scene/NiTexturingProperty.h"

class PetActorInternal;

class ActorCommand : public NiRefObject {
public:
    // Called with the command once it has done its work.
    using Callback = void (*)(ActorCommand* command);

    // Neither actor is held: each holds the command while it stands in its list.
    ActorCommand(PetActorInternal* target, PetActorInternal* source);
    // The table: the engine object's destructor and self-deletion (DeleteThis), then these.
    ~ActorCommand() override;
    // The kind's call on its actor, then the callback when one is set.
    virtual void Execute();
    // From the source's dependents, then from the target's queue.
    virtual void Detach();
    virtual void DetachFromSource();
    virtual void DetachFromTarget();
    // Into the source's dependents and the target's queue, in that order.
    virtual void Attach();

    // Replaces the callback.
    void SetCallback(Callback callback) { callback_ = callback; }
    Callback GetCallback() const { return callback_; }
    PetActorInternal* GetTarget() const { return target_; }
    PetActorInternal* GetSource() const { return source_; }

protected:
    PetActorInternal* target_;
    PetActorInternal* source_;
    Callback callback_ = nullptr;
};

NiSmartPointer(ActorCommand);

// The one callback the actors install: the target is shown once its queue has run up to here.
void UnhideTargetCallback(ActorCommand* command);

// Hangs the source (the item) under the target's dummy node.
class AddAdormentToActorCommand : public ActorCommand {
public:
    AddAdormentToActorCommand(PetActorInternal* target, PetActorInternal* source, const char* childName,
                              const char* dummyName);
    void Execute() override;

private:
    std::string childName_;
    std::string dummyName_;
};

// Puts the source (the item) in place of the target's part of that name.
class AddSkinItemCommand : public ActorCommand {
public:
    AddSkinItemCommand(PetActorInternal* target, PetActorInternal* source, const char* nodeName);
    void Execute() override;

private:
    std::string nodeName_;
};

class InitializeTrailEffectCommand : public ActorCommand {
public:
    InitializeTrailEffectCommand(PetActorInternal* target, PetActorInternal* source, const char* textureName);
    void Execute() override;

private:
    std::string textureName_;
};

class PlayAnimationByIDCommand : public ActorCommand {
public:
    PlayAnimationByIDCommand(PetActorInternal* target, PetActorInternal* source, uint32_t sequenceId);
    void Execute() override;

private:
    uint32_t sequenceId_;
};

class PlayDefaultAnimationCommand : public ActorCommand {
public:
    PlayDefaultAnimationCommand(PetActorInternal* target, PetActorInternal* source);
    void Execute() override;
};

class RemoveAdornmentCommand : public ActorCommand {
public:
    RemoveAdornmentCommand(PetActorInternal* target, PetActorInternal* source, const char* nodeName);
    void Execute() override;

private:
    std::string nodeName_;
};

class RemoveAdornmentFromCommand : public ActorCommand {
public:
    RemoveAdornmentFromCommand(PetActorInternal* target, PetActorInternal* source, const char* dummyName);
    void Execute() override;

private:
    std::string dummyName_;
};

// The texturing of a static model. The property is held: its texture resource may replace it with
// another one before the command runs.
class SetTextureCommand : public ActorCommand {
public:
    SetTextureCommand(PetActorInternal* target, PetActorInternal* source, NiTexturingProperty* property);
    void Execute() override;

private:
    NiTexturingPropertyPtr property_;
};
