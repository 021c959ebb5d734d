/*
 * Pairs one LoadLibraryA with one FreeLibrary; a null handle skips both the export lookup and the
 * unload.
 */
#include "app/Win32Dll.h"

NiImplementRTTI(Win32Dll, NiObject);

Win32Dll::Win32Dll(const char* fileName) : module_(fileName ? LoadLibraryA(fileName) : nullptr) {}

Win32Dll::~Win32Dll() {
    if (module_)
        FreeLibrary(module_);
}

FARPROC Win32Dll::GetProcAddress(const char* exportName) {
    return module_ && exportName ? ::GetProcAddress(module_, exportName) : nullptr;
}
