#pragma once
// The library's way back into the client: the service-interface manager behind the client
// executable's export "GetServiceInterfaceManager", and the interfaces it hands out by name.
// Interfaces are used and dropped; the library takes no reference on them.

#include "app/core/ClientInterfaces.h"

// Sets *manager (when not null) to the client's manager, fetching it from the export while none is
// cached. True when the client offers one; without one the lookup is tried again on the next call.
bool GetServiceManager(IServiceInterfaceManager** manager);

// Asks the manager for "INavigationSystemMgr" into *cache (when not null). False when there is no
// manager or no such interface.
bool GetNavigationSystemMgr(INavigationSystemMgr** cache);
