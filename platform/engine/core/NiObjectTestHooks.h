#pragma once
// Test hooks over the engine's live objects. The engine never calls these.

class NiRTTI;
class NiRefObject;

// Live objects whose class is rtti or derives from it (exact: only that class).
unsigned int NiObjectTestGetLiveCount(const NiRTTI* rtti, bool exact = false);
// Called from every engine object's destructor with its address (null clears). The callback runs on
// the destroying thread and must not touch the object.
using NiObjectDestructionCallback = void (*)(const NiRefObject* object, void* data);
void NiObjectTestSetDestructionCallback(NiObjectDestructionCallback callback, void* data);
