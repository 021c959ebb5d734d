#pragma once
// The actor manager: one animated model (a NIF scene root) with the sequences its KFM description
// names, played one at a time by id. A target animation set by id becomes the current one at the
// next update, which starts it at that update's time; updates then drive the model's nodes.
//
// Creation from a KFM file and every file load are safe on the loading thread. A class derived from
// the manager may change how it loads its files: the constructor over a tool is public.

#include "platform/engine/animation/NiControllerManager.h"
#include "platform/engine/animation/NiControllerSequence.h"
#include "platform/engine/animation/NiKFMTool.h"
#include "platform/engine/scene/NiAVObject.h"

#include <map>

class NiCloningProcess;
class NiStream;

class NiActorManager : public NiRefObject {
public:
    using SequenceID = unsigned int;
    // The id of no sequence: as a target, it stops the current sequence.
    static constexpr SequenceID INVALID_SEQUENCE_ID = 0xFFFFFFFEu;

    // A new tool reads the KFM file; then the manager over it as Create below. Null when the file
    // cannot be read.
    static NiActorManager* Create(const char* kfmPath, bool cumulative = false, bool loadFiles = true,
                                  NiStream* stream = nullptr);
    // A manager over the tool. With loadFiles, the model NIF and then every sequence are loaded
    // through the stream (a stream of its own when none is given); null when the model fails to load.
    static NiActorManager* Create(NiKFMTool* tool, const char* kfmPath, bool cumulative = false, bool loadFiles = true,
                                  NiStream* stream = nullptr);

    NiActorManager(NiKFMTool* tool, bool cumulative);
    ~NiActorManager() override;

    NiKFMTool* GetKFMTool() const { return m_spKFMTool; }
    bool GetCumulativeAnimations() const { return m_bCumulative; }
    NiAVObject* GetNIFRoot() const { return m_spNIFRoot; }
    NiControllerManager* GetControllerManager() const { return m_spControllerManager; }

    // The model: with loadFile, the stream first loads the tool's full model path (deferTextures
    // as NiStream::Load); then the stream's first top-level object must be a scene object and
    // becomes the model root. False when the tool names no model or the load fails.
    bool LoadNIFFile(NiStream& stream, bool loadFile = true, bool deferTextures = false);
    // Makes the object the model root: the sequences are bound to it. False for null.
    bool ChangeNIFRoot(NiAVObject* root);

    // Every sequence the KFM names, each from the base path and its KF file (read through the
    // engine's file factory; the stream is the caller's, kept for the model's files). A KF file that
    // is missing leaves its sequence absent and fails nothing.
    bool LoadAllSequences(NiStream* stream = nullptr);
    // The one sequence of the id; false when it has no record or its file did not load.
    bool LoadSequence(SequenceID id);

    bool HasSequence(SequenceID id) const { return m_kSequences.count(id) != 0; }
    NiControllerSequence* GetSequence(SequenceID id) const;
    // Holds the sequence under the id, bound to the model (replacing a sequence held there; when that
    // one was playing, the new one starts at the next update). Null removes the id's sequence.
    bool ChangeSequence(SequenceID id, NiControllerSequence* sequence);

    // An id the manager holds a sequence under, or INVALID_SEQUENCE_ID; false (target unchanged)
    // for any other id.
    bool SetTargetAnimation(SequenceID id);
    SequenceID GetTargetAnimation() const { return m_uiTargetID; }
    SequenceID GetCurAnimation() const { return m_uiCurrentID; }

    // No target, no current sequence, times cleared.
    void Reset();
    // Switches to the target when it changed, then plays the current sequence at the time.
    void Update(float time);
    float GetLastUpdateTime() const { return m_fLastTime; }

    // A copy with its own model (the model root cloned) and sequences bound to the copied nodes;
    // the tool is shared. Without a process, a fresh one of 37 buckets copying names exactly. Null
    // when a copy cannot be made.
    NiActorManager* Clone(NiCloningProcess* cloning = nullptr) const;

private:
    NiKFMToolPtr m_spKFMTool;
    bool m_bCumulative;
    NiAVObjectPtr m_spNIFRoot;
    NiControllerManagerPtr m_spControllerManager;
    std::map<SequenceID, NiControllerSequencePtr> m_kSequences;
    SequenceID m_uiTargetID = INVALID_SEQUENCE_ID;
    SequenceID m_uiCurrentID = INVALID_SEQUENCE_ID;
    float m_fLastTime = 0.0f;
};

NiSmartPointer(NiActorManager);
