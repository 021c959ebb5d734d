#pragma once
// The library's log: one printf-formatted line to the client's "IKivLogTrace".
//   category: 0 resource-cache progress, command-queue anomalies and path details, 4 load failures,
//             6 actor turns
//   module:   a tag such as "ModelMgr", or null
//   level:    4 failures and anomalies, 3 details, 2 progress, 1 traces
// Lines are cut at 511 characters. Nothing is formatted, and nothing logged, while the client
// offers no log trace.

#include <cstdint>

void LogTrace(int32_t category, const char* module, int32_t level, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
