#include "app/core/LogTrace.h"

#include <cstdarg>
#include <cstdio>

#include "app/core/ClientServices.h"

void LogTrace(int32_t category, const char* module, int32_t level, const char* format, ...) {
    IServiceInterfaceManager* manager = nullptr;
    if (!GetServiceManager(&manager))
        return;
    // Looked up anew for every line: the client may withdraw its log at any time.
    auto* trace = static_cast<IKivLogTrace*>(manager->GetInterface("IKivLogTrace"));
    if (trace == nullptr)
        return;

    char text[512] = {};
    if (format != nullptr) {
        va_list args;
        va_start(args, format);
        if (std::vsnprintf(text, sizeof text, format, args) < 0)
            text[0] = '\0';
        va_end(args);
    }
    trace->Trace(category, module, level, text);
}
