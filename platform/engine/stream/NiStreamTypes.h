#pragma once
// The registry of classes a NIF file may hold. Each class is registered once, by the name its
// objects carry in files, with the functions that make, read, write and compare its objects.
//
// Loading makes every object of a file before it reads any block, so a block's links resolve at
// once, whatever the order of the objects in the file. A class that can only be made from its
// values (a texture made from its file) gives LoadNew instead of Create and Load; its blocks are read
// first and may hold no links.
//
// A class's functions handle its own fields after its base class's: they call the base's functions
// first (the NiStreamLoad/Save/IsEqual helpers below for the engine's bases).

#include "platform/engine/core/NiObject.h"

#include <cstdint>
#include <set>
#include <utility>

class NiAVObject;
class NiObjectNET;
class NiStream;
class NiStreamCompare;
class NiTimeController;

struct NiStreamType {
    // The name written in files; by convention the class's type-record name.
    const char* m_pcName = nullptr;
    // Objects whose exact type record this is are saved through this entry.
    const NiRTTI* m_pkRTTI = nullptr;
    // An empty object for Load to fill.
    NiObject* (*m_pfnCreate)() = nullptr;
    // Reads the block into the object; false for bad data.
    bool (*m_pfnLoad)(NiStream& stream, NiObject* object) = nullptr;
    // In place of Create and Load: reads the block and makes the object. A null object with true
    // means the object is absent (its links load as null).
    bool (*m_pfnLoadNew)(NiStream& stream, NiObject*& object) = nullptr;
    // Writes the block; false when the object cannot be saved.
    bool (*m_pfnSave)(NiStream& stream, const NiObject* object) = nullptr;
    // Whether two objects of the class hold the same streamed values; links go through
    // compare.Links.
    bool (*m_pfnIsEqual)(NiStreamCompare& compare, const NiObject* a, const NiObject* b) = nullptr;
};

// Adds or replaces the entry for the name. Safe from any thread.
void NiStreamRegisterType(const NiStreamType& type);
// The entry for a name or for an exact type record; null when none.
const NiStreamType* NiStreamFindType(const char* name);
const NiStreamType* NiStreamFindType(const NiRTTI* rtti);

// Registers class T, made empty by NiNew T, with functions on T or on a base of T:
//     bool LoadNode(NiStream&, NiNode*);
//     bool SaveNode(NiStream&, const NiNode*);
//     bool IsEqualNode(NiStreamCompare&, const NiNode*, const NiNode*);
//     NiStreamRegisterClass<NiNode, LoadNode, SaveNode, IsEqualNode>();
template <class T, auto Load, auto Save, auto IsEqual>
void NiStreamRegisterClass() {
    NiStreamType type;
    type.m_pcName = T::ms_RTTI.GetName();
    type.m_pkRTTI = &T::ms_RTTI;
    type.m_pfnCreate = []() -> NiObject* { return NiNew T; };
    type.m_pfnLoad = [](NiStream& stream, NiObject* object) { return Load(stream, static_cast<T*>(object)); };
    type.m_pfnSave = [](NiStream& stream, const NiObject* object) {
        return Save(stream, static_cast<const T*>(object));
    };
    type.m_pfnIsEqual = [](NiStreamCompare& compare, const NiObject* a, const NiObject* b) {
        return IsEqual(compare, static_cast<const T*>(a), static_cast<const T*>(b));
    };
    NiStreamRegisterType(type);
}

// The animation and skinning classes: registered by their own area, called once when the registry
// is first used, after the scene classes.
void NiRegisterAnimationStreamTypes();

// Compares two object graphs in step. Pairs already under comparison count as equal, so cycles end.
class NiStreamCompare {
public:
    // Both null, or objects of the same class with equal values.
    bool Links(const NiObject* a, const NiObject* b);

private:
    std::set<std::pair<const NiObject*, const NiObject*>> m_kSeen;
};

// The engine bases' fields, for the functions of derived classes.
// NiObjectNET: name, extra data (links), controllers (links, first to last).
bool NiStreamLoadObjectNET(NiStream& stream, NiObjectNET* object);
bool NiStreamSaveObjectNET(NiStream& stream, const NiObjectNET* object);
bool NiStreamIsEqualObjectNET(NiStreamCompare& compare, const NiObjectNET* a, const NiObjectNET* b);
// NiAVObject: NiObjectNET, then flags, local transform and properties (links).
bool NiStreamLoadAVObject(NiStream& stream, NiAVObject* object);
bool NiStreamSaveAVObject(NiStream& stream, const NiAVObject* object);
bool NiStreamIsEqualAVObject(NiStreamCompare& compare, const NiAVObject* a, const NiAVObject* b);
// NiTimeController: active flag, start time, cycle type, frequency, phase and key-time range. The
// target is the object whose controller list holds the controller.
bool NiStreamLoadTimeController(NiStream& stream, NiTimeController* controller);
bool NiStreamSaveTimeController(NiStream& stream, const NiTimeController* controller);
bool NiStreamIsEqualTimeController(NiStreamCompare& compare, const NiTimeController* a, const NiTimeController* b);
