#pragma once
// The client side that every test executable carries: the export "GetServiceInterfaceManager" and
// one stable manager behind it, handing out recording fakes of the client's interfaces. Every call
// the library makes on them lands, in order, in one log. Before each test the client is reset: every
// interface present, the log empty, the scripted answers cleared.
//
// The log stands in for the game client's own bookkeeping, which costs the library nothing: a call
// is kept as a small fixed record with its strings packed in one buffer, without an allocation once
// the log has grown, and turned into ClientCall values only when a test reads it.

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/core/ClientInterfaces.h"

extern "C" IServiceInterfaceManager* GetServiceInterfaceManager();

namespace pettest {

// The interfaces a test can withdraw. Without the manager the export returns null.
enum class ClientPart { Manager, LogTrace, ActionSystem, NpcLogic, NavigationSystem };

struct ClientCall {
    enum class Op {
        GetInterface,             // name
        Trace,                    // category, module, level, text
        OnActorStartMoving,       // key
        OnActorArrived,           // key
        OnActorRotationFinished,  // key
        OnNpcArrived,             // clientId
        NavOnActorArrived,        // clientId
        QueryContinue,
    };
    Op op = Op::GetInterface;
    std::string name;
    int32_t category = 0;
    bool hasModule = false;
    std::string module;
    int32_t level = 0;
    std::string text;
    ActorKey key{};
    uint32_t clientId = 0;

    // One line, e.g. "IActionSystemMgr::OnActorArrived(7, 2)", "Trace(0, null, 1, ...)".
    std::string Describe() const;
};

class RecordingClient {
public:
    static RecordingClient& Get() {
        static RecordingClient client;
        return client;
    }

    // Every interface present, log and lookup counts cleared, answers back to their defaults.
    void Reset();

    void SetPresent(ClientPart part, bool present);
    bool IsPresent(ClientPart part) const;

    // Answers of OnActorStartMoving / QueryContinue: the scripted ones in order, then `thereafter`.
    void ScriptStartMoving(std::vector<bool> answers, bool thereafter = true);
    void ScriptQueryContinue(std::vector<bool> answers, bool thereafter = true);

    // The whole ordered log, and views of it.
    std::vector<ClientCall> Calls() const;
    std::vector<ClientCall> Traces() const;
    // Describe() of every call; interface lookups only when asked for.
    std::vector<std::string> Log(bool withLookups = false) const;
    void ClearLog();

    int GetInterfaceCount() const;
    int ExportCount() const;

    IServiceInterfaceManager* Manager();
    IKivLogTrace* LogTrace();
    IActionSystemMgr* ActionSystem();
    IKivNpcLogicModule* NpcLogic();
    INavigationSystemMgr* NavigationSystem();

    // Called by the fakes.
    void Record(ClientCall call);
    void RecordTrace(int32_t category, const char* module, int32_t level, const char* text);
    void RecordKey(ClientCall::Op op, const ActorKey* key);
    void RecordId(ClientCall::Op op, uint32_t clientId);
    bool NextAnswer(ClientCall::Op op);
    void* Lookup(const char* name);
    IServiceInterfaceManager* Export();

private:
    // Where one of a call's strings lies in chars_.
    struct Span {
        uint32_t offset = 0;
        uint32_t length = 0;
    };
    // One call as kept: ClientCall's fields, its strings as spans.
    struct Entry {
        ClientCall::Op op = ClientCall::Op::GetInterface;
        bool hasModule = false;
        int32_t category = 0;
        int32_t level = 0;
        ActorKey key{};
        uint32_t clientId = 0;
        Span name;
        Span module;
        Span text;
    };

    RecordingClient() = default;

    // A lock held for a few stores at a time: cheaper than a mutex, and what the log's callers pay
    // on every call.
    class SpinLock {
    public:
        void lock() {
            while (held_.exchange(true, std::memory_order_acquire)) {
                while (held_.load(std::memory_order_relaxed))
                    std::this_thread::yield();
            }
        }
        void unlock() { held_.store(false, std::memory_order_release); }

    private:
        std::atomic<bool> held_{false};
    };

    // Both under mutex_.
    Span Keep(const char* text, size_t length);
    ClientCall Expand(const Entry& entry) const;

    mutable SpinLock mutex_;
    bool present_[5] = {true, true, true, true, true};
    std::vector<Entry> entries_;
    std::string chars_;
    std::deque<bool> startMovingScript_;
    bool startMovingThereafter_ = true;
    std::deque<bool> queryContinueScript_;
    bool queryContinueThereafter_ = true;
    int getInterfaceCount_ = 0;
    int exportCount_ = 0;
};

}  // namespace pettest
