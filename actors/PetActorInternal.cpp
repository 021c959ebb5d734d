#include "actors/PetActorInternal.h"

NiImplementRTTI(PetActorInternal, NiNode);

PetActorInternal::PetActorInternal() = default;

PetActorInternal::~PetActorInternal() = default;

void PetActorInternal::TickByWorld(float) {}

void PetActorInternal::OnDeviceReset() {}
