#include "app/core/Timer.h"

#include "platform/win/Windows.h"

void Timer::Start() {
    LARGE_INTEGER value;
    QueryPerformanceFrequency(&value);
    frequency_ = value.QuadPart;
    QueryPerformanceCounter(&value);
    start_ = value.QuadPart;
}

float Timer::GetSeconds() const {
    // Before Start the frequency is still -1, and dividing by it would give a negative time.
    if (frequency_ <= 0)
        return 0.0f;
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<float>(static_cast<double>(now.QuadPart - start_) / static_cast<double>(frequency_));
}
