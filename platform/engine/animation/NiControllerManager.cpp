/*
 * Keeps a list of sequences through smart pointers and passes binding, activation, updates and
 * cloning on to them. AddSequence fills the list, and activation is refused for a sequence that is
 * not in it. Update then hands the same time to the held sequences in list order, so where two
 * active ones drive the same node, the values written by the later one stand.
 */
#include "platform/engine/animation/NiControllerManager.h"

#include "platform/engine/core/NiCloningProcess.h"
#include "platform/engine/scene/NiAVObject.h"

#include <algorithm>

NiImplementRTTI(NiControllerManager, NiTimeController);
NiImplementCreateClone(NiControllerManager)

NiControllerManager::~NiControllerManager() = default;

bool NiControllerManager::AddSequence(NiControllerSequence* sequence, bool bindNow) {
    if (!sequence)
        return false;
    // Adding a held sequence again must not create a second entry, since RemoveSequence erases
    // just the first match.
    if (std::find(m_kSequences.begin(), m_kSequences.end(), sequence) == m_kSequences.end())
        m_kSequences.emplace_back(sequence);
    // A null root clears the targets of the tracks, so adding a held sequence again with bindNow
    // false also unbinds it.
    sequence->Bind(bindNow ? NiDynamicCast(NiAVObject, GetTarget()) : nullptr);
    return true;
}

bool NiControllerManager::RemoveSequence(NiControllerSequence* sequence) {
    const auto it = std::find(m_kSequences.begin(), m_kSequences.end(), sequence);
    if (it == m_kSequences.end())
        return false;
    // Deactivation comes before the erase because the list may own the last reference, after which
    // the pointer would dangle.
    sequence->Deactivate();
    m_kSequences.erase(it);
    return true;
}

void NiControllerManager::RemoveAllSequences() {
    DeactivateAll();
    m_kSequences.clear();
}

NiControllerSequence* NiControllerManager::GetSequenceAt(unsigned int index) const {
    return index < m_kSequences.size() ? m_kSequences[index].Get() : nullptr;
}

NiControllerSequence* NiControllerManager::GetSequenceByName(const NiFixedString& name) const {
    for (const NiControllerSequencePtr& sequence : m_kSequences) {
        if (sequence->GetName() == name)
            return sequence;
    }
    return nullptr;
}

bool NiControllerManager::ActivateSequence(NiControllerSequence* sequence, float time) {
    if (!sequence || std::find(m_kSequences.begin(), m_kSequences.end(), sequence) == m_kSequences.end())
        return false;
    sequence->Activate(time);
    return true;
}

bool NiControllerManager::DeactivateSequence(NiControllerSequence* sequence) {
    if (!sequence || std::find(m_kSequences.begin(), m_kSequences.end(), sequence) == m_kSequences.end())
        return false;
    sequence->Deactivate();
    return true;
}

void NiControllerManager::DeactivateAll() {
    for (const NiControllerSequencePtr& sequence : m_kSequences)
        sequence->Deactivate();
}

void NiControllerManager::BindSequences() {
    NiAVObject* root = NiDynamicCast(NiAVObject, GetTarget());
    for (const NiControllerSequencePtr& sequence : m_kSequences)
        sequence->Bind(root);
}

void NiControllerManager::Update(float time) {
    // Start times are absolute, so time spent inactive still counts: a sequence started at 10 and
    // next updated at 15 continues 5 seconds in.
    if (!GetActive())
        return;
    for (const NiControllerSequencePtr& sequence : m_kSequences)
        sequence->Update(time);
}

void NiControllerManager::CopyMembers(NiControllerManager* dest, NiCloningProcess& cloning) {
    NiTimeController::CopyMembers(dest, cloning);
    dest->m_kSequences.reserve(m_kSequences.size());
    for (const NiControllerSequencePtr& sequence : m_kSequences) {
        // A sequence that yields no copy is left out, which shifts the indexes of those after it
        // in the copy.
        if (NiObject* copy = cloning.CloneObject(sequence))
            dest->m_kSequences.emplace_back(static_cast<NiControllerSequence*>(copy));
    }
}

void NiControllerManager::ProcessClone(NiCloningProcess& cloning) {
    NiTimeController::ProcessClone(cloning);
    // Second pass of cloning: each original looks up its own copy and the copies of its target
    // nodes.
    for (const NiControllerSequencePtr& sequence : m_kSequences)
        sequence->ProcessClone(cloning);
}
