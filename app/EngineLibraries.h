#pragma once
// The start-up and shutdown of the engine's entity library with the game's own asset handlers, and
// of the library's file access (CResource with the pack file system and the engine file hooks).
// Each runs at most once between the other; a start-up after a shutdown runs again in full.

#include "platform/engine/entities/NiEntityInterface.h"
#include "platform/engine/entities/NiExternalAssetHandler.h"

void InitEntityLibraries();
void ShutdownEntityLibraries();

// The entity factories while the entity library is up; null outside.
NiEntityStreamingFactory* GetEntityStreamingFactory();
NiExternalAssetHandlerFactory* GetExternalAssetHandlerFactory();
NiEntityPropertyInterfaceFactory* GetEntityPropertyInterfaceFactory();

// Made with the engine allocator in this order, and deleted in the same order.
void CreateEntityFactories();
void DestroyEntityFactories();
// The entity classes in the factories: the ASCII scene streaming, the game's asset handlers, then
// the engine's components and general entity.
void RegisterEntityClasses();
// The game's handler under the key of the engine's handler for its asset type.
void RegisterGfxKFHandler(NiExternalAssetHandlerFactory* factory);
void RegisterGfxNIFHandler(NiExternalAssetHandlerFactory* factory);
void RegisterGfxKFMHandler(NiExternalAssetHandlerFactory* factory);
