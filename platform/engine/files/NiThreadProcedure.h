#pragma once
// The work of an NiThread: the thread calls ThreadProcedure once, after it was resumed.

class NiThread;

class NiThreadProcedure {
public:
    virtual ~NiThreadProcedure() = default;
    // Runs on the new thread; the result becomes the thread's return value.
    virtual unsigned int ThreadProcedure(NiThread* thread) = 0;
};
