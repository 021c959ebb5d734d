#pragma once
// What every reader of animation data refuses, so that a KF file and a NIF block holding the same
// keys and timing are accepted or refused alike.

#include <cmath>
#include <vector>

// The keys of one channel: every time a number and none before the one before it (two keys at one
// time make a step). The interpolators search the keys in that order.
template <class Key>
bool NiKeyTimesInOrder(const std::vector<Key>& keys) {
    float last = -INFINITY;
    for (const Key& key : keys) {
        if (!(key.m_fTime >= last))
            return false;
        last = key.m_fTime;
    }
    return true;
}

// A sequence's timing: a finite frequency above zero, finite begin and end times, the begin not
// after the end.
inline bool NiSequenceTimingIsValid(float frequency, float begin, float end) {
    return std::isfinite(frequency) && frequency > 0.0f && std::isfinite(begin) && std::isfinite(end) && begin <= end;
}
