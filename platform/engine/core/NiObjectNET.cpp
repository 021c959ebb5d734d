/*
 * Gives an object its name, its extra data and its list of time controllers, and carries all three
 * through cloning. Extra data sits in a vector searched by name, while controllers form a singly
 * linked list in which the head and each m_spNext hold a reference. A controller's m_pkTarget
 * names the object whose list it is on, so linking and unlinking change both together. CopyMembers
 * builds the copy's lists and ProcessClone later walks the original's.
 */
#include "platform/engine/core/NiObjectNET.h"

#include "platform/engine/core/NiCloningProcess.h"

#include <string>

NiImplementRTTI(NiObjectNET, NiObject);

NiObjectNET::~NiObjectNET() { RemoveAllControllers(); }

void NiObjectNET::SetName(const NiFixedString& name) {
    // Storing "" as null leaves one form of "no name", so the COPY_UNIQUE case in CopyMembers can
    // rely on Exists() alone.
    if (name.Exists() && name.GetLength() == 0)
        m_kName = NiFixedString();
    else
        m_kName = name;
}

bool NiObjectNET::AddExtraData(NiExtraData* extraData) {
    if (!extraData)
        return false;
    for (NiExtraDataPtr& entry : m_kExtraData) {
        if (entry->GetName() == extraData->GetName()) {
            // Replaced in place, so the entry keeps its index for GetExtraDataAt. Removing an
            // entry, by contrast, moves the later ones down by one.
            entry = extraData;
            return true;
        }
    }
    m_kExtraData.emplace_back(extraData);
    return true;
}

NiExtraData* NiObjectNET::GetExtraData(const NiFixedString& name) const {
    for (const NiExtraDataPtr& entry : m_kExtraData) {
        if (entry->GetName() == name)
            return entry;
    }
    return nullptr;
}

bool NiObjectNET::RemoveExtraData(const NiFixedString& name) {
    for (auto it = m_kExtraData.begin(); it != m_kExtraData.end(); ++it) {
        if ((*it)->GetName() == name) {
            m_kExtraData.erase(it);
            return true;
        }
    }
    return false;
}

void NiObjectNET::RemoveAllExtraData() { m_kExtraData.clear(); }

NiExtraData* NiObjectNET::GetExtraDataAt(unsigned int index) const {
    return index < m_kExtraData.size() ? m_kExtraData[index].Get() : nullptr;
}

void NiObjectNET::PrependController(NiTimeController* controller) {
    if (!controller)
        return;
    // The old list may own the last reference, so this one keeps the controller alive during the
    // move.
    NiTimeControllerPtr hold = controller;
    // This also covers a controller already on this list. Without the unlink, prepending the
    // current head would make its m_spNext point at itself; with it, prepending B to A, B gives B,
    // A.
    if (controller->m_pkTarget)
        controller->m_pkTarget->RemoveController(controller);
    controller->m_spNext = m_spControllers;
    controller->m_pkTarget = this;
    m_spControllers = controller;
}

void NiObjectNET::RemoveController(NiTimeController* controller) {
    if (!controller || controller->m_pkTarget != this)
        return;
    // Unlinking drops the list's reference; this one keeps the controller valid until its own
    // fields are cleared below.
    NiTimeControllerPtr hold = controller;
    if (m_spControllers == controller) {
        m_spControllers = controller->m_spNext;
    } else {
        for (NiTimeController* previous = m_spControllers; previous; previous = previous->m_spNext) {
            if (previous->m_spNext == controller) {
                previous->m_spNext = controller->m_spNext;
                break;
            }
        }
    }
    controller->m_spNext = nullptr;
    controller->m_pkTarget = nullptr;
}

void NiObjectNET::RemoveAllControllers() {
    // Unlinked one at a time, so that a long list is not released recursively.
    while (NiTimeControllerPtr controller = m_spControllers) {
        // The next controller gains the head's reference before m_spNext gives up its own, so the
        // release at the end of each pass frees at most this one controller.
        m_spControllers = controller->m_spNext;
        controller->m_spNext = nullptr;
        controller->m_pkTarget = nullptr;
    }
}

void NiObjectNET::UpdateControllers(float time) {
    for (NiTimeController* controller = m_spControllers; controller; controller = controller->GetNext()) {
        if (controller->GetActive())
            controller->Update(time);
    }
}

void NiObjectNET::CopyMembers(NiObjectNET* dest, NiCloningProcess& cloning) {
    // Done first, so the copy is already in the map when cloning the extra data or controllers
    // leads back to this object.
    NiObject::CopyMembers(dest, cloning);
    switch (cloning.m_eCopyType) {
        case NiCloningProcess::COPY_NONE:
            break;
        case NiCloningProcess::COPY_EXACT:
            dest->m_kName = m_kName;
            break;
        case NiCloningProcess::COPY_UNIQUE:
            // With the append character '$', "Door" becomes "Door$". An unnamed object stays
            // unnamed instead of being called "$".
            if (m_kName.Exists())
                dest->m_kName = NiFixedString((std::string(m_kName.c_str()) + cloning.m_cAppendChar).c_str());
            break;
    }
    for (const NiExtraDataPtr& entry : m_kExtraData) {
        if (NiObject* copy = cloning.CloneObject(entry))
            dest->m_kExtraData.emplace_back(static_cast<NiExtraData*>(copy));
    }
    // Copied in list order and prepended from the back, so the copy's list keeps the order.
    std::vector<NiTimeController*> copies;
    for (NiTimeController* controller = m_spControllers; controller; controller = controller->GetNext()) {
        if (NiObject* copy = cloning.CloneObject(controller))
            copies.push_back(static_cast<NiTimeController*>(copy));
    }
    // For A, B, C the copies go on as C, B, A, which leaves A's copy at the head.
    for (auto it = copies.rbegin(); it != copies.rend(); ++it)
        dest->PrependController(*it);
}

void NiObjectNET::ProcessClone(NiCloningProcess& cloning) {
    NiObject::ProcessClone(cloning);
    for (const NiExtraDataPtr& entry : m_kExtraData)
        entry->ProcessClone(cloning);
    for (NiTimeController* controller = m_spControllers; controller; controller = controller->GetNext())
        controller->ProcessClone(cloning);
}
