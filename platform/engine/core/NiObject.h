#pragma once
// The base of every engine object: its type record, cloning and the streaming virtuals.

#include "platform/engine/core/NiPointer.h"
#include "platform/engine/core/NiRTTI.h"
#include "platform/engine/core/NiRefObject.h"

class NiCloningProcess;
class NiStream;

class NiObject : public NiRefObject {
public:
    static const NiRTTI ms_RTTI;
    virtual const NiRTTI* GetRTTI() const { return &ms_RTTI; }
    bool IsKindOf(const NiRTTI* rtti) const { return GetRTTI()->IsKindOf(rtti); }
    bool IsExactKindOf(const NiRTTI* rtti) const { return GetRTTI() == rtti; }
    NiDeclareLiveObjectCounter;

public:
    // A deep copy that one owner may change: objects reached from this one are copied once each
    // (a shared object stays shared among the copies), and links among them are re-pointed at the
    // copies. The copy's names follow the process's copy mode. Null when this class cannot be
    // copied or an allocation failed.
    NiObject* Clone();
    NiObject* Clone(NiCloningProcess& cloning);

    // The copy step: a new object of this class with this one's members (CopyMembers). Classes
    // that cannot be copied return null.
    virtual NiObject* CreateClone(NiCloningProcess& cloning);
    // The link step, once per original after every copy exists: re-points the copy's links.
    virtual void ProcessClone(NiCloningProcess& cloning);

    // Streaming: read this object's fields, resolve its links, register the objects it writes,
    // write its fields. The defaults have nothing to stream.
    virtual bool LoadBinary(NiStream& stream);
    virtual bool LinkObject(NiStream& stream);
    virtual bool RegisterStreamables(NiStream& stream);
    virtual bool SaveBinary(NiStream& stream);
    // Whether another object holds the same streamed values.
    virtual bool IsEqual(NiObject* other);

protected:
    NiObject() = default;
    // Records the copy in the cloning process's map.
    void CopyMembers(NiObject* dest, NiCloningProcess& cloning);
};

NiSmartPointer(NiObject);

template <class T>
T* NiRTTIDynamicCast(NiObject* object) {
    return NiRTTI::IsKindOf(&T::ms_RTTI, object) ? static_cast<T*>(object) : nullptr;
}
template <class T>
const T* NiRTTIDynamicCast(const NiObject* object) {
    return NiRTTI::IsKindOf(&T::ms_RTTI, object) ? static_cast<const T*>(object) : nullptr;
}

// In a copyable class: the copy step and the member copy it uses.
#define NiDeclareClone(classname)                              \
public:                                                        \
    NiObject* CreateClone(NiCloningProcess& cloning) override; \
                                                               \
protected:                                                     \
    void CopyMembers(classname* dest, NiCloningProcess& cloning)

// The copy step of a class with a default constructor.
#define NiImplementCreateClone(classname)                         \
    NiObject* classname::CreateClone(NiCloningProcess& cloning) { \
        classname* clone = new classname;                         \
        if (clone)                                                \
            CopyMembers(clone, cloning);                          \
        return clone;                                             \
    }
