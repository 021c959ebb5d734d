#pragma once
// An engine object with a name, extra data and time controllers.

#include "platform/engine/animation/NiTimeController.h"
#include "platform/engine/core/NiExtraData.h"
#include "platform/engine/core/NiFixedString.h"
#include "platform/engine/core/NiObject.h"

#include <vector>

class NiObjectNET : public NiObject {
    NiDeclareRTTI;

public:
    ~NiObjectNET() override;

    // Null and "" both mean no name; the text stays valid while the object keeps the name.
    const NiFixedString& GetName() const { return m_kName; }
    void SetName(const NiFixedString& name);
    void SetName(const char* name) { SetName(NiFixedString(name)); }

    // Extra data by name; adding data under a used name replaces the old entry.
    bool AddExtraData(NiExtraData* extraData);
    NiExtraData* GetExtraData(const NiFixedString& name) const;
    bool RemoveExtraData(const NiFixedString& name);
    void RemoveAllExtraData();
    unsigned int GetExtraDataSize() const { return static_cast<unsigned int>(m_kExtraData.size()); }
    NiExtraData* GetExtraDataAt(unsigned int index) const;

    // The head of the controller list; new controllers go first.
    NiTimeController* GetControllers() const { return m_spControllers; }
    // Adds the controller to this object's list and makes this object its target; a controller on
    // another object's list moves here.
    void PrependController(NiTimeController* controller);
    void RemoveController(NiTimeController* controller);
    void RemoveAllControllers();
    // Advances every controller of the list at the time.
    void UpdateControllers(float time);

    // Passes the link step on to the extra data and the controllers.
    void ProcessClone(NiCloningProcess& cloning) override;

protected:
    NiObjectNET() = default;
    // Name by the copy mode; extra data and controllers are copied, the controllers retargeted.
    void CopyMembers(NiObjectNET* dest, NiCloningProcess& cloning);

private:
    NiFixedString m_kName;
    std::vector<NiExtraDataPtr> m_kExtraData;
    NiTimeControllerPtr m_spControllers;
};

NiSmartPointer(NiObjectNET);
