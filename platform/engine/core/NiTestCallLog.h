#pragma once
// The engine's global call log, a test hook: one ordered record of the steps the engine's areas take
// (renderer creation, frame steps and resets, ...), so that a test can check their order across
// areas. Thread-safe; costs one flag test while it is off.

#include <string>
#include <vector>

void NiTestCallLogStart();
void NiTestCallLogStop();  // the record is kept
bool NiTestCallLogIsOn();
std::vector<std::string> NiTestCallLogGet();
void NiTestCallLogClear();
// Adds an entry while the log is on; engine areas call this at each step they log.
void NiTestCallLogRecord(const char* entry);
