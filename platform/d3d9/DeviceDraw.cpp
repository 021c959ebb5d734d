// The device's draw calls: vertex layouts from the FVF, immediate data through the stream buffer.
#include "platform/d3d9/Device.h"

#include "platform/d3d9/DeviceBuffer.h"
#include "platform/d3d9/DeviceHooks.h"

#include <algorithm>
#include <cstdint>

namespace {

// 0 for an unknown type, and for a count whose vertices would not fit in 32 bits: a wrapped count
// would pass the range checks and draw something other than what was asked.
UINT VertexCount(D3DPRIMITIVETYPE type, UINT primitives) {
    // Widened before the arithmetic so that it cannot wrap. A triangle list of 1431655766
    // primitives needs 4294967298 vertices, which would wrap to 2 in 32 bits; here it is seen as
    // too large and gives 0.
    const uint64_t n = primitives;
    uint64_t count = 0;
    switch (type) {
        case D3DPT_POINTLIST:
            count = n;
            break;
        case D3DPT_LINELIST:
            count = n * 2;
            break;
        case D3DPT_LINESTRIP:
            count = n + 1;
            break;
        case D3DPT_TRIANGLELIST:
            count = n * 3;
            break;
        // After the first triangle each further one adds a single vertex: 4 triangles take 6
        // vertices here but 12 as a list.
        case D3DPT_TRIANGLESTRIP:
        case D3DPT_TRIANGLEFAN:
            count = n + 2;
            break;
        default:
            return 0;
    }
    return count > UINT32_MAX ? 0 : static_cast<UINT>(count);
}

// The default stands for triangle lists. Unknown types do not get this far, because VertexCount
// gives 0 for them and the draw calls return before Draw.
GLenum ModeOf(D3DPRIMITIVETYPE type) {
    switch (type) {
        case D3DPT_POINTLIST:
            return GL_POINTS;
        case D3DPT_LINELIST:
            return GL_LINES;
        case D3DPT_LINESTRIP:
            return GL_LINE_STRIP;
        case D3DPT_TRIANGLESTRIP:
            return GL_TRIANGLE_STRIP;
        case D3DPT_TRIANGLEFAN:
            return GL_TRIANGLE_FAN;
        default:
            return GL_TRIANGLES;
    }
}

// Where the elements that a draw reads lie in an FVF vertex; the stride is the caller's.
struct FvfLayout {
    UINT position = 0;                           // components of the position read (3 or 4)
    UINT normal = 0, diffuse = 0, specular = 0;  // byte offsets
    bool hasNormal = false, hasDiffuse = false, hasSpecular = false;
    // Only the first texCount entries of the arrays below are filled. texOffset is in bytes, but
    // texSize counts floats, so a size of 2 takes 8 bytes.
    UINT texCount = 0;
    UINT texOffset[8] = {};
    UINT texSize[8] = {};
};

// Walks the elements in the fixed order in which an FVF vertex stores them, with offset as the
// running end. Elements that are not read must still advance it, or everything after them would be
// misplaced. Position, normal, diffuse and one 2-float texture set give a normal at 12, diffuse at
// 24 and the set at 28, 36 bytes in all.
FvfLayout LayoutOf(DWORD fvf) {
    FvfLayout layout;
    UINT offset = 0;
    switch (fvf & D3DFVF_POSITION_MASK) {
        case D3DFVF_XYZ:
            layout.position = 3;
            offset = 12;
            break;
        case D3DFVF_XYZRHW:
            layout.position = 3;
            offset = 16;
            break;  // rhw is not used
        case D3DFVF_XYZW:
            layout.position = 4;
            offset = 16;
            break;
        default:
            if ((fvf & D3DFVF_POSITION_MASK) >= 0x6 && (fvf & D3DFVF_POSITION_MASK) <= 0xE) {
                // Blend weights follow the position; fixed-function blending is not offered.
                layout.position = 3;
                // The masks go up in steps of 2, one more 4-byte weight each: 0x6 gives one weight
                // and an offset of 16, 0xE gives five and an offset of 32.
                offset = 12 + 4 * (((fvf & D3DFVF_POSITION_MASK) - 0x4) / 2);
            }
            break;
    }
    if (fvf & D3DFVF_NORMAL) {
        layout.hasNormal = true;
        layout.normal = offset;
        offset += 12;
    }
    if (fvf & D3DFVF_PSIZE)
        offset += 4;  // point sizes are not read
    if (fvf & D3DFVF_DIFFUSE) {
        layout.hasDiffuse = true;
        layout.diffuse = offset;
        offset += 4;
    }
    if (fvf & D3DFVF_SPECULAR) {
        layout.hasSpecular = true;
        layout.specular = offset;
        offset += 4;
    }
    // Capped at the size of the layout's arrays, as the field itself can hold more than 8.
    layout.texCount = std::min<UINT>((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT, 8);
    for (UINT i = 0; i < layout.texCount; ++i) {
        // Each set has a two-bit code from bit 16 up, and the codes do not follow the sizes: 0
        // means 2 floats and 3 means 1. For set 1 the code sits in bits 18 and 19; a value of 1
        // there gives 3 floats, or 12 bytes.
        static const UINT kSizes[4] = {2, 3, 4, 1};
        layout.texSize[i] = kSizes[(fvf >> (16 + 2 * i)) & 3];
        layout.texOffset[i] = offset;
        offset += 4 * layout.texSize[i];
    }
    return layout;
}

// With a buffer bound, OpenGL reads its pointer arguments as byte offsets into that buffer.
const GLvoid* At(size_t offset) { return reinterpret_cast<const GLvoid*>(offset); }

}  // namespace

// Points the fixed-function arrays at one vertex layout in one buffer, and skips the work when
// nothing that shapes them has changed since the last call.
void Device::SetVertexArrays(DWORD fvf, GLuint buffer, size_t baseOffset, UINT stride) {
    uint32_t coordKey = 0;
    for (int unit = 0; unit < units_; ++unit) {
        // Three bits per unit record which coordinate set it reads: unit 0 on set 1 and unit 1 on
        // set 2 give 1 + (2 << 3) = 17. The mask drops the generation flags that Direct3D keeps in
        // the upper bits of this state.
        coordKey |= (state_.stageStates[unit][D3DTSS_TEXCOORDINDEX] & 7u) << (3 * unit);
    }
    // The constant normal, colors and coordinates set below are skipped too, so other code that
    // changes these arrays or values must also make the remembered key differ. Any new input to
    // the arrays belongs in this comparison.
    if (fvf == arraysFvf_ && buffer == arraysBuffer_ && baseOffset == arraysOffset_ && stride == arraysStride_ &&
        coordKey == arraysCoordKey_) {
        return;
    }
    arraysFvf_ = fvf;
    arraysBuffer_ = buffer;
    arraysOffset_ = baseOffset;
    arraysStride_ = stride;
    arraysCoordKey_ = coordKey;

    const FvfLayout layout = LayoutOf(fvf);
    const GLsizei s = static_cast<GLsizei>(stride);
    // Must precede the pointer calls, since each of them captures the buffer bound at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(static_cast<GLint>(layout.position), GL_FLOAT, s, At(baseOffset));
    if (layout.hasNormal) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, s, At(baseOffset + layout.normal));
    } else {
        glDisableClientState(GL_NORMAL_ARRAY);
        // With the array off, OpenGL uses its current normal, which would otherwise be whatever
        // was set last.
        glNormal3f(0.f, 0.f, 0.f);
    }
    if (layout.hasDiffuse) {
        glEnableClientState(GL_COLOR_ARRAY);
        // A Direct3D color is 0xAARRGGBB, which lies in little-endian memory as blue, green, red,
        // alpha; GL_BGRA reads it in that order.
        glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, s, At(baseOffset + layout.diffuse));
    } else {
        glDisableClientState(GL_COLOR_ARRAY);
        glColor4f(1.f, 1.f, 1.f, 1.f);  // Direct3D's diffuse when a vertex has none
    }
    if (layout.hasSpecular) {
        glEnableClientState(GL_SECONDARY_COLOR_ARRAY);
        glSecondaryColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, s, At(baseOffset + layout.specular));
    } else {
        glDisableClientState(GL_SECONDARY_COLOR_ARRAY);
        glSecondaryColor3f(0.f, 0.f, 0.f);
    }
    for (int unit = 0; unit < units_; ++unit) {
        glClientActiveTexture(GL_TEXTURE0 + unit);
        // Units choose their set independently, so two units may read the same one. A set the
        // vertex lacks falls through to constant coordinates.
        const UINT set = state_.stageStates[unit][D3DTSS_TEXCOORDINDEX] & 7u;
        if (set < layout.texCount) {
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(static_cast<GLint>(layout.texSize[set]), GL_FLOAT, s,
                              At(baseOffset + layout.texOffset[set]));
        } else {
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            glMultiTexCoord4f(GL_TEXTURE0 + unit, 0.f, 0.f, 0.f, 1.f);
        }
    }
    // Leaves unit 0 selected, so that the loop's last unit does not stay the target of later
    // client array calls.
    glClientActiveTexture(GL_TEXTURE0);
}

// The common end of the four draw calls. They have already checked the arguments and dealt with
// lost devices and empty draws; indexed callers must also have their index buffer ready, as this
// binds only the vertex side.
HRESULT Device::Draw(D3DPRIMITIVETYPE type, UINT primitiveCount, GLuint buffer, size_t baseOffset, UINT stride,
                     UINT firstVertex, const void* indexOffset, GLenum indexType, INT baseVertex, bool indexed) {
    const UINT count = VertexCount(type, primitiveCount);
    MakeCurrent();
    if (dirty_ & kDirtyTarget)
        BindTarget();
    const DWORD fvf = state_.fvf;
    // Tells the state code whether positions are already transformed and whether the vertices
    // carry their own diffuse color.
    ApplyState((fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZRHW, (fvf & D3DFVF_DIFFUSE) != 0);
    SetVertexArrays(fvf, buffer, baseOffset, stride);
    if (indexed) {
        // OpenGL adds baseVertex to each index, so the arrays can keep their start while the
        // vertices move within the buffer.
        glDrawElementsBaseVertex(ModeOf(type), static_cast<GLsizei>(count), indexType, const_cast<void*>(indexOffset),
                                 baseVertex);
    } else {
        glDrawArrays(ModeOf(type), static_cast<GLint>(firstVertex), static_cast<GLsizei>(count));
    }
    return D3D_OK;
}

HRESULT Device::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) {
    const UINT count = VertexCount(type, primitiveCount);
    VertexBuffer* stream = state_.stream;
    // 0 vertices for a nonzero primitive count means an unknown type or an overflow. An empty
    // request is not an error and is handled further down.
    if (count == 0 && primitiveCount)
        return D3DERR_INVALIDCALL;
    if (!stream || state_.streamStride == 0)
        return D3DERR_INVALIDCALL;
    // The end of the last vertex read, in bytes: with offset 0, stride 24, start 4 and 6 vertices
    // it is 240, so a buffer of exactly 240 bytes passes.
    const size_t end = state_.streamOffset + (static_cast<size_t>(startVertex) + count) * state_.streamStride;
    if (end > stream->Size())
        return D3DERR_INVALIDCALL;
    if (d3d9detail::Recording()) {
        d3d9test::RecordedCall call;
        call.name = "DrawPrimitive";
        call.args = {type, startVertex, primitiveCount};
        call.object = stream;
        d3d9test::RecordCall(std::move(call));
    }
    // A lost device reports success and draws nothing. Recording comes earlier, so such calls are
    // still recorded, as are empty ones.
    if (lost_ || count == 0)
        return D3D_OK;
    return Draw(type, primitiveCount, stream->Name(), state_.streamOffset, state_.streamStride, startVertex, nullptr, 0,
                0, false);
}

HRESULT Device::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertexIndex, UINT minVertexIndex, UINT numVertices,
                                     UINT startIndex, UINT primitiveCount) {
    const UINT count = VertexCount(type, primitiveCount);
    VertexBuffer* stream = state_.stream;
    IndexBuffer* indices = state_.indices;
    if (count == 0 && primitiveCount)
        return D3DERR_INVALIDCALL;
    if (!stream || !indices || state_.streamStride == 0)
        return D3DERR_INVALIDCALL;
    const UINT indexSize = indices->Format() == D3DFMT_INDEX32 ? 4 : 2;
    // Checks the index range in bytes: 30 indices of 2 bytes from index 6 need 72 bytes.
    if ((static_cast<size_t>(startIndex) + count) * indexSize > indices->Size())
        return D3DERR_INVALIDCALL;
    if (d3d9detail::Recording()) {
        d3d9test::RecordedCall call;
        call.name = "DrawIndexedPrimitive";
        call.args = {type, baseVertexIndex, minVertexIndex, numVertices, startIndex, primitiveCount};
        call.object = stream;
        d3d9test::RecordCall(std::move(call));
    }
    if (lost_ || count == 0)
        return D3D_OK;
    // Buffer bindings belong to the context, so it has to be current before the index buffer is
    // bound. SetVertexArrays later touches only GL_ARRAY_BUFFER and leaves this binding alone.
    MakeCurrent();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices->Name());
    return Draw(type, primitiveCount, stream->Name(), state_.streamOffset, state_.streamStride, 0,
                At(static_cast<size_t>(startIndex) * indexSize), indexSize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                baseVertexIndex, true);
}

HRESULT Device::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices, UINT stride) {
    const UINT count = VertexCount(type, primitiveCount);
    if (!vertices || stride == 0 || (count == 0 && primitiveCount))
        return D3DERR_INVALIDCALL;
    const size_t bytes = static_cast<size_t>(count) * stride;
    if (d3d9detail::Recording()) {
        d3d9test::RecordedCall call;
        call.name = "DrawPrimitiveUP";
        call.args = {type, primitiveCount, stride};
        const auto* first = static_cast<const uint8_t*>(vertices);
        // Copies the vertices themselves, because the caller's memory need not outlive the call.
        call.data.assign(first, first + bytes);
        d3d9test::RecordCall(std::move(call));
    }
    // As Direct3D 9: an immediate draw leaves no stream bound.
    state_.stream = nullptr;
    // Done before the lost check, so the bound state ends up the same whether or not anything is
    // drawn.
    state_.streamOffset = state_.streamStride = 0;
    if (lost_ || count == 0)
        return D3D_OK;
    MakeCurrent();
    // Whole vertices from the buffer's start, so that the arrays stay put and only the first moves.
    const size_t offset = vertexStream_.Append(vertices, bytes, stride);
    // The division needs an offset that is a whole number of strides, which is why the stride is
    // passed to Append. An offset of 960 with stride 24 makes vertex 40 the first.
    return Draw(type, primitiveCount, vertexStream_.Name(), 0, stride, static_cast<UINT>(offset / stride), nullptr, 0,
                0, false);
}

HRESULT Device::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minVertexIndex, UINT numVertices,
                                       UINT primitiveCount, const void* indices, D3DFORMAT indexFormat,
                                       const void* vertices, UINT stride) {
    const UINT count = VertexCount(type, primitiveCount);
    // The vertices the indices may reach are [0, minVertexIndex + numVertices).
    const uint64_t vertexEnd = uint64_t(minVertexIndex) + numVertices;
    // The sum was formed in 64 bits, so a range that would wrap in 32 is caught here instead of
    // shrinking the upload.
    if (!vertices || !indices || stride == 0 || (count == 0 && primitiveCount) ||
        (indexFormat != D3DFMT_INDEX16 && indexFormat != D3DFMT_INDEX32) || vertexEnd > UINT32_MAX) {
        return D3DERR_INVALIDCALL;
    }
    const UINT indexSize = indexFormat == D3DFMT_INDEX32 ? 4 : 2;
    if (d3d9detail::Recording()) {
        d3d9test::RecordedCall call;
        call.name = "DrawIndexedPrimitiveUP";
        call.args = {type, minVertexIndex, numVertices, primitiveCount, indexFormat, stride};
        const auto* first = static_cast<const uint8_t*>(vertices);
        // Records only the vertices the call declares as reachable: with minVertexIndex 10,
        // numVertices 20 and stride 32, bytes 320 up to 960.
        call.data.assign(first + static_cast<size_t>(minVertexIndex) * stride,
                         first + static_cast<size_t>(vertexEnd) * stride);
        d3d9test::RecordCall(std::move(call));
    }
    // Unlike DrawPrimitiveUP, this unbinds the index buffer as well as the stream.
    state_.stream = nullptr;
    state_.streamOffset = state_.streamStride = 0;
    state_.indices = nullptr;
    if (lost_ || count == 0)
        return D3D_OK;
    MakeCurrent();
    // Uploads from vertex 0 and not from minVertexIndex, so the caller's indices hold unchanged
    // and need only the base vertex added.
    const size_t vertexBytes = static_cast<size_t>(vertexEnd) * stride;
    const size_t vertexOffset = vertexStream_.Append(vertices, vertexBytes, stride);
    const size_t indexOffset = indexStream_.Append(indices, static_cast<size_t>(count) * indexSize, indexSize);
    // The vertex position in the stream becomes the base vertex: offset 960 with stride 32 adds
    // 30, so index 2 reads vertex 32 of the buffer.
    return Draw(type, primitiveCount, vertexStream_.Name(), 0, stride, 0, At(indexOffset),
                indexSize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, static_cast<INT>(vertexOffset / stride), true);
}
