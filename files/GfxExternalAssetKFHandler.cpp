/*
 * Creates the KF handler, whose loading comes from the engine's base.
 */
#include "files/GfxExternalAssetKFHandler.h"

GfxExternalAssetKFHandler::~GfxExternalAssetKFHandler() = default;

NiExternalAssetHandler* GfxExternalAssetKFHandler::Create() { return new GfxExternalAssetKFHandler; }
