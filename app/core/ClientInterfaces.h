#pragma once
// The client executable's services, as the library calls them. The client hands these objects out
// through its service-interface manager; the library takes no reference on them and never deletes
// them. Every operation sits at a fixed position of its interface's table (positions are declaration
// order), so the slots the library never calls are kept as placeholders, and no interface declares a
// virtual destructor: its two table entries would shift every later slot.

#include <cstdint>

#include "app/core/SharedRecords.h"

// Names the client-side object an animated actor is bound to.
struct ActorKey {
    uint32_t id;
    uint16_t type;
};

static_assert(sizeof(ActorKey) == 8);

// The walk an animated actor is on, as PetActor::GetWalkPathInfo fills it in the caller's memory:
// the first and the last point, then count points [at most 32], each with its navigation cell.
struct WalkPathInfo {
    static constexpr int32_t kMaxPoints = 32;
    WayPoint first;
    WayPoint last;
    int32_t count;
    WayPoint points[kMaxPoints];
};

static_assert(sizeof(WalkPathInfo) == 16 + 16 + 4 + 16 * 32);

// Hands out the client's interfaces by name.
class IServiceInterfaceManager {
public:
    virtual void Reserved0() {}
    virtual void Reserved1() {}
    // Slot 2. name: "IKivLogTrace", "IActionSystemMgr", "IKivNpcLogicModule" or
    // "INavigationSystemMgr". Returns the interface, or null when the client offers none.
    virtual void* GetInterface(const char* name) = 0;

protected:
    ~IServiceInterfaceManager() = default;
};

// The client's log; "IKivLogTrace".
class IKivLogTrace {
public:
    virtual void Reserved0() {}
    virtual void Reserved1() {}
    // Slot 2. category: 0, 4 or 6; module: a tag such as "ModelMgr", or null; level: 4 failures,
    // 3 details, 2 progress, 1 traces; text: one line of at most 511 characters.
    virtual void Trace(int32_t category, const char* module, int32_t level, const char* text) = 0;

protected:
    ~IKivLogTrace() = default;
};

// The client's action system; "IActionSystemMgr".
class IActionSystemMgr {
public:
    virtual void Reserved0() {}
    virtual void Reserved1() {}
    virtual void Reserved2() {}
    virtual void Reserved3() {}
    virtual void Reserved4() {}
    // Slot 5: a bound actor starts a walk.
    virtual bool OnActorStartMoving(ActorKey* key) = 0;
    // Slot 6: a bound actor reached the end of its walk or was placed at its goal.
    virtual void OnActorArrived(ActorKey* key) = 0;
    // Slot 7: a bound actor finished turning.
    virtual void OnActorRotationFinished(ActorKey* key) = 0;

protected:
    ~IActionSystemMgr() = default;
};

// The client's NPC logic; "IKivNpcLogicModule".
class IKivNpcLogicModule {
public:
    virtual void Reserved0() {}
    virtual void Reserved1() {}
    virtual void Reserved2() {}
    virtual void Reserved3() {}
    virtual void Reserved4() {}
    virtual void Reserved5() {}
    virtual void Reserved6() {}
    virtual void Reserved7() {}
    virtual void Reserved8() {}
    virtual void Reserved9() {}
    virtual void Reserved10() {}
    virtual void Reserved11() {}
    virtual void Reserved12() {}
    virtual void Reserved13() {}
    virtual void Reserved14() {}
    virtual void Reserved15() {}
    virtual void Reserved16() {}
    virtual void Reserved17() {}
    virtual void Reserved18() {}
    virtual void Reserved19() {}
    // Slot 20: the NPC with this client id arrived.
    virtual void OnNpcArrived(uint32_t clientId) = 0;

protected:
    ~IKivNpcLogicModule() = default;
};

// The client's navigation system; "INavigationSystemMgr".
class INavigationSystemMgr {
public:
    virtual void Reserved0() {}
    // Slot 1: asked after the next leg of a long walk was planned; true lets the route advance.
    virtual bool QueryContinue() = 0;
    virtual void Reserved2() {}
    virtual void Reserved3() {}
    // Slot 4: the actor with this client id arrived.
    virtual void OnActorArrived(uint32_t clientId) = 0;

protected:
    ~INavigationSystemMgr() = default;
};

// The client executable's export that hands out its service-interface manager.
extern "C" typedef IServiceInterfaceManager* (*GetServiceInterfaceManagerProc)();
