#pragma once
// The groups of scene classes the stream registers when its registry is first used.

void NifRegisterObjectTypes();

// All of them; called by the registry.
void NiRegisterSceneStreamTypes();
