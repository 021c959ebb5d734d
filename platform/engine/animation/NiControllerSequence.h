#pragma once
// A controller sequence: one named animation of a model, as keyed transforms for nodes found by
// name. A sequence is bound to a model root (each track's target becomes the root's node of the
// track's name, or none) and, once activated at a time, drives its targets' local transforms at
// later update times. Its own cycle type, frequency and key range map update times to key times.

#include "platform/engine/animation/NiInterpolator.h"
#include "platform/engine/animation/NiTimeController.h"
#include "platform/engine/core/NiFixedString.h"

#include <vector>

class NiAVObject;

NiSmartPointer(NiControllerSequence);

class NiControllerSequence : public NiObject {
    NiDeclareRTTI;
    NiDeclareClone(NiControllerSequence);

public:
    struct TextKey {
        float m_fTime;
        NiFixedString m_kText;
    };

    explicit NiControllerSequence(const NiFixedString& name = NiFixedString());
    ~NiControllerSequence() override;

    // The sequence at an index of a KF file read through the engine's file factory; null when the
    // file cannot be read or has no such index. Safe on the loading thread.
    static NiControllerSequence* CreateFromFile(const char* kfPath, unsigned int index);
    // Every sequence of a KF file, appended in file order; how many (0 when the file cannot be read).
    static unsigned int CreateAllFromFile(const char* kfPath, std::vector<NiControllerSequencePtr>& sequences);

    const NiFixedString& GetName() const { return m_kName; }
    void SetName(const NiFixedString& name) { m_kName = name; }

    NiTimeController::CycleType GetCycleType() const { return m_eCycleType; }
    void SetCycleType(NiTimeController::CycleType type) { m_eCycleType = type; }
    float GetFrequency() const { return m_fFrequency; }
    void SetFrequency(float frequency) { m_fFrequency = frequency; }
    float GetBeginKeyTime() const { return m_fBeginKeyTime; }
    float GetEndKeyTime() const { return m_fEndKeyTime; }
    void SetKeyTimes(float begin, float end) {
        m_fBeginKeyTime = begin;
        m_fEndKeyTime = end;
    }
    // Seconds of one pass at the sequence's frequency.
    float GetLength() const;

    // A track for the node of the name (unbound until the next Bind).
    void AddTrack(const NiFixedString& targetName, NiTransformInterpolator* interpolator);
    unsigned int GetTrackCount() const { return static_cast<unsigned int>(m_kTracks.size()); }
    const NiFixedString& GetTrackName(unsigned int track) const { return m_kTracks[track].m_kName; }
    NiTransformInterpolator* GetTrackInterpolator(unsigned int track) const {
        return m_kTracks[track].m_spInterpolator;
    }
    // Null when unbound or the model lacks the node.
    NiAVObject* GetTrackTarget(unsigned int track) const { return m_kTracks[track].m_pkTarget; }

    void AddTextKey(float time, const NiFixedString& text) { m_kTextKeys.push_back({time, text}); }
    const std::vector<TextKey>& GetTextKeys() const { return m_kTextKeys; }

    // Points every track at the root's node of its name (the root itself included); null unbinds.
    // Returns how many tracks found their node. The targets are not held: the model's owner keeps
    // the model alive while the sequence is bound to it.
    unsigned int Bind(NiAVObject* root);
    NiAVObject* GetBoundRoot() const { return m_pkRoot; }

    // The sequence plays from the time on.
    void Activate(float time);
    void Deactivate() { m_bActive = false; }
    bool GetActive() const { return m_bActive; }
    float GetStartTime() const { return m_fStartTime; }
    // The key time for an update at the time.
    float ComputeScaledTime(float time) const;
    // Writes the tracks' transforms at the time into their targets, while active. A second update
    // at the same time does nothing (the scene update after an actor manager's own update).
    void Update(float time);

    // Re-points the copy's targets at the copies of its targets when those were copied in the same
    // process; a copy made alone is unbound.
    void ProcessClone(NiCloningProcess& cloning) override;

private:
    struct Track {
        NiFixedString m_kName;
        NiTransformInterpolatorPtr m_spInterpolator;
        NiAVObject* m_pkTarget = nullptr;
    };

    NiFixedString m_kName;
    NiTimeController::CycleType m_eCycleType = NiTimeController::LOOP;
    float m_fFrequency = 1.0f;
    float m_fBeginKeyTime = 0.0f;
    float m_fEndKeyTime = 0.0f;
    std::vector<Track> m_kTracks;
    std::vector<TextKey> m_kTextKeys;
    NiAVObject* m_pkRoot = nullptr;
    float m_fStartTime = 0.0f;
    bool m_bActive = false;
    bool m_bApplied = false;  // the targets hold the pose of m_fLastTime
    float m_fLastTime = 0.0f;
};
