#pragma once
// The base of every cached resource: its kind, its lower-cased name, its load state and the
// listeners to tell once it has finished loading. A resource loads either at once on the client's
// thread (Load), or in two phases: LoadInThread on the loading thread, then FinishLoad on the
// client's thread, which tells the listeners.

#include "platform/engine/core/NiObject.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

class ResListener;

// The kind of resource the cache creates for a name.
enum ResourceType : uint32_t {
    RES_TEXTURE = 0,        // a texture file; the name is the file name
    RES_TEXTURE_MERGE = 1,  // two PNG files blended; the name is both joined by "+"
    RES_NIF = 2,            // a NIF scene
    RES_KFM = 3,            // a KFM animated model
};

class ResObj : public NiObject {
    NiDeclareRTTI;

public:
    ResObj(uint32_t type, const std::string& name);
    ResObj(const ResObj&) = delete;
    ResObj& operator=(const ResObj&) = delete;

    // Loads at once on the calling thread (the client's).
    virtual void Load() = 0;
    // The loading phase; loading thread only. Records its outcome in threadLoadOk.
    virtual void LoadInThread() = 0;
    // The finishing phase; client's thread, from the loading thread's pump.
    virtual void FinishLoad() = 0;
    // Adds the listener (again, if it is there already) and queues the resource on the loading
    // thread the first time. The listener is told only by a finish still to come.
    virtual void RequestLoad(ResListener* listener);
    // Removes one occurrence of the listener; nothing when it is absent.
    virtual void RemoveListener(ResListener* listener);

    uint32_t GetType() const { return type_; }
    const std::string& GetName() const { return name_; }
    bool IsLoaded() const { return loaded_.load(std::memory_order_acquire) != 0; }
    bool IsRequested() const { return requested_.load(std::memory_order_acquire) != 0; }
    bool GetThreadLoadOk() const { return threadLoadOk_.load(std::memory_order_acquire) != 0; }
    // The listeners still waiting, in the order they asked.
    const std::vector<ResListener*>& GetListeners() const { return listeners_; }

protected:
    ~ResObj() override = 0;

    void SetLoaded() { loaded_.store(1, std::memory_order_release); }
    void SetThreadLoadOk(bool ok) { threadLoadOk_.store(ok ? 1 : 0, std::memory_order_release); }

    // The finishing protocol's listener steps. The list is taken out before anyone is told, so a
    // listener being told may remove itself or others (who are then skipped); one that asks while
    // the finish runs is not told by it.
    void BeginTelling();
    void TellLoaded();
    void TellProcessCommands();
    // Empties the listener list.
    void EndTelling();
    // The model kinds' last steps of a finish: every listener is told, loaded is set, every
    // listener runs its commands, the list is emptied and the finish is logged.
    void TellListenersThenRunCommands();

private:
    uint32_t type_;
    std::string name_;
    std::atomic<uint8_t> loaded_{0};
    std::vector<ResListener*> listeners_;
    std::atomic<uint8_t> requested_{0};
    std::atomic<uint8_t> threadLoadOk_{1};
    // The listeners being told by the finish in progress; removed ones become null.
    std::vector<ResListener*> telling_;
};

NiSmartPointer(ResObj);
