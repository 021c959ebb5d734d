/*
 * Turns values into the engine's file bytes and back, with a reader over a buffer it does not own
 * and a writer that appends to its own vector. The compound reads are built on ReadBytes and Take,
 * which share one position and one lasting failure flag, so callers can chain reads with && and
 * check once. Each compound write emits its fields in the order the matching read consumes them,
 * so the two must change together. The free functions at the end move whole buffers between memory
 * and a stream or file.
 */
#include "platform/engine/stream/NiStreamIO.h"

#include "platform/engine/core/NiFixedString.h"
#include "platform/engine/files/NiFile.h"
#include "platform/engine/math/NiBound.h"
#include "platform/engine/math/NiColor.h"
#include "platform/engine/math/NiMatrix3.h"
#include "platform/engine/math/NiPoint2.h"
#include "platform/engine/math/NiPoint3.h"
#include "platform/engine/math/NiQuaternion.h"
#include "platform/engine/math/NiTransform.h"

#include <algorithm>
#include <memory>

// Arrays of these records are stored as their bytes.
static_assert(sizeof(NiPoint2) == 8 && sizeof(NiPoint3) == 12 && sizeof(NiColorA) == 16);

namespace {

constexpr uint32_t kNoString = NiStreamWriter::NO_STRING;

}  // namespace

// Compares size with what remains instead of adding it to the position, so a huge size cannot wrap
// round and pass. On failure neither the buffer nor the position changes.
bool NiStreamReader::ReadBytes(void* buffer, size_t size) {
    if (m_bFailed || size > GetRemaining()) {
        m_bFailed = true;
        return false;
    }
    // A default-constructed reader has a null data pointer, which memcpy must not be given even
    // for zero bytes.
    if (size)
        std::memcpy(buffer, m_pucData + m_uiPos, size);
    m_uiPos += size;
    return true;
}

// Copies nothing: the pointer leads into the reader's buffer and is good only while that buffer
// lives.
const uint8_t* NiStreamReader::Take(size_t size) {
    if (m_bFailed || size > GetRemaining()) {
        m_bFailed = true;
        return nullptr;
    }
    const uint8_t* at = m_pucData + m_uiPos;
    m_uiPos += size;
    return at;
}

bool NiStreamReader::ReadBool(bool& value) {
    uint8_t byte = 0;
    if (!Read(byte))
        return false;
    // Only 0 and 1 are valid. A byte of 2, for example, fails the reader and leaves value as it
    // was.
    if (byte > 1) {
        m_bFailed = true;
        return false;
    }
    value = byte != 0;
    return true;
}

bool NiStreamReader::ReadHeader(const uint8_t (&magic)[4], uint32_t maxVersion, uint32_t& version) {
    uint8_t found[4] = {};
    // The version is read only once the magic matches. A wrong magic or version is a successful
    // read of bad data, so the flag has to be set by hand below.
    if (!ReadBytes(found, sizeof(found)) || std::memcmp(found, magic, sizeof(found)) != 0 || !Read(version) ||
        version == 0 || version > maxVersion) {
        m_bFailed = true;
        return false;
    }
    return true;
}

bool NiStreamReader::ReadCount(uint32_t& count, size_t minItemBytes) {
    if (!Read(count))
        return false;
    // Dividing avoids the overflow that count * minItemBytes could have. With 40 bytes left and
    // 12-byte items, 40 / 12 gives 3, so a count of 3 passes and 4 fails. A minItemBytes of 0
    // turns the check off.
    if (minItemBytes != 0 && count > GetRemaining() / minItemBytes) {
        m_bFailed = true;
        return false;
    }
    return true;
}

bool NiStreamReader::ReadString(std::string& text, bool& exists) {
    uint32_t length = 0;
    if (!Read(length))
        return false;
    exists = length != kNoString;
    if (!exists) {
        text.clear();
        return true;
    }
    // A length of 0 is an empty string, not a missing one. Take still returns a non-null pointer
    // then, as the length itself came from the same buffer.
    const uint8_t* bytes = Take(length);
    if (!bytes)
        return false;
    text.assign(reinterpret_cast<const char*>(bytes), length);
    return true;
}

bool NiStreamReader::ReadString(std::string& text) {
    bool exists = false;
    return ReadString(text, exists);
}

bool NiStreamReader::ReadFixedString(NiFixedString& text) {
    uint32_t length = 0;
    if (!Read(length))
        return false;
    if (length == kNoString) {
        text = NiFixedString();
        return true;
    }
    const uint8_t* bytes = Take(length);
    if (!bytes)
        return false;
    // An embedded zero would make the interned text differ from the stored one.
    if (std::memchr(bytes, 0, length)) {
        m_bFailed = true;
        return false;
    }
    // The stored bytes have no terminator, so a temporary std::string supplies one for c_str().
    text = NiFixedString(std::string(reinterpret_cast<const char*>(bytes), length).c_str());
    return true;
}

bool NiStreamReader::ReadPoint2(NiPoint2& p) { return Read(p.x) && Read(p.y); }

bool NiStreamReader::ReadPoint3(NiPoint3& p) { return Read(p.x) && Read(p.y) && Read(p.z); }

bool NiStreamReader::ReadColor(NiColor& c) { return Read(c.r) && Read(c.g) && Read(c.b); }

bool NiStreamReader::ReadColorA(NiColorA& c) { return Read(c.r) && Read(c.g) && Read(c.b) && Read(c.a); }

bool NiStreamReader::ReadMatrix3(NiMatrix3& m) {
    for (int row = 0; row < 3; ++row) {
        NiPoint3 r;
        if (!ReadPoint3(r))
            return false;
        m.SetRow(row, r);
    }
    return true;
}

bool NiStreamReader::ReadQuaternion(NiQuaternion& q) {
    // Read into locals first, so a block that ends midway leaves q unchanged. ReadBound does the
    // same, while the point, colour and matrix reads may leave their target partly filled.
    float w = 0, x = 0, y = 0, z = 0;
    if (!(Read(w) && Read(x) && Read(y) && Read(z)))
        return false;
    q = NiQuaternion(w, x, y, z);
    return true;
}

bool NiStreamReader::ReadTransform(NiTransform& t) {
    return ReadMatrix3(t.m_Rotate) && ReadPoint3(t.m_Translate) && Read(t.m_fScale);
}

bool NiStreamReader::ReadBound(NiBound& b) {
    NiPoint3 center;
    float radius = 0.0f;
    if (!(ReadPoint3(center) && Read(radius)))
        return false;
    b.SetCenterAndRadius(center, radius);
    return true;
}

void NiStreamWriter::WriteBytes(const void* data, size_t size) {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    m_kBytes.insert(m_kBytes.end(), bytes, bytes + size);
}

// Takes the length from size(), so embedded zeros are written too. ReadString gives them back, but
// ReadFixedString refuses them. The const char* overload stops at the first zero.
void NiStreamWriter::WriteString(const std::string& text) {
    Write<uint32_t>(static_cast<uint32_t>(text.size()));
    WriteBytes(text.data(), text.size());
}

void NiStreamWriter::WriteString(const char* text) {
    if (!text) {
        Write<uint32_t>(kNoString);
        return;
    }
    const size_t length = std::strlen(text);
    Write<uint32_t>(static_cast<uint32_t>(length));
    WriteBytes(text, length);
}

void NiStreamWriter::WriteFixedString(const NiFixedString& text) { WriteString(text.c_str()); }

void NiStreamWriter::WritePoint2(const NiPoint2& p) {
    Write(p.x);
    Write(p.y);
}

void NiStreamWriter::WritePoint3(const NiPoint3& p) {
    Write(p.x);
    Write(p.y);
    Write(p.z);
}

void NiStreamWriter::WriteColor(const NiColor& c) {
    Write(c.r);
    Write(c.g);
    Write(c.b);
}

void NiStreamWriter::WriteColorA(const NiColorA& c) {
    Write(c.r);
    Write(c.g);
    Write(c.b);
    Write(c.a);
}

void NiStreamWriter::WriteMatrix3(const NiMatrix3& m) {
    for (int row = 0; row < 3; ++row)
        WritePoint3(m.GetRow(row));
}

void NiStreamWriter::WriteQuaternion(const NiQuaternion& q) {
    Write(q.GetW());
    Write(q.GetX());
    Write(q.GetY());
    Write(q.GetZ());
}

void NiStreamWriter::WriteTransform(const NiTransform& t) {
    WriteMatrix3(t.m_Rotate);
    WritePoint3(t.m_Translate);
    Write(t.m_fScale);
}

void NiStreamWriter::WriteBound(const NiBound& b) {
    WritePoint3(b.GetCenter());
    Write(b.GetRadius());
}

void NiStreamWriter::PatchU32(size_t offset, uint32_t value) {
    // An offset whose four bytes do not all lie within the written data is ignored, and the buffer
    // never grows here.
    if (offset + sizeof(value) <= m_kBytes.size())
        std::memcpy(m_kBytes.data() + offset, &value, sizeof(value));
}

bool NiStreamReadAll(NiBinaryStream& stream, std::vector<uint8_t>& bytes, size_t sizeHint, size_t maxBytes) {
    bytes.clear();
    if (!stream)
        return false;
    // One byte past the hint shows the end at once.
    size_t chunk = sizeHint ? std::min(sizeHint, maxBytes - 1) + 1 : 64 * 1024;
    // With a hint of 1000 the first request is 1001 bytes; getting 1000 back ends the loop after
    // one read. Without a hint the requests go 64 KiB, 128 KiB and so on up to 16 MiB.
    for (;;) {
        const size_t have = bytes.size();
        // Reaching the limit counts as too much data, so a stream must deliver fewer than maxBytes
        // bytes. What was read so far stays in bytes.
        if (have >= maxBytes)
            return false;
        const size_t ask = std::min(chunk, maxBytes - have);
        bytes.resize(have + ask);
        const unsigned int got = stream.Read(bytes.data() + have, static_cast<unsigned int>(ask));
        // Drops the part of the request that did not arrive, so no zero filler is taken for file
        // data.
        bytes.resize(have + got);
        if (got < ask)
            break;
        // Grow the reads with the data, so a large file needs few of them.
        if (chunk < (16u << 20))
            chunk *= 2;
    }
    return !bytes.empty();
}

bool NiStreamWriteAll(NiBinaryStream& stream, const std::vector<uint8_t>& bytes) {
    if (!stream)
        return false;
    size_t done = 0;
    while (done < bytes.size()) {
        // Write takes an unsigned int count, so large buffers go out in pieces of at most 1 GiB:
        // 2.5 GiB becomes 1, 1 and 0.5.
        const size_t part = std::min<size_t>(bytes.size() - done, 1u << 30);
        const unsigned int wrote = stream.Write(bytes.data() + done, static_cast<unsigned int>(part));
        if (wrote != part)
            return false;
        done += part;
    }
    return static_cast<bool>(stream);
}

bool NiStreamReadFile(const char* path, std::vector<uint8_t>& bytes) {
    std::unique_ptr<NiFile> file(NiFile::GetFile(path, NiFile::READ_ONLY));
    if (!file || !*file)
        return false;
    return NiStreamReadAll(*file, bytes, file->GetFileSize());
}

bool NiStreamWriteFile(const char* path, const std::vector<uint8_t>& bytes) {
    std::unique_ptr<NiFile> file(NiFile::GetFile(path, NiFile::WRITE_ONLY));
    if (!file || !*file)
        return false;
    return NiStreamWriteAll(*file, bytes);
}
