// Streaming of the object bases (named objects, time controllers) and of extra data.

#include "platform/engine/animation/NiTimeController.h"
#include "platform/engine/core/NiExtraData.h"
#include "platform/engine/core/NiObjectNET.h"
#include "platform/engine/stream/NiStream.h"
#include "platform/engine/stream/NiStreamTypes.h"
#include "platform/engine/stream/NifTypeGroups.h"

#include <vector>

// Reads, writes and compares what named objects share (name, extra data, controllers), the timing
// fields of controllers, and the two extra data classes registered at the end. A link can give an
// object whose own fields are still unread, so extra data is added in a link step, while
// controllers are chained at once because that needs only their target. Values that read well but
// break a rule call Fail on the reader before the function returns false. Each save function
// writes its fields in the order the matching load function reads them.
bool NiStreamLoadObjectNET(NiStream& stream, NiObjectNET* object) {
    NiFixedString name;
    if (!stream.ReadFixedString(name))
        return false;
    object->SetName(name);

    uint32_t count = 0;
    if (!stream.ReadCount(count, sizeof(uint32_t)))
        return false;
    std::vector<NiExtraData*> extras(count);
    for (NiExtraData*& extra : extras) {
        if (!stream.ReadLink(extra))
            return false;
    }
    // Extra data is kept by name, and the names may not be read yet.
    if (count) {
        // The step runs after this function has returned, so it takes the vector over by move
        // instead of referring to the local one. The count is free to be reused for the
        // controllers below.
        stream.AddLinkStep([object, extras = std::move(extras)] {
            for (NiExtraData* extra : extras)
                object->AddExtraData(extra);
            return true;
        });
    }

    if (!stream.ReadCount(count, sizeof(uint32_t)))
        return false;
    std::vector<NiTimeController*> controllers(count);
    for (NiTimeController*& controller : controllers) {
        if (!stream.ReadLink(controller))
            return false;
        // A controller animates one object; a second list naming it is corrupt.
        if (!controller || controller->GetTarget()) {
            stream.Reader().Fail();
            return false;
        }
    }
    // Prepending from the last keeps the file's order, first to last.
    for (auto it = controllers.rbegin(); it != controllers.rend(); ++it) {
        // Catches a controller named twice in this same list. Both entries pass the loop above,
        // since nothing is attached yet; prepending the later one gives it a target, and the
        // earlier entry then fails here.
        if ((*it)->GetTarget()) {
            stream.Reader().Fail();
            return false;
        }
        // For the list A, B, C this prepends C, then B, then A, which leaves A at the head.
        object->PrependController(*it);
    }
    return true;
}

bool NiStreamSaveObjectNET(NiStream& stream, const NiObjectNET* object) {
    stream.WriteFixedString(object->GetName());
    stream.Write<uint32_t>(object->GetExtraDataSize());
    for (unsigned int i = 0; i < object->GetExtraDataSize(); ++i)
        stream.WriteLink(object->GetExtraDataAt(i));
    // The controllers are a linked list walked through GetNext, and the count must come before the
    // links, so one pass counts and a second one writes.
    uint32_t count = 0;
    for (const NiTimeController* c = object->GetControllers(); c; c = c->GetNext())
        ++count;
    stream.Write<uint32_t>(count);
    for (const NiTimeController* c = object->GetControllers(); c; c = c->GetNext())
        stream.WriteLink(c);
    return true;
}

bool NiStreamIsEqualObjectNET(NiStreamCompare& compare, const NiObjectNET* a, const NiObjectNET* b) {
    if (a->GetName() != b->GetName() || a->GetExtraDataSize() != b->GetExtraDataSize())
        return false;
    // The sizes are known to be equal here, so one index serves both. Extra data is compared by
    // position, not looked up by name.
    for (unsigned int i = 0; i < a->GetExtraDataSize(); ++i) {
        if (!compare.Links(a->GetExtraDataAt(i), b->GetExtraDataAt(i)))
            return false;
    }
    const NiTimeController* ca = a->GetControllers();
    const NiTimeController* cb = b->GetControllers();
    for (; ca && cb; ca = ca->GetNext(), cb = cb->GetNext()) {
        if (!compare.Links(ca, cb))
            return false;
    }
    // The loop stops when either list ends. Both pointers are null only if the lists are equally
    // long; with 2 and 3 controllers cb is still set and the result is false.
    return !ca && !cb;
}

// The target is not read here: it comes from the named object whose controller list holds this
// one.
bool NiStreamLoadTimeController(NiStream& stream, NiTimeController* controller) {
    bool active = false;
    float startTime = 0.0f;
    uint32_t cycle = 0;
    float frequency = 0.0f, phase = 0.0f, begin = 0.0f, end = 0.0f;
    if (!stream.ReadBool(active) || !stream.Read(startTime) || !stream.Read(cycle) || !stream.Read(frequency) ||
        !stream.Read(phase) || !stream.Read(begin) || !stream.Read(end))
        return false;
    // Checked as a plain integer before the cast, so that no value above CLAMP becomes a
    // CycleType.
    if (cycle > NiTimeController::CLAMP) {
        stream.Reader().Fail();
        return false;
    }
    controller->SetCycleType(NiTimeController::CycleType(cycle));
    controller->SetFrequency(frequency);
    controller->SetPhase(phase);
    controller->SetKeyTimes(begin, end);
    // Start is called for an inactive controller too, because it is the call that takes the start
    // time. Stop has to come after it.
    controller->Start(startTime);
    if (!active)
        controller->Stop();
    return true;
}

bool NiStreamSaveTimeController(NiStream& stream, const NiTimeController* controller) {
    stream.WriteBool(controller->GetActive());
    stream.Write(controller->GetStartTime());
    stream.Write<uint32_t>(controller->GetCycleType());
    stream.Write(controller->GetFrequency());
    stream.Write(controller->GetPhase());
    stream.Write(controller->GetBeginKeyTime());
    stream.Write(controller->GetEndKeyTime());
    return true;
}

// Floats are compared exactly, without a tolerance, so a NaN in any of them makes a controller
// unequal even to itself.
bool NiStreamIsEqualTimeController(NiStreamCompare&, const NiTimeController* a, const NiTimeController* b) {
    return a->GetActive() == b->GetActive() && a->GetStartTime() == b->GetStartTime() &&
           a->GetCycleType() == b->GetCycleType() && a->GetFrequency() == b->GetFrequency() &&
           a->GetPhase() == b->GetPhase() && a->GetBeginKeyTime() == b->GetBeginKeyTime() &&
           a->GetEndKeyTime() == b->GetEndKeyTime();
}

namespace {

// Serves NiExtraData itself and is also the first step of the string kind, so the name comes first
// in both.
bool LoadExtraData(NiStream& stream, NiExtraData* extra) {
    NiFixedString name;
    if (!stream.ReadFixedString(name))
        return false;
    extra->SetName(name);
    return true;
}

bool SaveExtraData(NiStream& stream, const NiExtraData* extra) {
    stream.WriteFixedString(extra->GetName());
    return true;
}

bool IsEqualExtraData(NiStreamCompare&, const NiExtraData* a, const NiExtraData* b) {
    return a->GetName() == b->GetName();
}

bool LoadStringExtraData(NiStream& stream, NiStringExtraData* extra) {
    NiFixedString value;
    if (!LoadExtraData(stream, extra) || !stream.ReadFixedString(value))
        return false;
    extra->SetValue(value);
    return true;
}

// The name must be written before the value, as LoadStringExtraData reads them in that order.
bool SaveStringExtraData(NiStream& stream, const NiStringExtraData* extra) {
    SaveExtraData(stream, extra);
    stream.WriteFixedString(extra->GetValue());
    return true;
}

bool IsEqualStringExtraData(NiStreamCompare& compare, const NiStringExtraData* a, const NiStringExtraData* b) {
    return IsEqualExtraData(compare, a, b) && a->GetValue() == b->GetValue();
}

}  // namespace

void NifRegisterObjectTypes() {
    NiStreamRegisterClass<NiExtraData, LoadExtraData, SaveExtraData, IsEqualExtraData>();
    NiStreamRegisterClass<NiStringExtraData, LoadStringExtraData, SaveStringExtraData, IsEqualStringExtraData>();
}
