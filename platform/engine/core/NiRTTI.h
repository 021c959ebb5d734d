#pragma once
// Type records. Every engine class, and every class a program derives from one, declares its own
// record naming the class and its base class's record; kind-of tests walk that chain. Records are
// constant-initialised, so they are valid in other files' static initialisers.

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

private:
    const char* m_pcName;
    const NiRTTI* m_pkBaseRTTI;
};

// In a class derived from NiObject: its record and the override that returns it.
#define NiDeclareRTTI            \
public:                          \
    static const NiRTTI ms_RTTI; \
    const NiRTTI* GetRTTI() const override { return &ms_RTTI; }

// In the class's source file.
#define NiImplementRTTI(classname, baseclassname) const NiRTTI classname::ms_RTTI(#classname, &baseclassname::ms_RTTI)

// Whether the object is of the class or derives from it; false for null.
#define NiIsKindOf(classname, object) NiRTTI::IsKindOf(&classname::ms_RTTI, object)
// Whether the object's class is exactly this one.
#define NiIsExactKindOf(classname, object) NiRTTI::IsExactKindOf(&classname::ms_RTTI, object)
// The object as the class when it is of that kind, else null.
#define NiDynamicCast(classname, object) NiRTTIDynamicCast<classname>(object)
