#include "platform/engine/NifTypeGroups.h"

void NiRegisterSceneStreamTypes() {
    NifRegisterObjectTypes();
}
