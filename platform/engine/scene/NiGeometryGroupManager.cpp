/*
 * Makes groups of the three known kinds and fills them with counted references to geometry data.
 */
#include "platform/engine/scene/NiGeometryGroupManager.h"

#include <algorithm>

bool NiGeometryGroup::Contains(const NiGeometryData* data) const {
    // Compares addresses, so two data objects with equal contents count as different.
    return std::any_of(m_kObjects.begin(), m_kObjects.end(),
                       [data](const NiGeometryDataPtr& held) { return held.Get() == data; });
}

NiGeometryGroup* NiGeometryGroupManager::CreateGroup(unsigned int kind) {
    // The kind is unsigned, so this one comparison covers the whole range.
    if (kind > DYNAMIC)
        return nullptr;
    return new NiGeometryGroup(kind);
}

bool NiGeometryGroupManager::AddObjectToGroup(NiGeometryGroup* group, NiGeometryData* data) {
    if (!group || !data)
        return false;
    if (!group->Contains(data))
        group->m_kObjects.emplace_back(data);
    return true;
}
