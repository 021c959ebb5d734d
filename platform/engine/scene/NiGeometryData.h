#pragma once
// The vertex data of a geometry: positions and optional normals, RGBA colours and texture
// coordinates (sets × vertices, set by set). The arrays come from NiAlloc and the data frees them.
// The active vertex count is how many of the vertices are in use (all of them by default).
//
// The 16-bit flags word keeps the consistency in its top 4 bits: static data never changes after it
// is first drawn; mutable and volatile data is re-sent when marked changed (volatile: every frame).
// Whoever rewrites an array in place marks it changed, which advances the revision.

#include "platform/engine/core/NiObject.h"
#include "platform/engine/math/NiBound.h"
#include "platform/engine/math/NiColor.h"
#include "platform/engine/math/NiPoint2.h"
#include "platform/engine/math/NiPoint3.h"

class NiGeometryData : public NiObject {
    NiDeclareRTTI;

public:
    enum Consistency { MUTABLE = 0x0000, STATIC = 0x4000, VOLATILE = 0x8000, CONSISTENCY_MASK = 0xF000 };
    // Which arrays changed.
    enum { VERTEX_MASK = 0x01, NORMAL_MASK = 0x02, COLOR_MASK = 0x04, TEXTURE_MASK = 0x08, DIRTY_MASK = 0x0F };

    ~NiGeometryData() override;

    unsigned short GetVertexCount() const { return m_usVertices; }
    NiPoint3* GetVertices() const { return m_pkVertex; }
    NiPoint3* GetNormals() const { return m_pkNormal; }
    NiColorA* GetColors() const { return m_pkColor; }
    unsigned short GetTextureSets() const { return m_usNumTextureSets; }
    NiPoint2* GetTextures() const { return m_pkTexture; }
    // The coordinates of one set, null past the last set.
    NiPoint2* GetTextureSet(unsigned short set) const;

    // Replace an array (taking ownership; null removes it). The old array is freed.
    void ReplaceNormals(NiPoint3* normals);
    void ReplaceColors(NiColorA* colors);
    void ReplaceTextures(NiPoint2* textures, unsigned short sets);

    unsigned short GetActiveVertexCount() const { return m_usActiveVertices; }
    // Clamped to the vertex count.
    void SetActiveVertexCount(unsigned short count);

    unsigned short GetDataFlags() const { return m_usDataFlags; }
    void SetDataFlags(unsigned short flags) { m_usDataFlags = flags; }
    Consistency GetConsistency() const { return Consistency(m_usDataFlags & CONSISTENCY_MASK); }
    void SetConsistency(Consistency consistency);

    // Records changed arrays (a mask of VERTEX_MASK, ...) and advances the revision.
    void MarkAsChanged(unsigned short changes);
    unsigned short GetChangedFlags() const { return m_usDirtyFlags; }
    // The renderer clears the changes once it has taken them.
    void ClearChangedFlags() { m_usDirtyFlags = 0; }
    unsigned int GetRevisionID() const { return m_uiRevisionID; }

    // The model-space bound.
    const NiBound& GetBound() const { return m_kBound; }
    void SetBound(const NiBound& bound) { m_kBound = bound; }
    // From the active vertices.
    void ComputeBound();

protected:
    // Takes ownership of the arrays; a null vertex array gives no vertices.
    NiGeometryData(unsigned short vertices, NiPoint3* vertex, NiPoint3* normal, NiColorA* color, NiPoint2* texture,
                   unsigned short textureSets);
    NiGeometryData() = default;
    // Copies the arrays.
    void CopyMembers(NiGeometryData* dest, NiCloningProcess& cloning);

    unsigned short m_usVertices = 0;
    unsigned short m_usActiveVertices = 0;
    unsigned short m_usNumTextureSets = 0;
    unsigned short m_usDataFlags = MUTABLE;
    unsigned short m_usDirtyFlags = 0;
    unsigned int m_uiRevisionID = 0;
    NiPoint3* m_pkVertex = nullptr;
    NiPoint3* m_pkNormal = nullptr;
    NiColorA* m_pkColor = nullptr;
    NiPoint2* m_pkTexture = nullptr;
    NiBound m_kBound;
};

NiSmartPointer(NiGeometryData);

// A copy of count values in a new NiAlloc array; null for null or a failed allocation.
template <class T>
T* NiCopyArray(const T* source, size_t count) {
    if (!source)
        return nullptr;
    T* copy = NiAlloc<T>(count);
    if (copy) {
        for (size_t i = 0; i < count; ++i)
            copy[i] = source[i];
    }
    return copy;
}
