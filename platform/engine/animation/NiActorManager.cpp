/*
 * Plays one sequence at a time on a model. Sequences are held by id in a map, and a controller
 * manager attached to the model root binds them to its nodes. SetTargetAnimation only records a
 * wish; Update compares target with current and makes the switch, so clearing the current id is
 * how other methods force a restart.
 */
#include "platform/engine/animation/NiActorManager.h"

#include "platform/engine/core/NiCloningProcess.h"

NiActorManager::NiActorManager(NiKFMTool* tool, bool cumulative) : m_spKFMTool(tool), m_bCumulative(cumulative) {}

NiActorManager::~NiActorManager() {
    // The controller manager stays on a root that others may still hold; it must not play
    // sequences this manager no longer tracks.
    if (m_spNIFRoot && m_spControllerManager)
        m_spNIFRoot->RemoveController(m_spControllerManager);
}

bool NiActorManager::ChangeNIFRoot(NiAVObject* root) {
    if (!root)
        return false;
    // Detached from the old root before that pointer is overwritten, or the old model would keep
    // the controller.
    if (m_spNIFRoot && m_spControllerManager)
        m_spNIFRoot->RemoveController(m_spControllerManager);
    m_spNIFRoot = root;
    if (!m_spControllerManager)
        m_spControllerManager = new NiControllerManager;
    if (!m_spControllerManager)
        return false;
    m_spControllerManager->DeactivateAll();
    root->PrependController(m_spControllerManager);
    // Binding comes after the controller has joined the root, since that is what gives it a
    // target.
    m_spControllerManager->BindSequences();
    // The target id is kept, so the next update starts it afresh on the new model.
    m_uiCurrentID = INVALID_SEQUENCE_ID;
    return true;
}

NiControllerSequence* NiActorManager::GetSequence(SequenceID id) const {
    const auto it = m_kSequences.find(id);
    return it == m_kSequences.end() ? nullptr : it->second.Get();
}

bool NiActorManager::ChangeSequence(SequenceID id, NiControllerSequence* sequence) {
    if (id == INVALID_SEQUENCE_ID)
        return false;
    if (!m_spControllerManager) {
        m_spControllerManager = new NiControllerManager;
        if (!m_spControllerManager)
            return false;
    }
    const auto it = m_kSequences.find(id);
    if (it != m_kSequences.end()) {
        // Setting the same sequence again changes nothing and does not interrupt playback.
        if (it->second == sequence)
            return true;
        // Removed from the controller manager while the map still holds it; the erase may drop the
        // last reference.
        m_spControllerManager->RemoveSequence(it->second);
        m_kSequences.erase(it);
        // Only the current id is cleared. With a replacement the target still names this id, so
        // the next update activates the new sequence.
        if (m_uiCurrentID == id)
            m_uiCurrentID = INVALID_SEQUENCE_ID;
    }
    if (!sequence) {
        // A removed sequence cannot stay the target, as the target must be an id that is held.
        if (m_uiTargetID == id)
            m_uiTargetID = INVALID_SEQUENCE_ID;
        return true;
    }
    m_kSequences.emplace(id, sequence);
    // With no model there are no nodes to bind to, so the sequence is left unbound.
    if (m_spNIFRoot)
        m_spControllerManager->AddSequence(sequence);
    else
        sequence->Bind(nullptr);
    return true;
}

bool NiActorManager::SetTargetAnimation(SequenceID id) {
    if (id != INVALID_SEQUENCE_ID && !HasSequence(id))
        return false;
    m_uiTargetID = id;
    return true;
}

void NiActorManager::Reset() {
    if (m_spControllerManager)
        m_spControllerManager->DeactivateAll();
    m_uiTargetID = INVALID_SEQUENCE_ID;
    m_uiCurrentID = INVALID_SEQUENCE_ID;
    m_fLastTime = 0.0f;
}

void NiActorManager::Update(float time) {
    m_fLastTime = time;
    // With current 3 and target 5, sequence 3 is deactivated, 5 is activated at this time and then
    // updated at the same time. If there is no model or the target is not held, current stays
    // invalid and the switch is tried again on each update.
    if (m_uiTargetID != m_uiCurrentID) {
        if (NiControllerSequence* current = GetSequence(m_uiCurrentID))
            current->Deactivate();
        m_uiCurrentID = INVALID_SEQUENCE_ID;
        NiControllerSequence* target = GetSequence(m_uiTargetID);
        if (target && m_spNIFRoot) {
            target->Activate(time);
            m_uiCurrentID = m_uiTargetID;
        }
    }
    if (NiControllerSequence* current = GetSequence(m_uiCurrentID))
        current->Update(time);
}

NiActorManager* NiActorManager::Clone(NiCloningProcess* cloning) const {
    NiCloningProcess local(NiCloningProcess::COPY_EXACT, NiCloningProcess::DEFAULT_HASH_SIZE);
    NiCloningProcess& process = cloning ? *cloning : local;

    // Unreferenced until the caller takes it; a failure deletes it here.
    NiActorManager* copy = new NiActorManager(m_spKFMTool, m_bCumulative);
    if (!copy)
        return nullptr;
    const auto fail = [copy]() -> NiActorManager* {
        delete copy;
        return nullptr;
    };
    // The model first: its controller manager and the sequences it holds are copied with it, bound
    // to the copied nodes.
    if (m_spNIFRoot) {
        copy->m_spNIFRoot = static_cast<NiAVObject*>(m_spNIFRoot->Clone(process));
        if (!copy->m_spNIFRoot)
            return fail();
        // The model's copy has already copied its controller manager, so that copy is looked up
        // and not made twice.
        copy->m_spControllerManager = static_cast<NiControllerManager*>(process.FindClone(m_spControllerManager));
    }
    if (!copy->m_spControllerManager && m_spControllerManager) {
        copy->m_spControllerManager = static_cast<NiControllerManager*>(m_spControllerManager->Clone(process));
        if (!copy->m_spControllerManager)
            return fail();
    }
    for (const auto& [id, sequence] : m_kSequences) {
        // A sequence copied along with the controller manager is reused, so the map and the
        // manager share one object.
        NiObject* sequenceCopy = process.FindClone(sequence);
        if (!sequenceCopy)
            sequenceCopy = sequence->Clone(process);
        if (!sequenceCopy)
            return fail();
        copy->m_kSequences.emplace(id, static_cast<NiControllerSequence*>(sequenceCopy));
    }
    copy->m_uiTargetID = m_uiTargetID;
    copy->m_uiCurrentID = m_uiCurrentID;
    copy->m_fLastTime = m_fLastTime;
    return copy;
}
