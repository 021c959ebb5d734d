#include "app/core/LogTrace.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "app/core/ClientServices.h"

namespace {

// Lines are cut to one less than this.
constexpr size_t kLineSize = 512;

}  // namespace

void LogTrace(int32_t category, const char* module, int32_t level, const char* format, ...) {
    IServiceInterfaceManager* manager = nullptr;
    if (!GetServiceManager(&manager))
        return;
    // Looked up anew for every line: the client may withdraw its log at any time.
    auto* trace = static_cast<IKivLogTrace*>(manager->GetInterface("IKivLogTrace"));
    if (trace == nullptr)
        return;

    if (format == nullptr) {
        trace->Trace(category, module, level, "");
        return;
    }
    // A line without conversions goes out as it stands, with nothing to format.
    const size_t plain = std::strcspn(format, "%");
    if (format[plain] == '\0' && plain < kLineSize) {
        trace->Trace(category, module, level, format);
        return;
    }
    char text[kLineSize];
    va_list args;
    va_start(args, format);
    if (std::vsnprintf(text, sizeof text, format, args) < 0)
        text[0] = '\0';
    va_end(args);
    trace->Trace(category, module, level, text);
}
