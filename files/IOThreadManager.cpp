#include "files/IOThreadManager.h"

IOThreadManager* IOThreadManager::GetInstance() {
    static IOThreadManager instance;
    return &instance;
}

// No thread runs yet, so there is nothing to stop.
void IOThreadManager::Shutdown() {}
