#include "app/EngineLibraries.h"

#include "files/CResource.h"

namespace {
bool g_entityLibrariesUp = false;
}

void InitEntityLibraries() {
    if (g_entityLibrariesUp) return;
    g_entityLibrariesUp = true;
    CResource::CreateInstance();
}

void ShutdownEntityLibraries() {
    if (!g_entityLibrariesUp) return;
    g_entityLibrariesUp = false;
    CResource::DestroyInstance();
}
