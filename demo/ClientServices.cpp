/*
 * Answers the library's interface lookups by name and funnels the callbacks into one shared
 * ClientServices object. Log lines and actor reports take separate paths there: lines are filtered
 * by level, reports by comparison with the last one for the same id. Both are counted before
 * filtering, so the totals include what was never written. The adapter classes hold no state of
 * their own.
 */
#include "ClientServices.h"

#include <cstdio>
#include <cstring>
#include <utility>

namespace petview {

namespace {

const char* LevelName(int32_t level) {
    switch (level) {
        case 4:
            return "error";
        case 3:
            return "detail";
        case 2:
            return "progress";
        default:
            return "trace";
    }
}

class LogTrace final : public IKivLogTrace {
public:
    void Trace(int32_t category, const char* module, int32_t level, const char* text) override {
        ClientServices::Get().Trace(category, module, level, text);
    }
};

class ActionSystem final : public IActionSystemMgr {
public:
    bool OnActorStartMoving(ActorKey* key) override {
        Record("started moving", key);
        return true;
    }
    void OnActorArrived(ActorKey* key) override { Record("arrived", key); }
    void OnActorRotationFinished(ActorKey* key) override { Record("finished turning", key); }

private:
    static void Record(const char* what, const ActorKey* key) {
        // A null key is reported as 0/0, so such reports share the id 0 entry with the navigation
        // module's "query continue".
        ClientServices::Get().Record({"action", what, key ? key->id : 0, key ? key->type : uint16_t(0)});
    }
};

class NpcLogic final : public IKivNpcLogicModule {
public:
    void OnNpcArrived(uint32_t clientId) override { ClientServices::Get().Record({"npc", "arrived", clientId, 0}); }
};

class NavigationSystem final : public INavigationSystemMgr {
public:
    // Every leg of a long walk may go on.
    bool QueryContinue() override {
        ClientServices::Get().Record({"navigation", "query continue", 0, 0});
        return true;
    }
    void OnActorArrived(uint32_t clientId) override {
        ClientServices::Get().Record({"navigation", "arrived", clientId, 0});
    }
};

class ServiceManager final : public IServiceInterfaceManager {
public:
    void* GetInterface(const char* name) override {
        if (!name)
            return nullptr;
        // The caller gets a bare void*, so the cast to the interface matters: it fixes the address
        // to that of the base the name stands for. An unknown name gives null.
        if (std::strcmp(name, "IKivLogTrace") == 0)
            return static_cast<IKivLogTrace*>(&log_);
        if (std::strcmp(name, "IActionSystemMgr") == 0)
            return static_cast<IActionSystemMgr*>(&action_);
        if (std::strcmp(name, "IKivNpcLogicModule") == 0)
            return static_cast<IKivNpcLogicModule*>(&npc_);
        if (std::strcmp(name, "INavigationSystemMgr") == 0)
            return static_cast<INavigationSystemMgr*>(&navigation_);
        return nullptr;
    }

private:
    LogTrace log_;
    ActionSystem action_;
    NpcLogic npc_;
    NavigationSystem navigation_;
};

}  // namespace

ClientServices& ClientServices::Get() {
    // Built on the first call and kept until exit, so the adapters can reach it whenever a
    // callback comes.
    static ClientServices services;
    return services;
}

void ClientServices::Trace(int32_t category, const char* module, int32_t level, const char* text) {
    ++logLines_;
    if (level >= 4)
        ++errorLines_;
    // With the default level 2, a level 1 line stops here, already counted.
    if (level < logLevel_)
        return;
    // The library's lines end in a line feed of their own.
    std::string line = text ? text : "";
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    // The space belongs to the module: category 5 gives "[5 Act]" with module "Act" and "[5]" with
    // none.
    std::fprintf(stderr, "petview: %s [%d%s%s] %s\n", LevelName(level), category, module ? " " : "",
                 module ? module : "", line.c_str());
}

void ClientServices::Record(Report report) {
    ++reportCount_;
    // A walker facing its way is told so every step; the first of a run of the same report is
    // written, the rest only counted.
    auto last = lastReports_.find(report.id);
    // Only the latest report of an id is compared. "action arrived 7/2" twice prints once and
    // counts two; after "npc arrived 7/0" it prints again.
    if (last != lastReports_.end() && last->second.module == report.module && last->second.what == report.what &&
        last->second.type == report.type)
        return;
    std::printf("report: %s %s %u/%u\n", report.module.c_str(), report.what.c_str(), report.id,
                static_cast<unsigned>(report.type));
    // Must follow the printf, since the move empties the report's strings.
    lastReports_[report.id] = std::move(report);
}

}  // namespace petview

IServiceInterfaceManager* GetServiceInterfaceManager() {
    // The manager owns the modules whose pointers it hands out, so they stay valid until exit and
    // callers must not delete them.
    static petview::ServiceManager manager;
    return &manager;
}
