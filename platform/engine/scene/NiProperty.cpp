/*
 * Keeps one shared default property per type in a table guarded by a mutex. GetDefault fills a
 * slot on the first request for its type, and filling the first slot also registers
 * ReleaseDefaults to empty the table at shutdown. CopyMembers supplies the flag copy that the
 * property classes' own CopyMembers build on.
 */
#include "platform/engine/scene/NiProperty.h"

#include "platform/engine/core/NiInit.h"
#include "platform/engine/scene/NiAlphaProperty.h"
#include "platform/engine/scene/NiFogProperty.h"
#include "platform/engine/scene/NiMaterialProperty.h"
#include "platform/engine/scene/NiStencilProperty.h"
#include "platform/engine/scene/NiTexturingProperty.h"
#include "platform/engine/scene/NiVertexColorProperty.h"
#include "platform/engine/scene/NiWireframeProperty.h"
#include "platform/engine/scene/NiZBufferProperty.h"

#include <mutex>

NiImplementRTTI(NiProperty, NiObjectNET);

namespace {

std::mutex g_defaultsMutex;
NiPropertyPtr g_defaults[NiProperty::MAX_TYPES];

// The local array is declared outside the lock's scope, so the properties are released after the
// mutex is unlocked. A destructor that called GetDefault under the lock would deadlock, as
// std::mutex is not recursive.
void ReleaseDefaults() {
    NiPropertyPtr released[NiProperty::MAX_TYPES];
    {
        std::lock_guard<std::mutex> lock(g_defaultsMutex);
        for (int type = 0; type < NiProperty::MAX_TYPES; ++type)
            released[type] = std::move(g_defaults[type]);
    }
}

NiProperty* MakeDefault(int type) {
    switch (type) {
        case NiProperty::ALPHA:
            return new NiAlphaProperty;
        case NiProperty::FOG:
            return new NiFogProperty;
        case NiProperty::MATERIAL:
            return new NiMaterialProperty;
        case NiProperty::STENCIL:
            return new NiStencilProperty;
        case NiProperty::TEXTURING:
            return new NiTexturingProperty;
        case NiProperty::VERTEX_COLOR:
            return new NiVertexColorProperty;
        case NiProperty::WIREFRAME:
            return new NiWireframeProperty;
        case NiProperty::ZBUFFER:
            return new NiZBufferProperty;
        default:
            return nullptr;
    }
}

}  // namespace

NiProperty* NiProperty::GetDefault(int type) {
    if (type < 0 || type >= MAX_TYPES)
        return nullptr;
    std::lock_guard<std::mutex> lock(g_defaultsMutex);
    if (!g_defaults[type]) {
        // Tested before the slot is filled, and true only while the whole table is empty. Making
        // FOG after ALPHA registers nothing, but the first default made after a release registers
        // ReleaseDefaults again.
        bool first = true;
        for (const NiPropertyPtr& made : g_defaults)
            first = first && !made;
        g_defaults[type] = MakeDefault(type);
        if (first && g_defaults[type])
            NiAddShutdownFunction(ReleaseDefaults);
    }
    // The caller borrows this pointer; the table keeps the reference.
    return g_defaults[type];
}

void NiProperty::CopyMembers(NiProperty* dest, NiCloningProcess& cloning) {
    NiObjectNET::CopyMembers(dest, cloning);
    dest->m_uFlags = m_uFlags;
}
