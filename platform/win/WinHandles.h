#pragma once
// Kernel objects behind HANDLE values (semaphores, directory searches). A handle stays valid until
// it is closed; a thread still using the object keeps it alive past the close.

#include "platform/win/WinTypes.h"

#include <memory>

#define PETWIN_INTERNAL __attribute__((visibility("hidden")))

namespace petwin {

struct KernelObject {
    virtual ~KernelObject() = default;
};

// Files the object and returns its handle.
PETWIN_INTERNAL HANDLE OpenHandle(std::shared_ptr<KernelObject> object);
// The object behind an open handle, or null.
PETWIN_INTERNAL std::shared_ptr<KernelObject> LookUpHandle(HANDLE handle);
// Removes the handle and returns its object, or null when it was not open.
PETWIN_INTERNAL std::shared_ptr<KernelObject> CloseOpenHandle(HANDLE handle);

template <class T>
std::shared_ptr<T> LookUpHandleAs(HANDLE handle)
{
    return std::dynamic_pointer_cast<T>(LookUpHandle(handle));
}

}  // namespace petwin
