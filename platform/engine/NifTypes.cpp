/*
 * Fills the stream's type registry by calling each group's registration in turn.
 */
#include "platform/engine/NifTypeGroups.h"

void NiRegisterSceneStreamTypes() {
    NifRegisterObjectTypes();
    NifRegisterNodeTypes();
    NifRegisterGeometryTypes();
    NifRegisterPropertyTypes();
    NifRegisterEffectTypes();
    NifRegisterTextureTypes();
}
