#pragma once
// The library's loading thread and its request and completion queues. One manager per process,
// made on first use; the application's release stops it before anything it could be loading goes.

class IOThreadManager {
public:
    static IOThreadManager* GetInstance();

    // Stops the thread; requests still queued are dropped.
    void Shutdown();

private:
    IOThreadManager() = default;
};
