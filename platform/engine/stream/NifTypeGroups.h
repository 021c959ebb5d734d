#pragma once
// The groups of scene classes the stream registers when its registry is first used.

void NifRegisterObjectTypes();
void NifRegisterNodeTypes();
void NifRegisterGeometryTypes();
void NifRegisterPropertyTypes();
void NifRegisterEffectTypes();
void NifRegisterTextureTypes();

// All of them; called by the registry.
void NiRegisterSceneStreamTypes();
