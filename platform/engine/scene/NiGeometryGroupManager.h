#pragma once
// Geometry groups: where the renderer keeps the vertex data of geometry, shared among many
// geometries (static), one store per geometry (unshared) or rewritten every frame (dynamic). This
// renderer sends each geometry's data itself when it draws, so a group only holds the data put in
// it: the grouping is a placement hint that costs nothing and changes no drawing.

#include "platform/engine/core/NiRefObject.h"
#include "platform/engine/scene/NiGeometryData.h"

#include <vector>

class NiGeometryGroup : public NiRefObject {
public:
    // 0 static, 1 unshared, 2 dynamic.
    unsigned int GetKind() const { return m_uiKind; }
    unsigned int GetObjectCount() const { return static_cast<unsigned int>(m_kObjects.size()); }
    bool Contains(const NiGeometryData* data) const;

private:
    friend class NiGeometryGroupManager;
    explicit NiGeometryGroup(unsigned int kind) : m_uiKind(kind) {}

    unsigned int m_uiKind;
    // One counted reference per data, each data once.
    std::vector<NiGeometryDataPtr> m_kObjects;
};

using NiGeometryGroupPtr = NiPointer<NiGeometryGroup>;

class NiGeometryGroupManager {
public:
    enum GroupKind { STATIC = 0, UNSHARED = 1, DYNAMIC = 2 };

    // A new empty group; null for a kind outside the three or a failed allocation.
    static NiGeometryGroup* CreateGroup(unsigned int kind);
    // The group takes a reference to the data; data it already holds stays held once. False for a
    // null group or data.
    static bool AddObjectToGroup(NiGeometryGroup* group, NiGeometryData* data);
};
