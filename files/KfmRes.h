#pragma once
// A KFM animated model: an actor manager that the actors clone, and the animation sequences it
// names, each read from its KF file the first time it is asked for and kept.

#include "files/ResObj.h"
#include "platform/engine/animation/NiActorManager.h"
#include "platform/engine/animation/NiControllerSequence.h"
#include "platform/engine/stream/NiStream.h"

#include <map>
#include <mutex>

class KfmRes : public ResObj {
    NiDeclareRTTI;

public:
    explicit KfmRes(const std::string& name);

    // Loads the manager and its model at once; loaded is set even when the KFM file did not read.
    void Load() override;
    void LoadInThread() override;
    void FinishLoad() override;

    // A copy of the sequence with the id for one actor, or null when the KFM has no such sequence
    // or its KF file does not read (logged). Client's thread.
    NiPointer<NiControllerSequence> GetSequence(uint32_t id);
    // A copy of the manager for one actor, updated at time 0; null when there is no manager.
    NiPointer<NiActorManager> CloneActorManager();
    NiActorManager* GetActorManager() const { return actorManager_; }

protected:
    ~KfmRes() override;

private:
    NiActorManagerPtr actorManager_;
    std::map<int32_t, NiControllerSequencePtr> sequences_;
    NiStream stream_;
    // A synchronous load may meet the loading thread on the same resource: one loads at a time,
    // and the second sees what the first did.
    std::mutex loadMutex_;
};

NiSmartPointer(KfmRes);
