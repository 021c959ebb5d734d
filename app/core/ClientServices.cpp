#include "app/core/ClientServices.h"

#include <atomic>

#include "platform/win/Windows.h"

namespace {

// Filled by the first successful lookup and kept for the process: the manager belongs to the
// executable, which outlives the library. Atomic because any thread may log.
std::atomic<IServiceInterfaceManager*> g_manager{nullptr};

}  // namespace

bool GetServiceManager(IServiceInterfaceManager** manager) {
    if (manager != nullptr)
        *manager = nullptr;
    IServiceInterfaceManager* cached = g_manager.load(std::memory_order_acquire);
    if (cached == nullptr) {
        const FARPROC proc = GetProcAddress(GetModuleHandleA(nullptr), "GetServiceInterfaceManager");
        if (proc != nullptr) {
            cached = reinterpret_cast<GetServiceInterfaceManagerProc>(proc)();
            // Racing first callers store the same value.
            g_manager.store(cached, std::memory_order_release);
        }
    }
    if (manager != nullptr)
        *manager = cached;
    return cached != nullptr;
}

bool GetNavigationSystemMgr(INavigationSystemMgr** cache) {
    IServiceInterfaceManager* manager = nullptr;
    if (!GetServiceManager(&manager))
        return false;
    auto* navigation = static_cast<INavigationSystemMgr*>(manager->GetInterface("INavigationSystemMgr"));
    if (cache != nullptr)
        *cache = navigation;
    return navigation != nullptr;
}
