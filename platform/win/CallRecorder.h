#pragma once
// The ordered, thread-safe record behind each recorder test hook: calls are kept while recording
// is on, and a test reads a copy and clears it.

#include <mutex>
#include <utility>
#include <vector>

namespace petwin {

template <class Call>
class __attribute__((visibility("hidden"))) CallRecorder {
public:
    explicit CallRecorder(bool recording = false) : recording_(recording) {}

    void SetRecording(bool on) {
        std::lock_guard lock(mutex_);
        recording_ = on;
    }

    // Keeps the call when recording is on; it is only built then.
    template <class... Args>
    void Add(Args&&... args) {
        std::lock_guard lock(mutex_);
        if (recording_)
            calls_.emplace_back(std::forward<Args>(args)...);
    }

    std::vector<Call> Calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }

    void Clear() {
        std::lock_guard lock(mutex_);
        calls_.clear();
    }

private:
    mutable std::mutex mutex_;
    bool recording_;
    std::vector<Call> calls_;
};

}  // namespace petwin
