#pragma once
// Type records. Every engine class, and every class a program derives from one, declares its own
// record naming the class and its base class's record; kind-of tests walk that chain. Records are
// constant-initialised, so they are valid in other files' static initialisers.
//
// A record also counts the live objects of its class and the classes derived from it (the
// live-object test hooks read the counts). Each class's own counter member adds to it in the
// class's constructor and takes away in its destructor, so counting never reads an object, and a
// construction costs one interlocked add per class of its chain and no lock.

#include <atomic>

class NiObject;

class NiRTTI {
public:
    constexpr NiRTTI(const char* name, const NiRTTI* baseRTTI) : m_pcName(name), m_pkBaseRTTI(baseRTTI) {}
    NiRTTI(const NiRTTI&) = delete;
    NiRTTI& operator=(const NiRTTI&) = delete;

    const char* GetName() const { return m_pcName; }
    const NiRTTI* GetBaseRTTI() const { return m_pkBaseRTTI; }
    // Whether this record is rtti or derives from it.
    bool IsKindOf(const NiRTTI* rtti) const;

    // Tests on an object; false for null.
    static bool IsKindOf(const NiRTTI* rtti, const NiObject* object);
    static bool IsExactKindOf(const NiRTTI* rtti, const NiObject* object);

    // Live objects of this class or derived from it; with exact, of this class only. An object
    // counts as the classes its construction has reached (or its destruction not yet left), so
    // counts taken while other threads build objects are a moment's view.
    unsigned int GetLiveObjectCount(bool exact) const;

private:
    template <const NiRTTI& Record>
    friend class NiLiveObjectCounter;

    void AddLiveObject() const;
    void RemoveLiveObject() const { m_uiLiveObjects.fetch_sub(1, std::memory_order_relaxed); }

    const char* m_pcName;
    const NiRTTI* m_pkBaseRTTI;
    mutable std::atomic<unsigned int> m_uiLiveObjects{0};
    // Records that have had a live object, listed once each, so that the derived classes' counts
    // can be taken away from a class's own for an exact count.
    mutable std::atomic<bool> m_bListed{false};
    mutable const NiRTTI* m_pkNextListed = nullptr;
};

// The counter member of each class with a record. It takes no room in the object.
template <const NiRTTI& Record>
class NiLiveObjectCounter {
public:
    NiLiveObjectCounter() { Record.AddLiveObject(); }
    NiLiveObjectCounter(const NiLiveObjectCounter&) { Record.AddLiveObject(); }
    NiLiveObjectCounter& operator=(const NiLiveObjectCounter&) { return *this; }
    ~NiLiveObjectCounter() { Record.RemoveLiveObject(); }
};

#define NiDeclareLiveObjectCounter \
private:                           \
    [[no_unique_address]] NiLiveObjectCounter<ms_RTTI> m_kLiveObjectCounter

// In a class derived from NiObject: its record, the override that returns it and its counter.
#define NiDeclareRTTI                                           \
public:                                                         \
    static const NiRTTI ms_RTTI;                                \
    const NiRTTI* GetRTTI() const override { return &ms_RTTI; } \
    NiDeclareLiveObjectCounter;                                 \
                                                                \
public:

// In the class's source file.
#define NiImplementRTTI(classname, baseclassname) const NiRTTI classname::ms_RTTI(#classname, &baseclassname::ms_RTTI)

// Whether the object is of the class or derives from it; false for null.
#define NiIsKindOf(classname, object) NiRTTI::IsKindOf(&classname::ms_RTTI, object)
// Whether the object's class is exactly this one.
#define NiIsExactKindOf(classname, object) NiRTTI::IsExactKindOf(&classname::ms_RTTI, object)
// The object as the class when it is of that kind, else null.
#define NiDynamicCast(classname, object) NiRTTIDynamicCast<classname>(object)
