#pragma once
// A plug-in library loaded into the client's process for as long as its holder lives: loading runs
// the library's start-up code, and the holder's destruction unloads it again.

#include "platform/engine/core/NiObject.h"
#include "platform/win/Windows.h"

class Win32Dll : public NiObject {
    NiDeclareRTTI;

public:
    // Loads the library; a holder whose load failed keeps no module.
    explicit Win32Dll(const char* fileName);
    ~Win32Dll() override;

    // The address of a named export, or null.
    virtual FARPROC GetProcAddress(const char* exportName);

    // Null when the load failed.
    HMODULE GetModule() const { return module_; }

private:
    HMODULE module_;
};

NiSmartPointer(Win32Dll);
