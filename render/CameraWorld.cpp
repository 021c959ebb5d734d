/*
 * A checked cross-cast turns a world handle into its drawing interface.
 */
#include "render/CameraWorld.h"

#include "app/core/IWorld.h"

CameraWorld* CameraWorld::Of(IWorld* world) { return dynamic_cast<CameraWorld*>(world); }
