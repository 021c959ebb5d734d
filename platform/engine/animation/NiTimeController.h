#pragma once
// A time controller animates one target object. Controllers form a list on their target and advance
// in the target's update at the update's time, while they are active. A controller maps the update
// time onto its own key times: seconds since Start, scaled by the frequency, shifted by the phase,
// then folded into [begin, end] by the cycle type.

#include "platform/engine/core/NiObject.h"

class NiObjectNET;

NiSmartPointer(NiTimeController);

class NiTimeController : public NiObject {
    NiDeclareRTTI;

public:
    // How key times past the end are folded back: repeat, run back and forth, or hold the end.
    enum CycleType { LOOP = 0, REVERSE = 1, CLAMP = 2 };

    ~NiTimeController() override;

    // Applies the controller to its target at the time (seconds); a controller that is not active
    // leaves it alone.
    virtual void Update(float time) = 0;

    // Makes the controller active from the time on; Stop makes it inactive at once.
    virtual void Start(float time);
    virtual void Stop();
    bool GetActive() const { return m_bActive; }
    float GetStartTime() const { return m_fStartTime; }
    // Seconds since Start for an update at the time.
    float GetElapsedTime(float time) const { return time - m_fStartTime; }

    CycleType GetCycleType() const { return m_eCycleType; }
    void SetCycleType(CycleType type) { m_eCycleType = type; }
    float GetFrequency() const { return m_fFrequency; }
    void SetFrequency(float frequency) { m_fFrequency = frequency; }
    float GetPhase() const { return m_fPhase; }
    void SetPhase(float phase) { m_fPhase = phase; }
    float GetBeginKeyTime() const { return m_fBeginKeyTime; }
    float GetEndKeyTime() const { return m_fEndKeyTime; }
    void SetKeyTimes(float begin, float end) {
        m_fBeginKeyTime = begin;
        m_fEndKeyTime = end;
    }
    // The key time for an update at the time.
    float ComputeScaledTime(float time) const;
    // Seconds since the start, as key time: frequency and phase applied, folded into [begin, end].
    static float ScaleTime(float elapsed, float frequency, float phase, CycleType type, float begin, float end);

    // The target; set by NiObjectNET when the controller joins its list.
    NiObjectNET* GetTarget() const { return m_pkTarget; }
    NiTimeController* GetNext() const { return m_spNext; }

    // Start or stop every controller of the object, of its properties and of everything below it.
    static void StartAnimations(NiObjectNET* object, float time);
    static void StopAnimations(NiObjectNET* object);

protected:
    NiTimeController() = default;
    void CopyMembers(NiTimeController* dest, NiCloningProcess& cloning);

private:
    friend class NiObjectNET;

    NiObjectNET* m_pkTarget = nullptr;  // the target owns the controller
    NiTimeControllerPtr m_spNext;
    float m_fStartTime = 0.0f;
    bool m_bActive = true;
    CycleType m_eCycleType = LOOP;
    float m_fFrequency = 1.0f;
    float m_fPhase = 0.0f;
    float m_fBeginKeyTime = 0.0f;
    float m_fEndKeyTime = 0.0f;
};
