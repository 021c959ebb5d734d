#pragma once
// petview's side of the client services the library calls back into: the service-interface
// manager that the program exports as "GetServiceInterfaceManager", a log trace that writes to
// standard error, and the action, NPC-logic and navigation modules, which write the actors'
// reports in the order they arrive ("report: action arrived 101/1"), each repetition of a key's
// last report only counted.

#include <cstdint>
#include <string>
#include <unordered_map>

#include "app/PetEngine.h"

extern "C" __attribute__((visibility("default"))) IServiceInterfaceManager* GetServiceInterfaceManager();

namespace petview {

// One report of an actor to a module, e.g. "action: arrived 7/2".
struct Report {
    std::string module;  // "action", "npc" or "navigation"
    std::string what;
    uint32_t id = 0;
    uint16_t type = 0;
};

class ClientServices {
public:
    static ClientServices& Get();

    // Log lines below the level are counted, not written: 1 writes every line, 4 only failures.
    void SetLogLevel(int32_t level) { logLevel_ = level; }
    int32_t ErrorLines() const { return errorLines_; }
    int32_t LogLines() const { return logLines_; }
    size_t ReportCount() const { return reportCount_; }

    // Called by the interfaces.
    void Trace(int32_t category, const char* module, int32_t level, const char* text);
    void Record(Report report);

private:
    ClientServices() = default;

    int32_t logLevel_ = 2;
    int32_t errorLines_ = 0;
    int32_t logLines_ = 0;
    size_t reportCount_ = 0;
    // The last report of each key, to leave out its repetitions.
    std::unordered_map<uint32_t, Report> lastReports_;
};

}  // namespace petview
