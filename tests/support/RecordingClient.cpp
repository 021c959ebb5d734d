#include "tests/support/RecordingClient.h"

#include <gtest/gtest.h>

#include <cstring>

namespace pettest {
namespace {

bool NameIs(const char* name, const char* wanted) { return name != nullptr && std::strcmp(name, wanted) == 0; }

ClientCall MakeCall(ClientCall::Op op) {
    ClientCall call;
    call.op = op;
    return call;
}

ClientCall KeyCall(ClientCall::Op op, const ActorKey* key) {
    ClientCall call = MakeCall(op);
    if (key != nullptr)
        call.key = *key;
    return call;
}

ClientCall IdCall(ClientCall::Op op, uint32_t clientId) {
    ClientCall call = MakeCall(op);
    call.clientId = clientId;
    return call;
}

class FakeLogTrace final : public IKivLogTrace {
public:
    void Trace(int32_t category, const char* module, int32_t level, const char* text) override {
        ClientCall call = MakeCall(ClientCall::Op::Trace);
        call.category = category;
        call.hasModule = module != nullptr;
        if (module != nullptr)
            call.module = module;
        call.level = level;
        if (text != nullptr)
            call.text = text;
        RecordingClient::Get().Record(std::move(call));
    }
};

class FakeActionSystem final : public IActionSystemMgr {
public:
    bool OnActorStartMoving(ActorKey* key) override {
        RecordingClient::Get().Record(KeyCall(ClientCall::Op::OnActorStartMoving, key));
        return RecordingClient::Get().NextAnswer(ClientCall::Op::OnActorStartMoving);
    }
    void OnActorArrived(ActorKey* key) override {
        RecordingClient::Get().Record(KeyCall(ClientCall::Op::OnActorArrived, key));
    }
    void OnActorRotationFinished(ActorKey* key) override {
        RecordingClient::Get().Record(KeyCall(ClientCall::Op::OnActorRotationFinished, key));
    }
};

class FakeNpcLogic final : public IKivNpcLogicModule {
public:
    void OnNpcArrived(uint32_t clientId) override {
        RecordingClient::Get().Record(IdCall(ClientCall::Op::OnNpcArrived, clientId));
    }
};

class FakeNavigationSystem final : public INavigationSystemMgr {
public:
    bool QueryContinue() override {
        RecordingClient::Get().Record(MakeCall(ClientCall::Op::QueryContinue));
        return RecordingClient::Get().NextAnswer(ClientCall::Op::QueryContinue);
    }
    void OnActorArrived(uint32_t clientId) override {
        RecordingClient::Get().Record(IdCall(ClientCall::Op::NavOnActorArrived, clientId));
    }
};

class FakeManager final : public IServiceInterfaceManager {
public:
    void* GetInterface(const char* name) override { return RecordingClient::Get().Lookup(name); }
};

// The objects live for the whole process: the library caches the manager it was handed.
FakeManager g_manager;
FakeLogTrace g_logTrace;
FakeActionSystem g_actionSystem;
FakeNpcLogic g_npcLogic;
FakeNavigationSystem g_navigationSystem;

size_t Index(ClientPart part) { return static_cast<size_t>(part); }

// Gives every test a fresh client.
class ResetBeforeEachTest final : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { RecordingClient::Get().Reset(); }
};

const bool g_listenerInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetBeforeEachTest);
    return true;
}();

}  // namespace

std::string ClientCall::Describe() const {
    // GCC 12 at -O3 reports a false -Wrestrict inside std::string's operator+ here (its bug 105651).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    const std::string keyArgs = "(" + std::to_string(key.id) + ", " + std::to_string(key.type) + ")";
    const std::string idArgs = "(" + std::to_string(clientId) + ")";
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    switch (op) {
        case Op::GetInterface:
            return "GetInterface(" + name + ")";
        case Op::Trace:
            return "Trace(" + std::to_string(category) + ", " + (hasModule ? module : "null") + ", " +
                   std::to_string(level) + ", " + text + ")";
        case Op::OnActorStartMoving:
            return "IActionSystemMgr::OnActorStartMoving" + keyArgs;
        case Op::OnActorArrived:
            return "IActionSystemMgr::OnActorArrived" + keyArgs;
        case Op::OnActorRotationFinished:
            return "IActionSystemMgr::OnActorRotationFinished" + keyArgs;
        case Op::OnNpcArrived:
            return "IKivNpcLogicModule::OnNpcArrived" + idArgs;
        case Op::NavOnActorArrived:
            return "INavigationSystemMgr::OnActorArrived" + idArgs;
        case Op::QueryContinue:
            return "INavigationSystemMgr::QueryContinue()";
    }
    return "?";
}

RecordingClient& RecordingClient::Get() {
    static RecordingClient client;
    return client;
}

void RecordingClient::Reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (bool& present : present_)
        present = true;
    calls_.clear();
    startMovingScript_.clear();
    startMovingThereafter_ = true;
    queryContinueScript_.clear();
    queryContinueThereafter_ = true;
    getInterfaceCount_ = 0;
    exportCount_ = 0;
}

void RecordingClient::SetPresent(ClientPart part, bool present) {
    std::lock_guard<std::mutex> lock(mutex_);
    present_[Index(part)] = present;
}

bool RecordingClient::IsPresent(ClientPart part) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return present_[Index(part)];
}

void RecordingClient::ScriptStartMoving(std::vector<bool> answers, bool thereafter) {
    std::lock_guard<std::mutex> lock(mutex_);
    startMovingScript_.assign(answers.begin(), answers.end());
    startMovingThereafter_ = thereafter;
}

void RecordingClient::ScriptQueryContinue(std::vector<bool> answers, bool thereafter) {
    std::lock_guard<std::mutex> lock(mutex_);
    queryContinueScript_.assign(answers.begin(), answers.end());
    queryContinueThereafter_ = thereafter;
}

std::vector<ClientCall> RecordingClient::Calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

std::vector<ClientCall> RecordingClient::Traces() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<ClientCall> traces;
    for (const ClientCall& call : calls_) {
        if (call.op == ClientCall::Op::Trace)
            traces.push_back(call);
    }
    return traces;
}

std::vector<std::string> RecordingClient::Log(bool withLookups) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> lines;
    for (const ClientCall& call : calls_) {
        if (withLookups || call.op != ClientCall::Op::GetInterface)
            lines.push_back(call.Describe());
    }
    return lines;
}

void RecordingClient::ClearLog() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
}

int RecordingClient::GetInterfaceCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return getInterfaceCount_;
}

int RecordingClient::ExportCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return exportCount_;
}

IServiceInterfaceManager* RecordingClient::Manager() { return &g_manager; }
IKivLogTrace* RecordingClient::LogTrace() { return &g_logTrace; }
IActionSystemMgr* RecordingClient::ActionSystem() { return &g_actionSystem; }
IKivNpcLogicModule* RecordingClient::NpcLogic() { return &g_npcLogic; }
INavigationSystemMgr* RecordingClient::NavigationSystem() { return &g_navigationSystem; }

void RecordingClient::Record(ClientCall call) {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back(std::move(call));
}

bool RecordingClient::NextAnswer(ClientCall::Op op) {
    std::lock_guard<std::mutex> lock(mutex_);
    const bool startMoving = op == ClientCall::Op::OnActorStartMoving;
    std::deque<bool>& script = startMoving ? startMovingScript_ : queryContinueScript_;
    if (script.empty())
        return startMoving ? startMovingThereafter_ : queryContinueThereafter_;
    const bool answer = script.front();
    script.pop_front();
    return answer;
}

void* RecordingClient::Lookup(const char* name) {
    ClientCall call = MakeCall(ClientCall::Op::GetInterface);
    if (name != nullptr)
        call.name = name;
    std::lock_guard<std::mutex> lock(mutex_);
    ++getInterfaceCount_;
    calls_.push_back(std::move(call));
    if (NameIs(name, "IKivLogTrace") && present_[Index(ClientPart::LogTrace)]) {
        return static_cast<IKivLogTrace*>(&g_logTrace);
    }
    if (NameIs(name, "IActionSystemMgr") && present_[Index(ClientPart::ActionSystem)]) {
        return static_cast<IActionSystemMgr*>(&g_actionSystem);
    }
    if (NameIs(name, "IKivNpcLogicModule") && present_[Index(ClientPart::NpcLogic)]) {
        return static_cast<IKivNpcLogicModule*>(&g_npcLogic);
    }
    if (NameIs(name, "INavigationSystemMgr") && present_[Index(ClientPart::NavigationSystem)]) {
        return static_cast<INavigationSystemMgr*>(&g_navigationSystem);
    }
    return nullptr;
}

IServiceInterfaceManager* RecordingClient::Export() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++exportCount_;
    return present_[Index(ClientPart::Manager)] ? &g_manager : nullptr;
}

}  // namespace pettest

extern "C" __attribute__((visibility("default"))) IServiceInterfaceManager* GetServiceInterfaceManager() {
    return pettest::RecordingClient::Get().Export();
}
