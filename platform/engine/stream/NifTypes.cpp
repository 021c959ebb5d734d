/*
 * Forwards one call to the six group registrars, objects first and textures last.
 */
#include "platform/engine/stream/NifTypeGroups.h"

void NiRegisterSceneStreamTypes() {
    NifRegisterObjectTypes();
    NifRegisterNodeTypes();
    NifRegisterGeometryTypes();
    NifRegisterPropertyTypes();
    NifRegisterEffectTypes();
    NifRegisterTextureTypes();
}
