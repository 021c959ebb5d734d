#pragma once
// Named data an application attaches to an object. NiStringExtraData carries a text.

#include "platform/engine/core/NiFixedString.h"
#include "platform/engine/core/NiObject.h"

class NiExtraData : public NiObject {
    NiDeclareRTTI;
    NiDeclareClone(NiExtraData);

public:
    explicit NiExtraData(const NiFixedString& name = NiFixedString());

    const NiFixedString& GetName() const { return m_kName; }
    void SetName(const NiFixedString& name) { m_kName = name; }

private:
    NiFixedString m_kName;
};

NiSmartPointer(NiExtraData);

class NiStringExtraData : public NiExtraData {
    NiDeclareRTTI;
    NiDeclareClone(NiStringExtraData);

public:
    explicit NiStringExtraData(const NiFixedString& name = NiFixedString(),
                               const NiFixedString& value = NiFixedString());

    const NiFixedString& GetValue() const { return m_kValue; }
    void SetValue(const NiFixedString& value) { m_kValue = value; }

private:
    NiFixedString m_kValue;
};

NiSmartPointer(NiStringExtraData);
