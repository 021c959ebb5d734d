#include "platform/engine/core/NiInit.h"

#include <mutex>
#include <vector>

namespace {

struct InitState {
    std::mutex m_kMutex;
    unsigned int m_uiInitCount = 0;
    std::vector<void (*)()> m_kShutdownFunctions;
};

InitState& GetState() {
    static InitState* state = new InitState;
    return *state;
}

}  // namespace

void NiInit() {
    InitState& state = GetState();
    std::lock_guard<std::mutex> lock(state.m_kMutex);
    ++state.m_uiInitCount;
}

void NiShutdown() {
    InitState& state = GetState();
    std::vector<void (*)()> functions;
    {
        std::lock_guard<std::mutex> lock(state.m_kMutex);
        if (state.m_uiInitCount == 0 || --state.m_uiInitCount != 0)
            return;
        functions.swap(state.m_kShutdownFunctions);
    }
    // Outside the lock: a function may release objects whose destructors register again.
    for (auto it = functions.rbegin(); it != functions.rend(); ++it)
        (*it)();
}

bool NiIsInitialized() {
    InitState& state = GetState();
    std::lock_guard<std::mutex> lock(state.m_kMutex);
    return state.m_uiInitCount != 0;
}

void NiAddShutdownFunction(void (*function)()) {
    if (!function)
        return;
    InitState& state = GetState();
    std::lock_guard<std::mutex> lock(state.m_kMutex);
    state.m_kShutdownFunctions.push_back(function);
}
