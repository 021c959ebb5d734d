// Streaming of geometry and its data. Vertex data is made from its values (its arrays go to the
// data's constructor), so data blocks hold no links; every index is checked against the vertex
// count before the data exists.

#include "platform/engine/scene/NiLines.h"
#include "platform/engine/scene/NiNode.h"
#include "platform/engine/scene/NiTriShape.h"
#include "platform/engine/scene/NiTriStrips.h"
#include "platform/engine/skin/NiSkinInstance.h"
#include "platform/engine/stream/NiStream.h"
#include "platform/engine/stream/NiStreamTypes.h"
#include "platform/engine/stream/NifTypeGroups.h"

#include <type_traits>

namespace {

// The arrays every vertex data holds, owned here until a data object takes them.
struct VertexArrays {
    ~VertexArrays() {
        NiFree(m_pkVertex);
        NiFree(m_pkNormal);
        NiFree(m_pkColor);
        NiFree(m_pkTexture);
    }
    // A data object has taken the arrays.
    void Release() {
        m_pkVertex = nullptr;
        m_pkNormal = nullptr;
        m_pkColor = nullptr;
        m_pkTexture = nullptr;
    }

    uint16_t m_usVertices = 0;
    uint16_t m_usActiveVertices = 0;
    uint16_t m_usDataFlags = 0;
    uint16_t m_usTextureSets = 0;
    NiBound m_kBound;
    NiPoint3* m_pkVertex = nullptr;
    NiPoint3* m_pkNormal = nullptr;
    NiColorA* m_pkColor = nullptr;
    NiPoint2* m_pkTexture = nullptr;
};

// Counts, flags and bound, then the positions, the optional normals and colours, and the texture
// coordinates set by set.
bool ReadVertexArrays(NiStream& stream, VertexArrays& arrays) {
    bool normals = false, colors = false;
    NiStreamReader& in = stream.Reader();
    if (!in.Read(arrays.m_usVertices) || !in.Read(arrays.m_usActiveVertices) || !in.Read(arrays.m_usDataFlags) ||
        !in.Read(arrays.m_usTextureSets) || !in.ReadBool(normals) || !in.ReadBool(colors) ||
        !in.ReadBound(arrays.m_kBound))
        return false;
    const size_t vertices = arrays.m_usVertices;
    if (arrays.m_usActiveVertices > vertices || (vertices == 0 && arrays.m_usTextureSets != 0)) {
        in.Fail();
        return false;
    }
    return stream.ReadNewArray(arrays.m_pkVertex, vertices) &&
           stream.ReadNewArray(arrays.m_pkNormal, normals ? vertices : 0) &&
           stream.ReadNewArray(arrays.m_pkColor, colors ? vertices : 0) &&
           stream.ReadNewArray(arrays.m_pkTexture, size_t(arrays.m_usTextureSets) * vertices);
}

void WriteVertexArrays(NiStream& stream, const NiGeometryData* data) {
    NiStreamWriter& out = stream.Writer();
    const size_t vertices = data->GetVertexCount();
    out.Write<uint16_t>(data->GetVertexCount());
    out.Write<uint16_t>(data->GetActiveVertexCount());
    out.Write<uint16_t>(data->GetDataFlags());
    out.Write<uint16_t>(data->GetTextureSets());
    out.WriteBool(data->GetNormals() != nullptr);
    out.WriteBool(data->GetColors() != nullptr);
    out.WriteBound(data->GetBound());
    out.WriteArray(data->GetVertices(), vertices);
    if (data->GetNormals())
        out.WriteArray(data->GetNormals(), vertices);
    if (data->GetColors())
        out.WriteArray(data->GetColors(), vertices);
    out.WriteArray(data->GetTextures(), size_t(data->GetTextureSets()) * vertices);
}

// The values the constructors leave to their defaults.
void ApplyVertexValues(NiGeometryData* data, const VertexArrays& arrays) {
    data->SetActiveVertexCount(arrays.m_usActiveVertices);
    data->SetDataFlags(arrays.m_usDataFlags);
    data->SetBound(arrays.m_kBound);
}

template <class T>
bool SameArray(const T* a, const T* b, size_t count) {
    if (!a || !b)
        return a == b;
    for (size_t i = 0; i < count; ++i) {
        if (!(a[i] == b[i]))
            return false;
    }
    return true;
}

bool IsEqualVertexData(const NiGeometryData* a, const NiGeometryData* b) {
    const size_t vertices = a->GetVertexCount();
    return a->GetVertexCount() == b->GetVertexCount() && a->GetActiveVertexCount() == b->GetActiveVertexCount() &&
           a->GetDataFlags() == b->GetDataFlags() && a->GetTextureSets() == b->GetTextureSets() &&
           a->GetBound() == b->GetBound() && SameArray(a->GetVertices(), b->GetVertices(), vertices) &&
           SameArray(a->GetNormals(), b->GetNormals(), vertices) &&
           SameArray(a->GetColors(), b->GetColors(), vertices) &&
           SameArray(a->GetTextures(), b->GetTextures(), size_t(a->GetTextureSets()) * vertices);
}

// Indices that must each name a vertex.
bool ReadIndices(NiStream& stream, unsigned short*& indices, size_t count, uint16_t vertices) {
    if (!stream.ReadNewArray(indices, count))
        return false;
    for (size_t i = 0; i < count; ++i) {
        if (indices[i] >= vertices) {
            NiFree(indices);
            indices = nullptr;
            stream.Reader().Fail();
            return false;
        }
    }
    return true;
}

// Shape data, static and dynamic: the vertex arrays, the triangle and active triangle counts and
// three indices per triangle.
template <class Data>
bool LoadShapeData(NiStream& stream, NiObject*& object) {
    VertexArrays arrays;
    uint16_t triangles = 0, activeTriangles = 0;
    unsigned short* triList = nullptr;
    if (!ReadVertexArrays(stream, arrays) || !stream.Read(triangles) || !stream.Read(activeTriangles) ||
        activeTriangles > triangles || !ReadIndices(stream, triList, 3 * size_t(triangles), arrays.m_usVertices))
        return false;
    Data* data;
    if constexpr (std::is_same_v<Data, NiTriShapeDynamicData>)
        data =
            NiNew Data(arrays.m_usVertices, arrays.m_pkVertex, arrays.m_pkNormal, arrays.m_pkColor, arrays.m_pkTexture,
                       arrays.m_usTextureSets, triangles, triList, arrays.m_usActiveVertices, activeTriangles);
    else
        data = NiNew Data(arrays.m_usVertices, arrays.m_pkVertex, arrays.m_pkNormal, arrays.m_pkColor,
                          arrays.m_pkTexture, arrays.m_usTextureSets, triangles, triList);
    if (!data) {
        NiFree(triList);
        return false;
    }
    arrays.Release();
    ApplyVertexValues(data, arrays);
    data->SetActiveTriangleCount(activeTriangles);
    object = data;
    return true;
}

bool SaveShapeData(NiStream& stream, const NiTriShapeData* data) {
    WriteVertexArrays(stream, data);
    stream.Write<uint16_t>(data->GetTriangleCount());
    stream.Write<uint16_t>(data->GetActiveTriangleCount());
    stream.Writer().WriteArray(data->GetTriList(), data->GetTriListLength());
    return true;
}

bool IsEqualShapeData(NiStreamCompare&, const NiTriShapeData* a, const NiTriShapeData* b) {
    return IsEqualVertexData(a, b) && a->GetTriangleCount() == b->GetTriangleCount() &&
           a->GetActiveTriangleCount() == b->GetActiveTriangleCount() &&
           SameArray(a->GetTriList(), b->GetTriList(), a->GetTriListLength());
}

// Strips data: the vertex arrays, the active triangle count, the strip lengths and the strips'
// indices one after another.
bool LoadStripsData(NiStream& stream, NiObject*& object) {
    VertexArrays arrays;
    uint16_t activeTriangles = 0, strips = 0;
    unsigned short* lengths = nullptr;
    unsigned short* lists = nullptr;
    if (!ReadVertexArrays(stream, arrays) || !stream.Read(activeTriangles) || !stream.Read(strips) ||
        !stream.ReadNewArray(lengths, strips))
        return false;
    size_t total = 0;
    for (uint16_t s = 0; s < strips; ++s)
        total += lengths[s];
    if (!ReadIndices(stream, lists, total, arrays.m_usVertices)) {
        NiFree(lengths);
        return false;
    }
    // Without strips the data keeps no arrays.
    if (strips == 0) {
        NiFree(lengths);
        lengths = nullptr;
    }
    auto* data = NiNew NiTriStripsData(arrays.m_usVertices, arrays.m_pkVertex, arrays.m_pkNormal, arrays.m_pkColor,
                                       arrays.m_pkTexture, arrays.m_usTextureSets, strips, lengths, lists);
    if (!data) {
        NiFree(lengths);
        NiFree(lists);
        return false;
    }
    arrays.Release();
    if (activeTriangles > data->GetTriangleCount()) {
        NiPointer<NiTriStripsData> discard = data;
        stream.Reader().Fail();
        return false;
    }
    ApplyVertexValues(data, arrays);
    data->SetActiveTriangleCount(activeTriangles);
    object = data;
    return true;
}

bool SaveStripsData(NiStream& stream, const NiTriStripsData* data) {
    WriteVertexArrays(stream, data);
    stream.Write<uint16_t>(data->GetActiveTriangleCount());
    stream.Write<uint16_t>(data->GetStripCount());
    stream.Writer().WriteArray(data->GetStripLengths(), data->GetStripCount());
    stream.Writer().WriteArray(data->GetStripLists(), data->GetStripListLength());
    return true;
}

bool IsEqualStripsData(NiStreamCompare&, const NiTriStripsData* a, const NiTriStripsData* b) {
    return IsEqualVertexData(a, b) && a->GetTriangleCount() == b->GetTriangleCount() &&
           a->GetActiveTriangleCount() == b->GetActiveTriangleCount() && a->GetStripCount() == b->GetStripCount() &&
           SameArray(a->GetStripLengths(), b->GetStripLengths(), a->GetStripCount()) &&
           SameArray(a->GetStripLists(), b->GetStripLists(), a->GetStripListLength());
}

// Lines data: the vertex arrays and an optional connection flag per point.
bool LoadLinesData(NiStream& stream, NiObject*& object) {
    VertexArrays arrays;
    bool hasFlags = false;
    unsigned char* flags = nullptr;
    if (!ReadVertexArrays(stream, arrays) || !stream.ReadBool(hasFlags) ||
        !stream.ReadNewArray(flags, hasFlags ? arrays.m_usVertices : 0))
        return false;
    auto* data = NiNew NiLinesData(arrays.m_usVertices, arrays.m_pkVertex, arrays.m_pkColor, arrays.m_pkTexture,
                                   arrays.m_usTextureSets, flags);
    if (!data) {
        NiFree(flags);
        return false;
    }
    NiPoint3* normals = arrays.m_pkNormal;
    arrays.Release();
    if (normals)
        data->ReplaceNormals(normals);
    ApplyVertexValues(data, arrays);
    object = data;
    return true;
}

bool SaveLinesData(NiStream& stream, const NiLinesData* data) {
    WriteVertexArrays(stream, data);
    stream.WriteBool(data->GetFlags() != nullptr);
    if (data->GetFlags())
        stream.Writer().WriteArray(data->GetFlags(), data->GetVertexCount());
    return true;
}

bool IsEqualLinesData(NiStreamCompare&, const NiLinesData* a, const NiLinesData* b) {
    return IsEqualVertexData(a, b) && SameArray(a->GetFlags(), b->GetFlags(), a->GetVertexCount());
}

template <class Data, auto Save, auto IsEqual>
void RegisterData(bool (*loadNew)(NiStream&, NiObject*&)) {
    NiStreamType type;
    type.m_pcName = Data::ms_RTTI.GetName();
    type.m_pkRTTI = &Data::ms_RTTI;
    type.m_pfnLoadNew = loadNew;
    type.m_pfnSave = [](NiStream& stream, const NiObject* object) {
        return Save(stream, static_cast<const Data*>(object));
    };
    type.m_pfnIsEqual = [](NiStreamCompare& compare, const NiObject* a, const NiObject* b) {
        return IsEqual(compare, static_cast<const Data*>(a), static_cast<const Data*>(b));
    };
    NiStreamRegisterType(type);
}

// The top of the scene above the object; null past 1024 levels, where the load fails anyway, so
// that a long chain costs no more than that per walk.
const NiAVObject* SceneTop(const NiAVObject* object) {
    for (unsigned int depth = 0; object->GetParent(); object = object->GetParent()) {
        if (++depth > 1024)
            return nullptr;
    }
    return object;
}

// A skin does not hold its bones or its root parent, so they must be nodes of the geometry's own
// scene, which whoever keeps the geometry keeps too; any other node would be freed after the load
// and leave the skin pointing at it.
bool SkinStaysInItsScene(const NiGeometry* geometry) {
    const NiSkinInstance* skin = NiSkinInstance::GetSkinInstance(geometry);
    if (!skin)
        return true;
    const NiAVObject* top = SceneTop(geometry);
    const auto inScene = [top](const NiAVObject* node) { return !node || (top && SceneTop(node) == top); };
    if (!inScene(skin->GetRootParent()))
        return false;
    for (unsigned int bone = 0; bone < skin->GetBoneCount(); ++bone) {
        if (!inScene(skin->GetBone(bone)))
            return false;
    }
    return true;
}

// Geometry: the scene-object fields and the data link, which must be data of the shape's kind.
template <class Data>
bool LoadGeometry(NiStream& stream, NiGeometry* geometry) {
    Data* data = nullptr;
    if (!NiStreamLoadAVObject(stream, geometry) || !stream.ReadLink(data))
        return false;
    geometry->SetModelData(data);
    // The skin joins the geometry's extra data in a step added before this one.
    stream.AddLinkStep([geometry] { return SkinStaysInItsScene(geometry); });
    return true;
}

bool SaveGeometry(NiStream& stream, const NiGeometry* geometry) {
    NiStreamSaveAVObject(stream, geometry);
    stream.WriteLink(geometry->GetModelData());
    return true;
}

bool IsEqualGeometry(NiStreamCompare& compare, const NiGeometry* a, const NiGeometry* b) {
    return NiStreamIsEqualAVObject(compare, a, b) && compare.Links(a->GetModelData(), b->GetModelData());
}

}  // namespace

void NifRegisterGeometryTypes() {
    NiStreamRegisterClass<NiTriShape, LoadGeometry<NiTriShapeData>, SaveGeometry, IsEqualGeometry>();
    NiStreamRegisterClass<NiTriStrips, LoadGeometry<NiTriStripsData>, SaveGeometry, IsEqualGeometry>();
    NiStreamRegisterClass<NiLines, LoadGeometry<NiLinesData>, SaveGeometry, IsEqualGeometry>();
    RegisterData<NiTriShapeData, SaveShapeData, IsEqualShapeData>(LoadShapeData<NiTriShapeData>);
    RegisterData<NiTriShapeDynamicData, SaveShapeData, IsEqualShapeData>(LoadShapeData<NiTriShapeDynamicData>);
    RegisterData<NiTriStripsData, SaveStripsData, IsEqualStripsData>(LoadStripsData);
    RegisterData<NiLinesData, SaveLinesData, IsEqualLinesData>(LoadLinesData);
}
