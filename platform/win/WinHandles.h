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
// Removes the handle and returns its object when it is open and of the kind isKind accepts, else
// null. The kind is checked under the table's lock, so that a handle closed and reused by another
// thread in between is never closed as the wrong kind.
PETWIN_INTERNAL std::shared_ptr<KernelObject> CloseOpenHandle(HANDLE handle, bool (*isKind)(const KernelObject&));

template <class T>
std::shared_ptr<T> LookUpHandleAs(HANDLE handle) {
    return std::dynamic_pointer_cast<T>(LookUpHandle(handle));
}

template <class T>
bool CloseOpenHandleAs(HANDLE handle) {
    return CloseOpenHandle(handle, [](const KernelObject& object) {
               return dynamic_cast<const T*>(&object) != nullptr;
           }) != nullptr;
}

}  // namespace petwin
