#pragma once
// Render state attached to scene objects. An object holds at most one property of each type; the
// property pass gives every geometry the nearest property of each type on its path from the root,
// and a default property where none is set.

#include "platform/engine/core/NiObjectNET.h"

class NiProperty : public NiObjectNET {
    NiDeclareRTTI;

public:
    enum PropertyType { ALPHA, FOG, MATERIAL, STENCIL, TEXTURING, VERTEX_COLOR, WIREFRAME, ZBUFFER, MAX_TYPES };

    virtual int Type() const = 0;

    unsigned short GetFlags() const { return m_uFlags; }
    void SetFlags(unsigned short flags) { m_uFlags = flags; }

    // The engine's shared default property of a type (made on first use; released at NiShutdown).
    // Never change it.
    static NiProperty* GetDefault(int type);

protected:
    explicit NiProperty(unsigned short flags = 0) : m_uFlags(flags) {}
    void CopyMembers(NiProperty* dest, NiCloningProcess& cloning);

    unsigned short m_uFlags;
};

NiSmartPointer(NiProperty);
