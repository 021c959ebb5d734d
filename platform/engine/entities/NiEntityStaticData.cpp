/*
 * Holds the three asset type names and logs the entity library's init and shutdown steps. The
 * standard handlers' pair also fills and empties the names; the other pairs only log. The
 * accessors therefore return the names "NIF", "KFM" and "KF" only between InitStandardHandlers and
 * ShutdownStandardHandlers.
 */
#include "platform/engine/entities/NiEntityStaticData.h"

#include "platform/engine/core/NiTestCallLog.h"

#include <string>

namespace {

NiFixedString g_kNIFAssetType;
NiFixedString g_kKFMAssetType;
NiFixedString g_kKFAssetType;

// The flag is tested here as well so that no string is built while the log is off. Log("init",
// "commands") records "entity init commands".
void Log(const char* step, const char* group) {
    if (NiTestCallLogIsOn())
        NiTestCallLogRecord((std::string("entity ") + step + " " + group).c_str());
}

}  // namespace

namespace NiEntityStaticData {

void InitGeneralEntity() { Log("init", "general entity"); }
void ShutdownGeneralEntity() { Log("shutdown", "general entity"); }
void InitCommands() { Log("init", "commands"); }
void ShutdownCommands() { Log("shutdown", "commands"); }
void InitSceneRootPointer() { Log("init", "scene root pointer"); }
void ShutdownSceneRootPointer() { Log("shutdown", "scene root pointer"); }
void InitStreamingAscii() { Log("init", "streaming ascii"); }
void ShutdownStreamingAscii() { Log("shutdown", "streaming ascii"); }
void InitComponents() { Log("init", "components"); }
void ShutdownComponents() { Log("shutdown", "components"); }
void InitPropertyTypes() { Log("init", "property types"); }
void ShutdownPropertyTypes() { Log("shutdown", "property types"); }
void InitInterfaces() { Log("init", "interfaces"); }
void ShutdownInterfaces() { Log("shutdown", "interfaces"); }

void InitStandardHandlers() {
    Log("init", "standard handlers");
    g_kNIFAssetType = "NIF";
    g_kKFMAssetType = "KFM";
    g_kKFAssetType = "KF";
}

void ShutdownStandardHandlers() {
    Log("shutdown", "standard handlers");
    // Emptied here instead of holding the names until static destruction.
    g_kNIFAssetType = NiFixedString();
    g_kKFMAssetType = NiFixedString();
    g_kKFAssetType = NiFixedString();
}

// These return the globals themselves, so a reference kept past shutdown sees the emptied name.
const NiFixedString& NIFAssetType() { return g_kNIFAssetType; }
const NiFixedString& KFMAssetType() { return g_kKFMAssetType; }
const NiFixedString& KFAssetType() { return g_kKFAssetType; }

}  // namespace NiEntityStaticData
