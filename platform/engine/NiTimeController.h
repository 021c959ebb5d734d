#pragma once
// A time controller animates one target object. Controllers form a list on their target and advance
// in the target's update at the update's time, while they are active.

#include "platform/engine/NiObject.h"

class NiObjectNET;

NiSmartPointer(NiTimeController);

class NiTimeController : public NiObject {
    NiDeclareRTTI;

public:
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

    // The target; set by NiObjectNET when the controller joins its list.
    NiObjectNET* GetTarget() const { return m_pkTarget; }
    NiTimeController* GetNext() const { return m_spNext; }

protected:
    NiTimeController() = default;
    void CopyMembers(NiTimeController* dest, NiCloningProcess& cloning);

private:
    friend class NiObjectNET;

    NiObjectNET* m_pkTarget = nullptr;  // the target owns the controller
    NiTimeControllerPtr m_spNext;
    float m_fStartTime = 0.0f;
    bool m_bActive = true;
};
