// Streaming of the animation and skinning classes: interpolators, transform controllers,
// controller managers and sequences, skin data and skin instances.

#include "platform/engine/animation/NiControllerManager.h"
#include "platform/engine/animation/NiTransformController.h"
#include "platform/engine/scene/NiAVObject.h"
#include "platform/engine/skin/NiSkinInstance.h"
#include "platform/engine/stream/NiAnimationKeyRules.h"
#include "platform/engine/stream/NiStream.h"
#include "platform/engine/stream/NiStreamTypes.h"

namespace {

// Key counts are checked against the bytes left: a key takes at least its time and one float.
constexpr size_t kMinKeyBytes = 8;

// Marks the reader as failed and returns false, so a loader can reject well-formed but
// unacceptable values in one statement.
bool Fail(NiStream& stream) {
    stream.Reader().Fail();
    return false;
}

// --- NiTransformInterpolator: the three key channels.

bool LoadInterpolator(NiStream& stream, NiTransformInterpolator* interpolator) {
    NiStreamReader& reader = stream.Reader();
    uint32_t count = 0;
    // The channels are read into local lists and handed over only when all three are complete and
    // in order, so a failed load leaves the interpolator's keys untouched.
    std::vector<NiTransformInterpolator::PosKey> positions;
    if (!stream.ReadCount(count, kMinKeyBytes))
        return false;
    // Resized only after the count has passed its check against the remaining bytes. With 80 bytes
    // left, at most 10 keys of the minimum 8 bytes can be claimed, which bounds the allocation.
    positions.resize(count);
    for (auto& key : positions) {
        if (!stream.Read(key.m_fTime) || !reader.ReadPoint3(key.m_kValue))
            return false;
    }
    std::vector<NiTransformInterpolator::RotKey> rotations;
    if (!stream.ReadCount(count, kMinKeyBytes))
        return false;
    // The count variable is reused for each channel, so the list has to be sized before the next
    // count is read.
    rotations.resize(count);
    for (auto& key : rotations) {
        if (!stream.Read(key.m_fTime) || !reader.ReadQuaternion(key.m_kValue))
            return false;
    }
    std::vector<NiTransformInterpolator::FloatKey> scales;
    if (!stream.ReadCount(count, kMinKeyBytes))
        return false;
    scales.resize(count);
    for (auto& key : scales) {
        if (!stream.Read(key.m_fTime) || !stream.Read(key.m_fValue))
            return false;
    }
    // Keys that the interpolator would sort into an order of its own are refused as a KF file's are.
    if (!NiKeyTimesInOrder(positions) || !NiKeyTimesInOrder(rotations) || !NiKeyTimesInOrder(scales))
        return Fail(stream);
    // The lists are moved, not copied, and are not to be used after this.
    interpolator->SetPosKeys(std::move(positions));
    interpolator->SetRotKeys(std::move(rotations));
    interpolator->SetScaleKeys(std::move(scales));
    return true;
}

// Writes position, rotation and scale in the order LoadInterpolator reads them, each with its
// count in front. An empty channel is just a count of zero.
bool SaveInterpolator(NiStream& stream, const NiTransformInterpolator* interpolator) {
    NiStreamWriter& writer = stream.Writer();
    // The size is narrowed to 32 bits explicitly, so the file has the same layout whatever the
    // width of size_t.
    stream.Write<uint32_t>(static_cast<uint32_t>(interpolator->GetPosKeys().size()));
    for (const auto& key : interpolator->GetPosKeys()) {
        stream.Write(key.m_fTime);
        writer.WritePoint3(key.m_kValue);
    }
    stream.Write<uint32_t>(static_cast<uint32_t>(interpolator->GetRotKeys().size()));
    for (const auto& key : interpolator->GetRotKeys()) {
        stream.Write(key.m_fTime);
        writer.WriteQuaternion(key.m_kValue);
    }
    stream.Write<uint32_t>(static_cast<uint32_t>(interpolator->GetScaleKeys().size()));
    for (const auto& key : interpolator->GetScaleKeys()) {
        stream.Write(key.m_fTime);
        stream.Write(key.m_fValue);
    }
    return true;
}

// Compares keys exactly, with no tolerance: a saved and reloaded interpolator should give back the
// same values. A NaN in a key makes two interpolators unequal, even when their bits match.
bool IsEqualInterpolator(NiStreamCompare&, const NiTransformInterpolator* a, const NiTransformInterpolator* b) {
    const auto& pa = a->GetPosKeys();
    const auto& pb = b->GetPosKeys();
    const auto& ra = a->GetRotKeys();
    const auto& rb = b->GetRotKeys();
    const auto& sa = a->GetScaleKeys();
    const auto& sb = b->GetScaleKeys();
    // Sizes are settled first, so the loops below can index both lists by the length of one.
    if (pa.size() != pb.size() || ra.size() != rb.size() || sa.size() != sb.size())
        return false;
    for (size_t i = 0; i < pa.size(); ++i) {
        if (pa[i].m_fTime != pb[i].m_fTime || pa[i].m_kValue != pb[i].m_kValue)
            return false;
    }
    for (size_t i = 0; i < ra.size(); ++i) {
        if (ra[i].m_fTime != rb[i].m_fTime || ra[i].m_kValue != rb[i].m_kValue)
            return false;
    }
    for (size_t i = 0; i < sa.size(); ++i) {
        if (sa[i].m_fTime != sb[i].m_fTime || sa[i].m_fValue != sb[i].m_fValue)
            return false;
    }
    return true;
}

// --- NiTransformController: the controller's fields, then its interpolator.

bool LoadTransformController(NiStream& stream, NiTransformController* controller) {
    // Starts as null and is set by ReadLink. The object it names may have its own block later in
    // the file, so its contents must not be relied on here.
    NiTransformInterpolator* interpolator = nullptr;
    if (!NiStreamLoadTimeController(stream, controller) || !stream.ReadLink(interpolator))
        return false;
    // The key range read above stays: the interpolator's own range is only a default.
    const float begin = controller->GetBeginKeyTime();
    const float end = controller->GetEndKeyTime();
    // Setting the interpolator may replace the key range, which is why the range was saved above
    // and is put back on the next line. Swapping these two calls would lose the range from the
    // file.
    controller->SetInterpolator(interpolator);
    controller->SetKeyTimes(begin, end);
    return true;
}

// The shared controller fields must come first, as LoadTransformController reads them before the
// link.
bool SaveTransformController(NiStream& stream, const NiTransformController* controller) {
    NiStreamSaveTimeController(stream, controller);
    stream.WriteLink(controller->GetInterpolator());
    return true;
}

// The interpolators are compared through the compare object, not by address, since two separately
// loaded scenes hold different objects.
bool IsEqualTransformController(NiStreamCompare& compare, const NiTransformController* a,
                                const NiTransformController* b) {
    return NiStreamIsEqualTimeController(compare, a, b) && compare.Links(a->GetInterpolator(), b->GetInterpolator());
}

// --- NiControllerSequence: its timing, text keys and tracks (bound when it first plays).

bool LoadSequence(NiStream& stream, NiControllerSequence* sequence) {
    // Values are read into locals and checked before they reach the sequence. The text keys and
    // tracks further down are added as they are read, so a failure there leaves the sequence
    // partly filled and the caller must discard it.
    NiFixedString name;
    uint32_t cycle = 0, textKeys = 0, tracks = 0;
    float frequency = 0.0f, begin = 0.0f, end = 0.0f;
    if (!stream.ReadFixedString(name) || !stream.Read(cycle) || !stream.Read(frequency) || !stream.Read(begin) ||
        !stream.Read(end))
        return false;
    // The cycle is checked as a plain integer before it is cast to the enum. It is unsigned, so
    // the one upper bound is enough.
    if (cycle > NiTimeController::CLAMP || !NiSequenceTimingIsValid(frequency, begin, end))
        return Fail(stream);
    sequence->SetName(name);
    sequence->SetCycleType(NiTimeController::CycleType(cycle));
    sequence->SetFrequency(frequency);
    sequence->SetKeyTimes(begin, end);
    // Each text key is counted as at least 8 bytes: its time and its text.
    if (!stream.ReadCount(textKeys, 8))
        return false;
    for (uint32_t i = 0; i < textKeys; ++i) {
        float time = 0.0f;
        NiFixedString text;
        if (!stream.Read(time) || !stream.ReadFixedString(text))
            return false;
        sequence->AddTextKey(time, text);
    }
    // Checked once all keys are in, because order is a property of the whole list.
    if (!NiKeyTimesInOrder(sequence->GetTextKeys()))
        return Fail(stream);
    if (!stream.ReadCount(tracks, 8))
        return false;
    for (uint32_t i = 0; i < tracks; ++i) {
        NiFixedString target;
        NiTransformInterpolator* interpolator = nullptr;
        if (!stream.ReadFixedString(target) || !stream.ReadLink(interpolator))
            return false;
        // Tracks keep their file order, which the save and the comparison both follow by index.
        // The name is stored as text; no node is looked up here.
        sequence->AddTrack(target, interpolator);
    }
    return true;
}

// Field order is the file format: name, cycle, frequency, key range, text keys, tracks. A change
// here needs the same change in LoadSequence.
bool SaveSequence(NiStream& stream, const NiControllerSequence* sequence) {
    stream.WriteFixedString(sequence->GetName());
    // Written as 32 bits explicitly, to match the integer the loader reads before its range check.
    stream.Write<uint32_t>(sequence->GetCycleType());
    stream.Write(sequence->GetFrequency());
    stream.Write(sequence->GetBeginKeyTime());
    stream.Write(sequence->GetEndKeyTime());
    stream.Write<uint32_t>(static_cast<uint32_t>(sequence->GetTextKeys().size()));
    for (const auto& key : sequence->GetTextKeys()) {
        stream.Write(key.m_fTime);
        stream.WriteFixedString(key.m_kText);
    }
    stream.Write<uint32_t>(sequence->GetTrackCount());
    for (unsigned int i = 0; i < sequence->GetTrackCount(); ++i) {
        stream.WriteFixedString(sequence->GetTrackName(i));
        stream.WriteLink(sequence->GetTrackInterpolator(i));
    }
    return true;
}

// Text keys and tracks are compared by position, so two sequences with the same tracks in a
// different order are not equal.
bool IsEqualSequence(NiStreamCompare& compare, const NiControllerSequence* a, const NiControllerSequence* b) {
    // The counts are part of this first test, which keeps the indexed loops below within both
    // sequences.
    if (a->GetName() != b->GetName() || a->GetCycleType() != b->GetCycleType() ||
        a->GetFrequency() != b->GetFrequency() || a->GetBeginKeyTime() != b->GetBeginKeyTime() ||
        a->GetEndKeyTime() != b->GetEndKeyTime() || a->GetTextKeys().size() != b->GetTextKeys().size() ||
        a->GetTrackCount() != b->GetTrackCount())
        return false;
    for (size_t i = 0; i < a->GetTextKeys().size(); ++i) {
        if (a->GetTextKeys()[i].m_fTime != b->GetTextKeys()[i].m_fTime ||
            a->GetTextKeys()[i].m_kText != b->GetTextKeys()[i].m_kText)
            return false;
    }
    for (unsigned int i = 0; i < a->GetTrackCount(); ++i) {
        if (a->GetTrackName(i) != b->GetTrackName(i) ||
            !compare.Links(a->GetTrackInterpolator(i), b->GetTrackInterpolator(i)))
            return false;
    }
    return true;
}

// --- NiControllerManager: the controller's fields, then its sequences.

bool LoadControllerManager(NiStream& stream, NiControllerManager* manager) {
    // Each sequence is one link of 4 bytes, so the count cannot exceed a quarter of the bytes
    // left.
    uint32_t count = 0;
    if (!NiStreamLoadTimeController(stream, manager) || !stream.ReadCount(count, sizeof(uint32_t)))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        // A null link is refused below. A count of 1 is the stream's own reference; 2 means some
        // manager already took the sequence, and that includes this one if the file lists the same
        // sequence twice.
        NiControllerSequence* sequence = nullptr;
        if (!stream.ReadLink(sequence))
            return false;
        // A sequence is bound to one manager's target and does not hold its nodes: a second
        // manager would bind it to a target the first may outlive. Until the load ends only the
        // stream and the managers read so far hold a sequence.
        if (!sequence || sequence->GetRefCount() > 1)
            return Fail(stream);
        // The scene is still being assembled: bound once every block is read.
        manager->AddSequence(sequence, false);
    }
    // Runs after the blocks are read, when the manager has its target and the nodes are in place.
    // The manager pointer is captured by value because this function has returned by then.
    stream.AddLinkStep([&stream, manager] {
        manager->BindSequences();
        // Reported after binding, because a sequence's bound root is known only then. These are
        // pointers to objects that the manager and its sequences do not keep alive.
        stream.AddUnheldLink(manager, NiDynamicCast(NiAVObject, manager->GetTarget()));
        for (unsigned int i = 0; i < manager->GetSequenceCount(); ++i)
            stream.AddUnheldLink(manager->GetSequenceAt(i), manager->GetSequenceAt(i)->GetBoundRoot());
        return true;
    });
    return true;
}

bool SaveControllerManager(NiStream& stream, const NiControllerManager* manager) {
    NiStreamSaveTimeController(stream, manager);
    stream.Write<uint32_t>(manager->GetSequenceCount());
    // Links are written in manager order, and loading adds them in the same order, so sequence
    // indices survive a round trip.
    for (unsigned int i = 0; i < manager->GetSequenceCount(); ++i)
        stream.WriteLink(manager->GetSequenceAt(i));
    return true;
}

// Sequences are matched by index; the same set in another order counts as different.
bool IsEqualControllerManager(NiStreamCompare& compare, const NiControllerManager* a, const NiControllerManager* b) {
    if (!NiStreamIsEqualTimeController(compare, a, b) || a->GetSequenceCount() != b->GetSequenceCount())
        return false;
    for (unsigned int i = 0; i < a->GetSequenceCount(); ++i) {
        if (!compare.Links(a->GetSequenceAt(i), b->GetSequenceAt(i)))
            return false;
    }
    return true;
}

// --- NiSkinData: per bone, the skin-to-bone transform and the vertex weights.

bool LoadSkinData(NiStream& stream, NiSkinData* data) {
    uint32_t bones = 0;
    // A bone takes at least its transform's 52 bytes and a weight count.
    if (!stream.ReadCount(bones, 56))
        return false;
    // All bones are decoded into this list first, and the skin data receives them in one step only
    // if every one was read.
    std::vector<NiSkinData::BoneData> boneData(bones);
    for (NiSkinData::BoneData& bone : boneData) {
        uint32_t weights = 0;
        // A weight is a 2-byte vertex index and a 4-byte float, so 6 bytes. Three bones with two
        // weights each take 4 + 3 × (52 + 4 + 12) = 208 bytes in total.
        if (!stream.Reader().ReadTransform(bone.m_kSkinToBone) || !stream.ReadCount(weights, 6))
            return false;
        bone.m_kWeights.resize(weights);
        for (NiSkinData::VertexWeight& weight : bone.m_kWeights) {
            // Read field by field, since the structure in memory may hold padding that the file
            // does not have.
            if (!stream.Read(weight.m_usVertex) || !stream.Read(weight.m_fWeight))
                return false;
        }
    }
    data->SetBoneData(std::move(boneData));
    return true;
}

// The bone count comes first, then for each bone its transform, weight count and weights, as
// LoadSkinData expects.
bool SaveSkinData(NiStream& stream, const NiSkinData* data) {
    stream.Write<uint32_t>(data->GetBoneCount());
    for (const NiSkinData::BoneData& bone : data->GetBoneData()) {
        stream.Writer().WriteTransform(bone.m_kSkinToBone);
        stream.Write<uint32_t>(static_cast<uint32_t>(bone.m_kWeights.size()));
        for (const NiSkinData::VertexWeight& weight : bone.m_kWeights) {
            stream.Write(weight.m_usVertex);
            stream.Write(weight.m_fWeight);
        }
    }
    return true;
}

// Weights are compared in stored order and exactly, so the same weights listed differently are not
// equal.
bool IsEqualSkinData(NiStreamCompare&, const NiSkinData* a, const NiSkinData* b) {
    if (a->GetBoneCount() != b->GetBoneCount())
        return false;
    for (unsigned int i = 0; i < a->GetBoneCount(); ++i) {
        const NiSkinData::BoneData& x = a->GetBoneData()[i];
        const NiSkinData::BoneData& y = b->GetBoneData()[i];
        // The weight counts are compared per bone, before the inner loop indexes both lists.
        if (!(x.m_kSkinToBone == y.m_kSkinToBone) || x.m_kWeights.size() != y.m_kWeights.size())
            return false;
        for (size_t w = 0; w < x.m_kWeights.size(); ++w) {
            if (x.m_kWeights[w].m_usVertex != y.m_kWeights[w].m_usVertex ||
                x.m_kWeights[w].m_fWeight != y.m_kWeights[w].m_fWeight)
                return false;
        }
    }
    return true;
}

// --- NiSkinInstance: the data, the root parent and one link per bone (the data's bone count).

bool LoadSkinInstance(NiStream& stream, NiSkinInstance* skin) {
    // The links may name objects whose blocks have not been read yet, so this loader stores the
    // pointers and leaves checks on their contents to a link step.
    NiSkinData* data = nullptr;
    NiAVObject* rootParent = nullptr;
    uint32_t bones = 0;
    if (!stream.ReadLink(data) || !stream.ReadLink(rootParent) || !stream.ReadCount(bones, sizeof(uint32_t)))
        return false;
    skin->SetSkinData(data);
    // The bone slots must exist before SetBone fills them by index in the loop below. The link
    // step that follows captures the count by value, as it runs after this function has ended;
    // without skin data only a count of 0 passes it.
    skin->SetBoneCount(bones);
    // Every bone the data weighs needs its node; the data's block may come later in the file.
    stream.AddLinkStep([data, bones] { return (data ? data->GetBoneCount() : 0) == bones; });
    skin->SetRootParent(rootParent);
    // The skin does not keep the root parent or the bone nodes alive, so each of these pointers is
    // reported to the stream.
    stream.AddUnheldLink(skin, rootParent);
    for (uint32_t i = 0; i < bones; ++i) {
        NiAVObject* bone = nullptr;
        if (!stream.ReadLink(bone))
            return false;
        // The index ties the node to the bone of the same index in the skin data, so file order
        // matters. A null link is stored as null and not refused here.
        skin->SetBone(i, bone);
        stream.AddUnheldLink(skin, bone);
    }
    return true;
}

// Data, root parent, bone count, then the bones by index: the order in which LoadSkinInstance
// reads them.
bool SaveSkinInstance(NiStream& stream, const NiSkinInstance* skin) {
    stream.WriteLink(skin->GetSkinData());
    stream.WriteLink(skin->GetRootParent());
    stream.Write<uint32_t>(skin->GetBoneCount());
    for (unsigned int i = 0; i < skin->GetBoneCount(); ++i)
        stream.WriteLink(skin->GetBone(i));
    return true;
}

bool IsEqualSkinInstance(NiStreamCompare& compare, const NiSkinInstance* a, const NiSkinInstance* b) {
    // The bone count is tested first, which is cheap and keeps the loop below within both
    // instances.
    if (a->GetBoneCount() != b->GetBoneCount() || !compare.Links(a->GetSkinData(), b->GetSkinData()) ||
        !compare.Links(a->GetRootParent(), b->GetRootParent()))
        return false;
    for (unsigned int i = 0; i < a->GetBoneCount(); ++i) {
        if (!compare.Links(a->GetBone(i), b->GetBone(i)))
            return false;
    }
    return true;
}

}  // namespace

// Pairs each class with its load, save and compare functions as template arguments. A new streamed
// class in this area needs all three functions and a line here; changing a save function without
// its loader breaks files already written.
void NiRegisterAnimationStreamTypes() {
    NiStreamRegisterClass<NiTransformInterpolator, LoadInterpolator, SaveInterpolator, IsEqualInterpolator>();
    NiStreamRegisterClass<NiTransformController, LoadTransformController, SaveTransformController,
                          IsEqualTransformController>();
    NiStreamRegisterClass<NiControllerSequence, LoadSequence, SaveSequence, IsEqualSequence>();
    NiStreamRegisterClass<NiControllerManager, LoadControllerManager, SaveControllerManager,
                          IsEqualControllerManager>();
    NiStreamRegisterClass<NiSkinData, LoadSkinData, SaveSkinData, IsEqualSkinData>();
    NiStreamRegisterClass<NiSkinInstance, LoadSkinInstance, SaveSkinInstance, IsEqualSkinInstance>();
}
