#pragma once
// The controller manager: a time controller on a model's root that holds the model's sequences,
// bound to that root, and plays the active ones at each update of the root.

#include "platform/engine/animation/NiControllerSequence.h"
#include "platform/engine/animation/NiTimeController.h"

#include <vector>

class NiAVObject;

class NiControllerManager : public NiTimeController {
    NiDeclareRTTI;
    NiDeclareClone(NiControllerManager);

public:
    NiControllerManager() = default;
    ~NiControllerManager() override;

    // Adds the sequence, bound to the target (a sequence already held is only bound again). Without
    // bindNow it stays unbound until BindSequences (for scenes still being assembled).
    bool AddSequence(NiControllerSequence* sequence, bool bindNow = true);
    // Deactivates and drops the sequence; false when it is not held here.
    bool RemoveSequence(NiControllerSequence* sequence);
    void RemoveAllSequences();
    unsigned int GetSequenceCount() const { return static_cast<unsigned int>(m_kSequences.size()); }
    NiControllerSequence* GetSequenceAt(unsigned int index) const;
    NiControllerSequence* GetSequenceByName(const NiFixedString& name) const;

    // A held sequence plays from the time on; false when it is not held here.
    bool ActivateSequence(NiControllerSequence* sequence, float time);
    bool DeactivateSequence(NiControllerSequence* sequence);
    void DeactivateAll();

    // Binds every sequence to the target again (after the target or its nodes changed).
    void BindSequences();

    // Plays the active sequences at the time.
    void Update(float time) override;
    void ProcessClone(NiCloningProcess& cloning) override;

private:
    std::vector<NiControllerSequencePtr> m_kSequences;
};

NiSmartPointer(NiControllerManager);
