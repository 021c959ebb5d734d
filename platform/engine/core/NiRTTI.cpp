#include "platform/engine/core/NiRTTI.h"

#include "platform/engine/core/NiObject.h"

bool NiRTTI::IsKindOf(const NiRTTI* rtti) const {
    for (const NiRTTI* record = this; record; record = record->m_pkBaseRTTI) {
        if (record == rtti)
            return true;
    }
    return false;
}

bool NiRTTI::IsKindOf(const NiRTTI* rtti, const NiObject* object) {
    return object && object->GetRTTI()->IsKindOf(rtti);
}

bool NiRTTI::IsExactKindOf(const NiRTTI* rtti, const NiObject* object) { return object && object->GetRTTI() == rtti; }
