#pragma once
// Byte-level reading and writing shared by the engine's file formats (NIF, KF, KFM). Files are
// little-endian. A reader works over bytes already in memory and checks every value, count and size
// against the bytes that remain, so a truncated or corrupt file makes it fail rather than read past
// its end or allocate more than the file could hold. Once a read fails the reader stays failed.

#include "platform/engine/files/NiBinaryStream.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

static_assert(std::endian::native == std::endian::little, "the file formats are read in place");

class NiColor;
class NiColorA;
class NiFixedString;
class NiMatrix3;
class NiPoint2;
class NiPoint3;
class NiQuaternion;
class NiTransform;
class NiBound;

class NiStreamReader {
public:
    NiStreamReader() = default;
    NiStreamReader(const uint8_t* data, size_t size) : m_pucData(data), m_uiSize(size) {}

    bool Failed() const { return m_bFailed; }
    // Marks the data bad (a value out of its range, say).
    void Fail() { m_bFailed = true; }
    size_t GetRemaining() const { return m_uiSize - m_uiPos; }
    size_t GetPosition() const { return m_uiPos; }
    bool AtEnd() const { return m_uiPos == m_uiSize; }

    // size bytes; false (and failed) when fewer remain.
    bool ReadBytes(void* buffer, size_t size);
    // The next size bytes in place, or null (and failed).
    const uint8_t* Take(size_t size);

    template <class T>
    bool Read(T& value) {
        static_assert(std::is_arithmetic_v<T>);
        return ReadBytes(&value, sizeof(T));
    }
    bool ReadBool(bool& value);
    // A file's 4-byte magic, then a u32 version from 1 to maxVersion; false (and failed) otherwise.
    bool ReadHeader(const uint8_t (&magic)[4], uint32_t maxVersion, uint32_t& version);
    // A count of items that each take at least minItemBytes in the file; fails when the remaining
    // bytes cannot hold that many (so a corrupt count never drives a large allocation).
    bool ReadCount(uint32_t& count, size_t minItemBytes);
    // count values stored as their bytes: numbers, or records of numbers without padding (points,
    // colours).
    template <class T>
    bool ReadArray(T* values, size_t count) {
        static_assert(std::is_trivially_copyable_v<T>);
        if (count > SIZE_MAX / sizeof(T)) {
            m_bFailed = true;
            return false;
        }
        return ReadBytes(values, count * sizeof(T));
    }
    // Strings: u32 length then the bytes; 0xFFFFFFFF is no string at all.
    bool ReadString(std::string& text);
    bool ReadString(std::string& text, bool& exists);
    bool ReadFixedString(NiFixedString& text);

    bool ReadPoint2(NiPoint2& p);
    bool ReadPoint3(NiPoint3& p);
    bool ReadColor(NiColor& c);
    bool ReadColorA(NiColorA& c);
    // Rows in order.
    bool ReadMatrix3(NiMatrix3& m);
    // w, x, y, z.
    bool ReadQuaternion(NiQuaternion& q);
    // Rotation, translation, scale.
    bool ReadTransform(NiTransform& t);
    // Centre, radius.
    bool ReadBound(NiBound& b);

private:
    const uint8_t* m_pucData = nullptr;
    size_t m_uiSize = 0;
    size_t m_uiPos = 0;
    bool m_bFailed = false;
};

class NiStreamWriter {
public:
    static constexpr uint32_t NO_STRING = 0xFFFFFFFFu;

    const std::vector<uint8_t>& GetBytes() const { return m_kBytes; }
    std::vector<uint8_t>& GetBytes() { return m_kBytes; }
    size_t GetSize() const { return m_kBytes.size(); }

    void WriteBytes(const void* data, size_t size);
    template <class T>
    void Write(T value) {
        static_assert(std::is_arithmetic_v<T>);
        WriteBytes(&value, sizeof(T));
    }
    void WriteBool(bool value) { Write<uint8_t>(value ? 1 : 0); }
    void WriteHeader(const uint8_t (&magic)[4], uint32_t version) {
        WriteBytes(magic, sizeof(magic));
        Write(version);
    }
    template <class T>
    void WriteArray(const T* values, size_t count) {
        static_assert(std::is_trivially_copyable_v<T>);
        if (count)
            WriteBytes(values, count * sizeof(T));
    }
    void WriteString(const std::string& text);
    // Null writes no string.
    void WriteString(const char* text);
    void WriteFixedString(const NiFixedString& text);

    void WritePoint2(const NiPoint2& p);
    void WritePoint3(const NiPoint3& p);
    void WriteColor(const NiColor& c);
    void WriteColorA(const NiColorA& c);
    void WriteMatrix3(const NiMatrix3& m);
    void WriteQuaternion(const NiQuaternion& q);
    void WriteTransform(const NiTransform& t);
    void WriteBound(const NiBound& b);

    // Overwrites a u32 written earlier at offset (a size known only later).
    void PatchU32(size_t offset, uint32_t value);

private:
    std::vector<uint8_t> m_kBytes;
};

// Everything a stream delivers until it runs dry, in growing chunks, so that memory follows the
// bytes that actually arrive; sizeHint (the size a file reports) makes the first chunk fit it. False
// when nothing arrived or the data passes maxBytes.
bool NiStreamReadAll(NiBinaryStream& stream, std::vector<uint8_t>& bytes, size_t sizeHint = 0,
                     size_t maxBytes = 0x40000000u);
// The whole buffer to the stream; false on a short write.
bool NiStreamWriteAll(NiBinaryStream& stream, const std::vector<uint8_t>& bytes);
// A file read whole through the engine's file factory; false when it cannot be opened or is empty.
bool NiStreamReadFile(const char* path, std::vector<uint8_t>& bytes);
// A file written through the engine's file factory.
bool NiStreamWriteFile(const char* path, const std::vector<uint8_t>& bytes);

// The stream and file forms of a record format's reader and writer over bytes in memory.
template <class Records>
bool NiStreamReadRecords(NiBinaryStream& stream, Records& records, bool (*read)(const uint8_t*, size_t, Records&)) {
    std::vector<uint8_t> bytes;
    return NiStreamReadAll(stream, bytes) && read(bytes.data(), bytes.size(), records);
}
template <class Records>
bool NiStreamReadRecordFile(const char* path, Records& records, bool (*read)(const uint8_t*, size_t, Records&)) {
    std::vector<uint8_t> bytes;
    return NiStreamReadFile(path, bytes) && read(bytes.data(), bytes.size(), records);
}
template <class Records>
bool NiStreamWriteRecords(NiBinaryStream& stream, const Records& records,
                          void (*write)(const Records&, std::vector<uint8_t>&)) {
    std::vector<uint8_t> bytes;
    write(records, bytes);
    return NiStreamWriteAll(stream, bytes);
}
template <class Records>
bool NiStreamWriteRecordFile(const char* path, const Records& records,
                             void (*write)(const Records&, std::vector<uint8_t>&)) {
    std::vector<uint8_t> bytes;
    write(records, bytes);
    return NiStreamWriteFile(path, bytes);
}
