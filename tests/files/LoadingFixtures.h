#pragma once
// Shared pieces of the resource tests: a running engine with a resource cache and the application
// facts the loading thread reads, a listener that
// records what it is told, a resource whose loading phase can be held, and a pump.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/core/AppFacts.h"
#include "files/IOThreadManager.h"
#include "files/ModelMgr.h"
#include "files/ResListener.h"
#include "files/ResObj.h"
#include "platform/engine/core/NiInit.h"
#include "platform/engine/files/NiFile.h"
#include "tests/support/RecordingClient.h"

namespace restest {

// What a listener saw: "loaded:<name>:<loaded flag>" or "commands:<name>:<loaded flag>".
class RecordingListener final : public ResListener {
public:
    explicit RecordingListener(std::vector<std::string>* log, std::string tag = "") : log_(log), tag_(std::move(tag)) {}

    void OnResourceLoaded(ResObj* resource) override {
        current_ = resource;
        log_->push_back(tag_ + "loaded:" + resource->GetName() + ":" + (resource->IsLoaded() ? "1" : "0"));
        if (onLoaded)
            onLoaded(resource);
    }
    void ProcessCommands() override {
        log_->push_back(tag_ + "commands:" + (current_ ? current_->GetName() : "") + ":" +
                        (current_ && current_->IsLoaded() ? "1" : "0"));
        if (onCommands)
            onCommands();
    }

    std::function<void(ResObj*)> onLoaded;
    std::function<void()> onCommands;

private:
    std::vector<std::string>* log_;
    std::string tag_;
    ResObj* current_ = nullptr;
};

// A gate the loading thread can be held at.
class Gate {
public:
    void Open() {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    void WaitOpen() {
        std::unique_lock<std::mutex> lock(mutex_);
        reached_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return open_; });
    }
    // Until a thread waits at the gate; false after the timeout.
    bool WaitReached(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, timeout, [this] { return reached_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
    bool reached_ = false;
};

// A resource of the tests' own kind: its loading phase records the order and may wait at a gate;
// its finish follows the model kinds' protocol.
class ProbeRes : public ResObj {
public:
    ProbeRes(const std::string& name, std::vector<std::string>* finished, Gate* gate = nullptr)
        : ResObj(RES_NIF, name), finished_(finished), gate_(gate) {}

    void Load() override { SetLoaded(); }
    void LoadInThread() override {
        if (gate_)
            gate_->WaitOpen();
        loadedInThread_ = true;
    }
    void FinishLoad() override {
        finished_->push_back(GetName());
        BeginTelling();
        TellLoaded();
        SetLoaded();
        TellProcessCommands();
        EndTelling();
    }
    // Read after the resource finished (the queues order the write before).
    bool LoadedInThread() const { return loadedInThread_; }

protected:
    ~ProbeRes() override = default;

private:
    std::vector<std::string>* finished_;
    Gate* gate_;
    bool loadedInThread_ = false;
};

// Holds every open of one file name at a gate, on whichever thread opens it, then opens it through
// the create function that was installed before. One at a time.
class PausedFileOpen {
public:
    PausedFileOpen(const std::string& name, Gate* gate) {
        pausedName_ = name;
        gate_ = gate;
        previous_ = NiFile::GetFileCreateFunc();
        NiFile::SetFileCreateFunc(&Create);
    }
    ~PausedFileOpen() {
        if (NiFile::GetFileCreateFunc() == &Create)
            NiFile::SetFileCreateFunc(previous_);
    }
    PausedFileOpen(const PausedFileOpen&) = delete;
    PausedFileOpen& operator=(const PausedFileOpen&) = delete;

private:
    static NiFile* Create(const char* path, NiFile::OpenMode mode, unsigned int bufferSize) {
        if (path && std::string(path).find(pausedName_) != std::string::npos)
            gate_->WaitOpen();
        return previous_(path, mode, bufferSize);
    }
    static inline std::string pausedName_;
    static inline Gate* gate_ = nullptr;
    static inline NiFile::FileCreateFunc previous_ = nullptr;
};

// Opens the gate from another thread after a while, for a client call that blocks until the
// loading thread has passed it.
class DelayedOpener {
public:
    explicit DelayedOpener(Gate* gate)
        : thread_([gate] {
              std::this_thread::sleep_for(std::chrono::milliseconds(100));
              gate->Open();
          }) {}
    ~DelayedOpener() { thread_.join(); }

private:
    std::thread thread_;
};

// Pumps the completion queue until done() or about ten seconds have passed.
inline bool PumpUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 10000; ++i) {
        if (done())
            return true;
        IOThreadManager::GetInstance()->ProcessCompleted(0.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

// The engine and a cache, no application: enough for the loading thread.
class LoadingLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        pettest::RecordingClient::Get().Reset();
        NiInit();
        AppFacts::Reset();
        cache_ = new ModelMgr;
    }
    void TearDown() override {
        // The thread first: it may still be loading a resource the cache holds.
        gate_.Open();
        IOThreadManager::GetInstance()->Shutdown();
        probes_.clear();
        delete cache_;
        AppFacts::Reset();
        NiShutdown();
    }

    // A probe kept alive until the thread has stopped, as the cache keeps its resources.
    ProbeRes* Probe(const std::string& name, std::vector<std::string>* finished, bool held = false) {
        probes_.push_back(new ProbeRes(name, finished, held ? &gate_ : nullptr));
        return static_cast<ProbeRes*>(static_cast<ResObj*>(probes_.back()));
    }

    // Log lines the cache wrote, as "category level text".
    std::vector<std::string> CacheLog() const {
        std::vector<std::string> lines;
        for (const pettest::ClientCall& call : pettest::RecordingClient::Get().Traces())
            if (call.module == "ModelMgr")
                lines.push_back(std::to_string(call.category) + " " + std::to_string(call.level) + " " + call.text);
        return lines;
    }

    ModelMgr* cache_ = nullptr;
    // Where held probes wait; outlives the thread.
    Gate gate_;

private:
    std::vector<ResObjPtr> probes_;
};

}  // namespace restest
