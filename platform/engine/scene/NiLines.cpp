/*
 * Builds, copies and queries line geometry. NiLinesData adds an optional array of connection bytes
 * to the base vertex data and passes no normals; NiLines wraps such data as a geometry.
 */
#include "platform/engine/scene/NiLines.h"

NiImplementRTTI(NiLinesData, NiGeometryData);
NiImplementCreateClone(NiLinesData)
NiImplementRTTI(NiLines, NiGeometry);
NiImplementCreateClone(NiLines)

NiLinesData::NiLinesData(unsigned short vertices, NiPoint3* vertex, NiColorA* color, NiPoint2* texture,
                         unsigned short textureSets, unsigned char* flags)
    : NiGeometryData(vertices, vertex, nullptr, color, texture, textureSets), m_pucFlags(flags) {}

NiLinesData::~NiLinesData() { NiFree(m_pucFlags); }

bool NiLinesData::IsConnected(unsigned short i) const {
    // The last active point has no successor: with 4 active points, 0 to 2 can connect and 3
    // cannot. The sum is done in int, so it does not wrap at 65535.
    if (i + 1 >= m_usActiveVertices)
        return false;
    return !m_pucFlags || m_pucFlags[i] != 0;
}

void NiLinesData::CopyMembers(NiLinesData* dest, NiCloningProcess& cloning) {
    NiGeometryData::CopyMembers(dest, cloning);
    // Reads one byte per vertex, so the flags array needs an entry for the last point too.
    dest->m_pucFlags = NiCopyArray(m_pucFlags, m_usVertices);
}

NiLines::NiLines(NiLinesData* data) : NiGeometry(data) {}

NiLines::NiLines(unsigned short vertices, NiPoint3* vertex, NiColorA* color, NiPoint2* texture,
                 unsigned short textureSets, unsigned char* flags)
    : NiGeometry(new NiLinesData(vertices, vertex, color, texture, textureSets, flags)) {
    // The data owns the arrays; without it nobody would free them.
    if (!GetModelData()) {
        NiFree(vertex);
        NiFree(color);
        NiFree(texture);
        NiFree(flags);
    }
}

void NiLines::CopyMembers(NiLines* dest, NiCloningProcess& cloning) { NiGeometry::CopyMembers(dest, cloning); }
