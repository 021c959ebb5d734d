/*
 * Turns an update time into a key time, evaluates the interpolator of each bound track there and
 * writes the result into the track's node. Tracks are added first, then bound to a root, and
 * Update writes nothing until Activate has set the start time. The pair m_bApplied and m_fLastTime
 * suppresses a repeated update at one time, so whatever changes the pose or its receivers has to
 * clear m_bApplied.
 */
#include "platform/engine/animation/NiControllerSequence.h"

#include "platform/engine/core/NiCloningProcess.h"
#include "platform/engine/scene/NiAVObject.h"

NiImplementRTTI(NiControllerSequence, NiObject);
NiImplementCreateClone(NiControllerSequence)

NiControllerSequence::NiControllerSequence(const NiFixedString& name) : m_kName(name) {}

NiControllerSequence::~NiControllerSequence() = default;

float NiControllerSequence::GetLength() const {
    // Keys from 0 to 3 at frequency 2 last 1.5 seconds. A zero or negative frequency gives 0
    // instead of a division.
    return m_fFrequency > 0.0f ? (m_fEndKeyTime - m_fBeginKeyTime) / m_fFrequency : 0.0f;
}

void NiControllerSequence::AddTrack(const NiFixedString& targetName, NiTransformInterpolator* interpolator) {
    m_kTracks.push_back({targetName, interpolator, nullptr});
}

unsigned int NiControllerSequence::Bind(NiAVObject* root) {
    m_pkRoot = root;
    // New targets have not received the pose yet; without this, an update at the last time would
    // skip them.
    m_bApplied = false;
    unsigned int bound = 0;
    for (Track& track : m_kTracks) {
        track.m_pkTarget = root && track.m_kName.Exists() ? root->GetObjectByName(track.m_kName) : nullptr;
        if (track.m_pkTarget)
            ++bound;
    }
    return bound;
}

void NiControllerSequence::Activate(float time) {
    m_fStartTime = time;
    m_bActive = true;
    // A restart changes the key time that belongs to the same update time, so the pose must be
    // written again.
    m_bApplied = false;
}

float NiControllerSequence::ComputeScaledTime(float time) const {
    return NiTimeController::ScaleTime(time - m_fStartTime, m_fFrequency, 0.0f, m_eCycleType, m_fBeginKeyTime,
                                       m_fEndKeyTime);
}

void NiControllerSequence::Update(float time) {
    if (!m_bActive || (m_bApplied && time == m_fLastTime))
        return;
    m_bApplied = true;
    m_fLastTime = time;
    const float keyTime = ComputeScaledTime(time);
    NiQuatTransform value;
    for (const Track& track : m_kTracks) {
        // One value serves all tracks: the interpolator resets its three valid flags on each call,
        // so nothing from the previous track is applied.
        if (track.m_pkTarget && track.m_spInterpolator && track.m_spInterpolator->Update(keyTime, value))
            value.ApplyTo(*track.m_pkTarget);
    }
}

void NiControllerSequence::CopyMembers(NiControllerSequence* dest, NiCloningProcess& cloning) {
    NiObject::CopyMembers(dest, cloning);
    dest->m_kName = m_kName;
    dest->m_eCycleType = m_eCycleType;
    dest->m_fFrequency = m_fFrequency;
    dest->m_fBeginKeyTime = m_fBeginKeyTime;
    dest->m_fEndKeyTime = m_fEndKeyTime;
    dest->m_kTextKeys = m_kTextKeys;
    dest->m_fStartTime = m_fStartTime;
    // The copy keeps playing from the same start time, but m_bApplied is not carried over because
    // its own targets have not been written.
    dest->m_bActive = m_bActive;
    dest->m_kTracks.reserve(m_kTracks.size());
    for (const Track& track : m_kTracks) {
        auto* interpolator = static_cast<NiTransformInterpolator*>(cloning.CloneObject(track.m_spInterpolator));
        // The target stays null here, as the node's copy may not exist until ProcessClone.
        dest->m_kTracks.push_back({track.m_kName, interpolator, nullptr});
    }
}

void NiControllerSequence::ProcessClone(NiCloningProcess& cloning) {
    NiObject::ProcessClone(cloning);
    auto* copy = static_cast<NiControllerSequence*>(cloning.FindClone(this));
    if (!copy)
        return;
    // Targets outside the copied objects stay with the original model: the copy is unbound there.
    const auto copied = [&cloning](NiAVObject* original) -> NiAVObject* {
        return original ? static_cast<NiAVObject*>(cloning.FindClone(original)) : nullptr;
    };
    copy->m_pkRoot = copied(m_pkRoot);
    // Tracks were copied in order, so equal indexes name the same track.
    for (size_t i = 0; i < m_kTracks.size() && i < copy->m_kTracks.size(); ++i)
        copy->m_kTracks[i].m_pkTarget = copied(m_kTracks[i].m_pkTarget);
}
