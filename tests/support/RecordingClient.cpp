/*
 * Plays the client for the tests: the exported function hands out a manager, the manager finds
 * fake interfaces by name, and each fake passes its calls on to RecordingClient. Calls are stored
 * as small entries whose text lies in one shared character buffer, and become ClientCall values
 * only when a test reads them. Tests choose which parts are present and script the two calls that
 * return an answer. One lock guards all of this state, and a listener resets it before each test.
 */
#include "tests/support/RecordingClient.h"

#include <gtest/gtest.h>

#include <cstring>

namespace pettest {
namespace {

// Like the other fakes it holds no state, so Reset can renew the client while the pointers already
// handed out stay good.
class FakeLogTrace final : public IKivLogTrace {
public:
    void Trace(int32_t category, const char* module, int32_t level, const char* text) override {
        RecordingClient::Get().RecordTrace(category, module, level, text);
    }
};

class FakeActionSystem final : public IActionSystemMgr {
public:
    bool OnActorStartMoving(ActorKey* key) override {
        RecordingClient& client = RecordingClient::Get();
        // Recorded whatever the answer will be, so a refused start shows in the log too.
        client.RecordKey(ClientCall::Op::OnActorStartMoving, key);
        return client.NextAnswer(ClientCall::Op::OnActorStartMoving);
    }
    void OnActorArrived(ActorKey* key) override {
        RecordingClient::Get().RecordKey(ClientCall::Op::OnActorArrived, key);
    }
    void OnActorRotationFinished(ActorKey* key) override {
        RecordingClient::Get().RecordKey(ClientCall::Op::OnActorRotationFinished, key);
    }
};

class FakeNpcLogic final : public IKivNpcLogicModule {
public:
    void OnNpcArrived(uint32_t clientId) override {
        RecordingClient::Get().RecordId(ClientCall::Op::OnNpcArrived, clientId);
    }
};

class FakeNavigationSystem final : public INavigationSystemMgr {
public:
    bool QueryContinue() override {
        RecordingClient& client = RecordingClient::Get();
        // The call has no argument; the 0 only fills the entry, and Describe leaves it out.
        client.RecordId(ClientCall::Op::QueryContinue, 0);
        return client.NextAnswer(ClientCall::Op::QueryContinue);
    }
    void OnActorArrived(uint32_t clientId) override {
        // IActionSystemMgr has an OnActorArrived as well, so this one has its own op to keep the
        // two apart in the log.
        RecordingClient::Get().RecordId(ClientCall::Op::NavOnActorArrived, clientId);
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

// The interfaces handed out by name, each while its part is present.
struct Offered {
    const char* name;
    // Characters without the terminator, 12 for "IKivLogTrace". Lookup compares this first, so a
    // wrong count makes the interface impossible to find.
    size_t length;
    ClientPart part;
    // Must be converted to the interface type before it becomes a void pointer, as the casts in
    // the table do, because a void pointer can only be cast back to the type it came from.
    void* object;
};
// ClientPart::Manager has no row here: its presence is checked in Export.
const Offered kOffered[] = {
    {"IKivLogTrace", 12, ClientPart::LogTrace, static_cast<IKivLogTrace*>(&g_logTrace)},
    {"IActionSystemMgr", 16, ClientPart::ActionSystem, static_cast<IActionSystemMgr*>(&g_actionSystem)},
    {"IKivNpcLogicModule", 18, ClientPart::NpcLogic, static_cast<IKivNpcLogicModule*>(&g_npcLogic)},
    {"INavigationSystemMgr", 20, ClientPart::NavigationSystem, static_cast<INavigationSystemMgr*>(&g_navigationSystem)},
};

// Gives every test a fresh client.
class ResetBeforeEachTest final : public ::testing::EmptyTestEventListener {
    // gtest calls this before it builds the fixture, so what a fixture's SetUp scripts is kept for
    // the test.
    void OnTestStart(const ::testing::TestInfo&) override { RecordingClient::Get().Reset(); }
};

// The variable exists for its initializer, which installs the listener during static
// initialization. gtest takes ownership of the listener.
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
    // There is no default, so a compiler that warns about unhandled enumerators points here when
    // an op is added.
    switch (op) {
        case Op::GetInterface:
            return "GetInterface(" + name + ")";
        case Op::Trace:
            // A null module prints as null and an empty one as nothing: "Trace(3, null, 1, hi)"
            // against "Trace(3, , 1, hi)".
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

void RecordingClient::Reset() {
    std::lock_guard<SpinLock> lock(mutex_);
    // A fresh client offers every part and, with both scripts empty, answers true to every call.
    for (bool& present : present_)
        present = true;
    entries_.clear();
    chars_.clear();
    startMovingScript_.clear();
    startMovingThereafter_ = true;
    queryContinueScript_.clear();
    queryContinueThereafter_ = true;
    getInterfaceCount_ = 0;
    exportCount_ = 0;
}

// Affects later lookups only; an interface fetched earlier still works and still records.
void RecordingClient::SetPresent(ClientPart part, bool present) {
    std::lock_guard<SpinLock> lock(mutex_);
    present_[Index(part)] = present;
}

bool RecordingClient::IsPresent(ClientPart part) const {
    std::lock_guard<SpinLock> lock(mutex_);
    return present_[Index(part)];
}

// Each call takes one answer from the front, and thereafter serves once they run out: {false,
// true} with false gives false, true, false, false and so on. Answers left from an earlier script
// are dropped.
void RecordingClient::ScriptStartMoving(std::vector<bool> answers, bool thereafter) {
    std::lock_guard<SpinLock> lock(mutex_);
    startMovingScript_.assign(answers.begin(), answers.end());
    startMovingThereafter_ = thereafter;
}

// This queue is separate, so QueryContinue never uses up an answer meant for OnActorStartMoving.
void RecordingClient::ScriptQueryContinue(std::vector<bool> answers, bool thereafter) {
    std::lock_guard<SpinLock> lock(mutex_);
    queryContinueScript_.assign(answers.begin(), answers.end());
    queryContinueThereafter_ = thereafter;
}

// The copies own their strings, so they outlive a later ClearLog or Reset.
std::vector<ClientCall> RecordingClient::Calls() const {
    std::lock_guard<SpinLock> lock(mutex_);
    std::vector<ClientCall> calls;
    calls.reserve(entries_.size());
    for (const Entry& entry : entries_)
        calls.push_back(Expand(entry));
    return calls;
}

std::vector<ClientCall> RecordingClient::Traces() const {
    std::lock_guard<SpinLock> lock(mutex_);
    std::vector<ClientCall> traces;
    for (const Entry& entry : entries_) {
        if (entry.op == ClientCall::Op::Trace)
            traces.push_back(Expand(entry));
    }
    return traces;
}

std::vector<std::string> RecordingClient::Log(bool withLookups) const {
    std::lock_guard<SpinLock> lock(mutex_);
    std::vector<std::string> lines;
    for (const Entry& entry : entries_) {
        // Tested before Expand, so a skipped lookup builds no strings.
        if (withLookups || entry.op != ClientCall::Op::GetInterface)
            lines.push_back(Expand(entry).Describe());
    }
    return lines;
}

// Presence, scripts and both counters are kept, so GetInterfaceCount may exceed the lookups left
// in the log.
void RecordingClient::ClearLog() {
    std::lock_guard<SpinLock> lock(mutex_);
    // Both go together, since the entries hold offsets into chars_.
    entries_.clear();
    chars_.clear();
}

int RecordingClient::GetInterfaceCount() const {
    std::lock_guard<SpinLock> lock(mutex_);
    return getInterfaceCount_;
}

int RecordingClient::ExportCount() const {
    std::lock_guard<SpinLock> lock(mutex_);
    return exportCount_;
}

// The object Export hands out, but given regardless of presence and without being counted.
IServiceInterfaceManager* RecordingClient::Manager() { return &g_manager; }
IKivLogTrace* RecordingClient::LogTrace() { return &g_logTrace; }
IActionSystemMgr* RecordingClient::ActionSystem() { return &g_actionSystem; }
IKivNpcLogicModule* RecordingClient::NpcLogic() { return &g_npcLogic; }
INavigationSystemMgr* RecordingClient::NavigationSystem() { return &g_navigationSystem; }

// Needs mutex_ held. With five characters stored, keeping "abc" returns offset 5 and length 3.
// Offsets are used because appending may move the buffer. A null text is fine with length 0, as it
// is not touched then.
RecordingClient::Span RecordingClient::Keep(const char* text, size_t length) {
    const Span span{static_cast<uint32_t>(chars_.size()), static_cast<uint32_t>(length)};
    if (length > 0)
        chars_.append(text, length);
    return span;
}

ClientCall RecordingClient::Expand(const Entry& entry) const {
    // An empty text kept last has an offset equal to the buffer's size, which substr accepts and
    // turns into an empty string.
    const auto text = [this](Span span) { return chars_.substr(span.offset, span.length); };
    ClientCall call;
    call.op = entry.op;
    call.name = text(entry.name);
    call.category = entry.category;
    call.hasModule = entry.hasModule;
    call.module = text(entry.module);
    call.level = entry.level;
    call.text = text(entry.text);
    call.key = entry.key;
    call.clientId = entry.clientId;
    return call;
}

void RecordingClient::Record(ClientCall call) {
    std::lock_guard<SpinLock> lock(mutex_);
    Entry entry;
    entry.op = call.op;
    entry.name = Keep(call.name.data(), call.name.size());
    entry.category = call.category;
    entry.hasModule = call.hasModule;
    entry.module = Keep(call.module.data(), call.module.size());
    entry.level = call.level;
    entry.text = Keep(call.text.data(), call.text.size());
    entry.key = call.key;
    entry.clientId = call.clientId;
    entries_.push_back(entry);
}

void RecordingClient::RecordTrace(int32_t category, const char* module, int32_t level, const char* text) {
    // Measured before the lock is taken, so other threads spin for less time.
    const size_t moduleLength = module != nullptr ? std::strlen(module) : 0;
    const size_t textLength = text != nullptr ? std::strlen(text) : 0;
    std::lock_guard<SpinLock> lock(mutex_);
    // The reference stays valid because Keep grows chars_, not entries_.
    Entry& entry = entries_.emplace_back();
    entry.op = ClientCall::Op::Trace;
    entry.category = category;
    // Kept apart from the text, since a null and an empty module both have length 0.
    entry.hasModule = module != nullptr;
    entry.module = Keep(module, moduleLength);
    entry.level = level;
    entry.text = Keep(text, textLength);
}

void RecordingClient::RecordKey(ClientCall::Op op, const ActorKey* key) {
    std::lock_guard<SpinLock> lock(mutex_);
    Entry& entry = entries_.emplace_back();
    entry.op = op;
    // Copied, so the log does not depend on the caller's key afterwards; a null key leaves the
    // entry's own default.
    if (key != nullptr)
        entry.key = *key;
}

void RecordingClient::RecordId(ClientCall::Op op, uint32_t clientId) {
    std::lock_guard<SpinLock> lock(mutex_);
    Entry& entry = entries_.emplace_back();
    entry.op = op;
    entry.clientId = clientId;
}

bool RecordingClient::NextAnswer(ClientCall::Op op) {
    std::lock_guard<SpinLock> lock(mutex_);
    // Any op other than OnActorStartMoving is answered from the QueryContinue script.
    const bool startMoving = op == ClientCall::Op::OnActorStartMoving;
    std::deque<bool>& script = startMoving ? startMovingScript_ : queryContinueScript_;
    if (script.empty())
        return startMoving ? startMovingThereafter_ : queryContinueThereafter_;
    // Copied out first, because pop_front destroys the element.
    const bool answer = script.front();
    script.pop_front();
    return answer;
}

void* RecordingClient::Lookup(const char* name) {
    const size_t length = name != nullptr ? std::strlen(name) : 0;
    std::lock_guard<SpinLock> lock(mutex_);
    // Counted and recorded before the search, so null, unknown and absent names are logged as
    // well.
    ++getInterfaceCount_;
    Entry& entry = entries_.emplace_back();
    entry.op = ClientCall::Op::GetInterface;
    entry.name = Keep(name, length);
    for (const Offered& offered : kOffered) {
        // A null name has length 0, which matches no row, so memcmp never sees it.
        if (length == offered.length && std::memcmp(name, offered.name, length) == 0)
            return present_[Index(offered.part)] ? offered.object : nullptr;
    }
    // An unknown name gets the same null as a part that is not present.
    return nullptr;
}

IServiceInterfaceManager* RecordingClient::Export() {
    std::lock_guard<SpinLock> lock(mutex_);
    // Counted even when the manager is absent and null is returned; the request adds no entry to
    // the log.
    ++exportCount_;
    return present_[Index(ClientPart::Manager)] ? &g_manager : nullptr;
}

}  // namespace pettest

// C linkage keeps the name unmangled, and default visibility exports it even from a build that
// hides symbols.
extern "C" __attribute__((visibility("default"))) IServiceInterfaceManager* GetServiceInterfaceManager() {
    return pettest::RecordingClient::Get().Export();
}
