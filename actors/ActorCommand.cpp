/*
 * Carries out actor work that had to be put off. Attach enters a command in its source's
 * dependents and its target's queue, and Detach takes it out of both. In between, Execute of the
 * matching kind replays the stored arguments on the target or the source and ends in
 * ActorCommand::Execute, which fires the optional callback. Names passed as C strings are copied
 * into the command, since the caller's text may be gone by the time it runs.
 */
#include "actors/ActorCommand.h"

#include "actors/PetActorInternal.h"

namespace {

// A std::string must not be built from a null pointer, so a null name is stored as an empty one.
const char* TextOf(const char* text) { return text ? text : ""; }

}  // namespace

ActorCommand::ActorCommand(PetActorInternal* target, PetActorInternal* source) : target_(target), source_(source) {}

ActorCommand::~ActorCommand() = default;

void ActorCommand::Execute() {
    if (callback_)
        callback_(this);
}

// The target's queue may hold the last reference, so it is left last: nothing here touches the
// command after that call.
void ActorCommand::Detach() {
    DetachFromSource();
    DetachFromTarget();
}

void ActorCommand::DetachFromSource() {
    if (source_)
        source_->RemoveDependent(this);
}

void ActorCommand::DetachFromTarget() {
    if (target_)
        target_->RemoveFromQueue(this);
}

void ActorCommand::Attach() {
    if (source_)
        source_->AppendDependent(this);
    if (target_)
        target_->AppendToQueue(this);
}

void UnhideTargetCallback(ActorCommand* command) {
    if (command && command->GetTarget())
        command->GetTarget()->SetAppCulled(false);
}

AddAdormentToActorCommand::AddAdormentToActorCommand(PetActorInternal* target, PetActorInternal* source,
                                                     const char* childName, const char* dummyName)
    : ActorCommand(target, source), childName_(TextOf(childName)), dummyName_(TextOf(dummyName)) {}

void AddAdormentToActorCommand::Execute() {
    target_->AddAdornmentImpl(PetActorInternal::ToHandle(source_), childName_.c_str(), dummyName_.c_str());
    // Runs after the item is hung, so a target unhidden by the callback already wears it.
    ActorCommand::Execute();
}

AddSkinItemCommand::AddSkinItemCommand(PetActorInternal* target, PetActorInternal* source, const char* nodeName)
    : ActorCommand(target, source), nodeName_(TextOf(nodeName)) {}

void AddSkinItemCommand::Execute() {
    target_->AddSkinItemImpl(PetActorInternal::ToHandle(source_), nodeName_.c_str());
    ActorCommand::Execute();
}

InitializeTrailEffectCommand::InitializeTrailEffectCommand(PetActorInternal* target, PetActorInternal* source,
                                                           const char* textureName)
    : ActorCommand(target, source), textureName_(TextOf(textureName)) {}

void InitializeTrailEffectCommand::Execute() {
    target_->AttachTrailEffect(textureName_.c_str());
    ActorCommand::Execute();
}

PlayAnimationByIDCommand::PlayAnimationByIDCommand(PetActorInternal* target, PetActorInternal* source,
                                                   uint32_t sequenceId)
    : ActorCommand(target, source), sequenceId_(sequenceId) {}

void PlayAnimationByIDCommand::Execute() {
    // Acts on the source, unlike the adornment kinds. KfmActor queues this command with itself as
    // both, so there the two are one actor.
    source_->PlayAnimationByIDImpl(sequenceId_);
    ActorCommand::Execute();
}

PlayDefaultAnimationCommand::PlayDefaultAnimationCommand(PetActorInternal* target, PetActorInternal* source)
    : ActorCommand(target, source) {}

void PlayDefaultAnimationCommand::Execute() {
    // No id is stored: the source looks up its default now, when its model's sequences can be
    // read.
    source_->PlayDefaultAnimationImpl();
    ActorCommand::Execute();
}

RemoveAdornmentCommand::RemoveAdornmentCommand(PetActorInternal* target, PetActorInternal* source, const char* nodeName)
    : ActorCommand(target, source), nodeName_(TextOf(nodeName)) {}

void RemoveAdornmentCommand::Execute() {
    target_->RemoveAdornmentImpl(nodeName_.c_str());
    ActorCommand::Execute();
}

RemoveAdornmentFromCommand::RemoveAdornmentFromCommand(PetActorInternal* target, PetActorInternal* source,
                                                       const char* dummyName)
    : ActorCommand(target, source), dummyName_(TextOf(dummyName)) {}

void RemoveAdornmentFromCommand::Execute() {
    target_->RemoveAdornmentFromImpl(dummyName_.c_str());
    ActorCommand::Execute();
}

SetTextureCommand::SetTextureCommand(PetActorInternal* target, PetActorInternal* source, NiTexturingProperty* property)
    : ActorCommand(target, source), property_(property) {}

void SetTextureCommand::Execute() {
    // The property goes only onto a source that is an NiNode; for another kind the callback still
    // runs.
    if (NiIsKindOf(NiNode, source_))
        source_->ApplyTexture(property_);
    ActorCommand::Execute();
}
