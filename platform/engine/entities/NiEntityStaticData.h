#pragma once
// Start-up and shutdown of the entity library's static data (fixed-string keys and messages), one
// pair per group. An application calls the start-ups in the order below and the shutdowns in the
// same order; each step is logged in the engine's global call log ("entity init <group>", "entity
// shutdown <group>"). After a shutdown the keys are empty; a new start-up makes them again.

#include "platform/engine/core/NiFixedString.h"

namespace NiEntityStaticData {

void InitGeneralEntity();
void ShutdownGeneralEntity();

// In this order after the general entity.
void InitCommands();  // undo and redo
void ShutdownCommands();
void InitSceneRootPointer();
void ShutdownSceneRootPointer();
void InitStreamingAscii();
void ShutdownStreamingAscii();
void InitComponents();
void ShutdownComponents();
void InitPropertyTypes();
void ShutdownPropertyTypes();
void InitInterfaces();  // entity and component interfaces
void ShutdownInterfaces();
void InitStandardHandlers();  // the NIF, KFM and KF asset handlers
void ShutdownStandardHandlers();

// The asset handlers' keys, "NIF", "KFM" and "KF", between InitStandardHandlers and its shutdown;
// empty outside.
const NiFixedString& NIFAssetType();
const NiFixedString& KFMAssetType();
const NiFixedString& KFAssetType();

}  // namespace NiEntityStaticData
