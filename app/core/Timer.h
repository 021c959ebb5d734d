#pragma once
// Seconds since the application started the timer, on the high-resolution performance counter.
// InitSys makes the one Timer and ShutdownSys deletes it; Timer::GetSingleton() is null otherwise.

#include <cstdint>

#include "app/core/Singleton.h"

class Timer : public Singleton<Timer> {
public:
    Timer() = default;

    // Takes the counter's frequency and its current value as the start.
    void Start();
    // Seconds since Start; 0.0 before the first Start.
    float GetSeconds() const;

private:
    int64_t start_ = 0;
    int64_t frequency_ = -1;
};
