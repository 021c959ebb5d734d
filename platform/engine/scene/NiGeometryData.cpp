/*
 * Owns the vertex arrays of a geometry until destruction and keeps the counts, changed bits and
 * revision in step with them. Replacing an array frees the old one and goes through MarkAsChanged.
 * The bound does not follow by itself: the constructor computes it once, and later vertex edits
 * need another ComputeBound call. Cloning duplicates the arrays.
 */
#include "platform/engine/scene/NiGeometryData.h"

#include <algorithm>

NiImplementRTTI(NiGeometryData, NiObject);

NiGeometryData::NiGeometryData(unsigned short vertices, NiPoint3* vertex, NiPoint3* normal, NiColorA* color,
                               NiPoint2* texture, unsigned short textureSets)
    : m_usVertices(vertex ? vertices : 0),
      m_usActiveVertices(vertex ? vertices : 0),
      m_usNumTextureSets(texture ? textureSets : 0),
      m_pkVertex(vertex),
      m_pkNormal(normal),
      m_pkColor(color),
      m_pkTexture(texture) {
    ComputeBound();
}

NiGeometryData::~NiGeometryData() {
    NiFree(m_pkVertex);
    NiFree(m_pkNormal);
    NiFree(m_pkColor);
    NiFree(m_pkTexture);
}

NiPoint2* NiGeometryData::GetTextureSet(unsigned short set) const {
    // The stride is the full vertex count, not the active one: with 100 vertices, set 2 starts at
    // element 200.
    return m_pkTexture && set < m_usNumTextureSets ? m_pkTexture + size_t(set) * m_usVertices : nullptr;
}

void NiGeometryData::ReplaceNormals(NiPoint3* normals) {
    // Handing back the array already held skips the free, so it only marks the array changed.
    if (normals != m_pkNormal)
        NiFree(m_pkNormal);
    m_pkNormal = normals;
    MarkAsChanged(NORMAL_MASK);
}

void NiGeometryData::ReplaceColors(NiColorA* colors) {
    if (colors != m_pkColor)
        NiFree(m_pkColor);
    m_pkColor = colors;
    MarkAsChanged(COLOR_MASK);
}

void NiGeometryData::ReplaceTextures(NiPoint2* textures, unsigned short sets) {
    if (textures != m_pkTexture)
        NiFree(m_pkTexture);
    m_pkTexture = textures;
    m_usNumTextureSets = textures ? sets : 0;
    MarkAsChanged(TEXTURE_MASK);
}

void NiGeometryData::SetActiveVertexCount(unsigned short count) { m_usActiveVertices = std::min(count, m_usVertices); }

void NiGeometryData::SetConsistency(Consistency consistency) {
    // Only the top four bits are replaced: 0x4003 set to VOLATILE becomes 0x8003.
    m_usDataFlags = static_cast<unsigned short>((m_usDataFlags & ~CONSISTENCY_MASK) | (consistency & CONSISTENCY_MASK));
}

void NiGeometryData::MarkAsChanged(unsigned short changes) {
    // Bits pile up until ClearChangedFlags. Bits outside DIRTY_MASK are dropped, yet the revision
    // still advances.
    m_usDirtyFlags |= changes & DIRTY_MASK;
    ++m_uiRevisionID;
}

void NiGeometryData::ComputeBound() { m_kBound.ComputeFromData(m_usActiveVertices, m_pkVertex); }

void NiGeometryData::CopyMembers(NiGeometryData* dest, NiCloningProcess& cloning) {
    NiObject::CopyMembers(dest, cloning);
    // A copy whose arrays could not be allocated keeps none: it draws and picks as empty.
    dest->m_pkVertex = NiCopyArray(m_pkVertex, m_usVertices);
    // Set before the other copies, which take their length from it.
    dest->m_usVertices = dest->m_pkVertex ? m_usVertices : 0;
    dest->m_usActiveVertices = dest->m_pkVertex ? m_usActiveVertices : 0;
    dest->m_pkNormal = NiCopyArray(m_pkNormal, dest->m_usVertices);
    dest->m_pkColor = NiCopyArray(m_pkColor, dest->m_usVertices);
    dest->m_pkTexture = NiCopyArray(m_pkTexture, size_t(dest->m_usVertices) * m_usNumTextureSets);
    dest->m_usNumTextureSets = dest->m_pkTexture ? m_usNumTextureSets : 0;
    dest->m_usDataFlags = m_usDataFlags;
    dest->m_usDirtyFlags = DIRTY_MASK;
    dest->m_kBound = m_kBound;
}
