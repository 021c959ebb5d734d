#pragma once
// An engine thread. It is created suspended: its procedure starts only at the first Resume, with
// the priority and processor affinity set before. Priority and affinity are best effort on this
// host: they are always recorded, and applied where the host allows it.

#include "platform/engine/files/NiThreadProcedure.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

// Processors a thread may run on: bit n of the mask is processor n; all bits set means any.
struct NiProcessorAffinity {
    static constexpr uint32_t ANY = 0xFFFFFFFFu;
    uint32_t m_uiProcessorMask = ANY;
    uint32_t m_uiIdealProcessorMask = ANY;  // a preference only
};

class NiThread {
public:
    enum Priority {
        IDLE = 0,
        LOWEST = 1,
        BELOW_NORMAL = 2,
        NORMAL = 3,
        ABOVE_NORMAL = 4,
        HIGHEST = 5,
        TIME_CRITICAL = 6
    };
    enum Status { SUSPENDED, RUNNING, COMPLETE };

    // A suspended thread for the procedure (which must outlive it); null without a procedure.
    // stackSize 0 is the host's default, the only size offered.
    static NiThread* Create(NiThreadProcedure* procedure, unsigned int stackSize = 0);
    // Waits for a resumed thread to finish; delete it from another thread than its own.
    ~NiThread();
    NiThread(const NiThread&) = delete;
    NiThread& operator=(const NiThread&) = delete;

    // Starts the procedure the first time. Returns the suspend count before the call: 1 when this
    // call started the thread, 0 when it was already running or done.
    int Resume();
    // Blocks until the procedure has returned. False when the thread was never resumed.
    bool WaitForCompletion();

    bool SetPriority(Priority priority);
    Priority GetPriority() const;
    bool SetThreadAffinity(const NiProcessorAffinity& affinity);
    NiProcessorAffinity GetThreadAffinity() const;

    Status GetStatus() const;
    // The procedure's result, valid once COMPLETE.
    unsigned int GetReturnValue() const;
    NiThreadProcedure* GetProcedure() const { return m_pkProcedure; }

private:
    explicit NiThread(NiThreadProcedure* procedure);
    void Run();

    NiThreadProcedure* m_pkProcedure;
    mutable std::mutex m_kMutex;
    std::condition_variable m_kDone;
    std::thread m_kThread;
    Priority m_ePriority = NORMAL;
    NiProcessorAffinity m_kAffinity;
    Status m_eStatus = SUSPENDED;
    unsigned int m_uiReturnValue = 0;
};
