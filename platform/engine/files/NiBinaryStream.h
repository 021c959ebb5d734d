#pragma once
// A stream of bytes read and written through two replaceable functions, so that a stream can switch
// between plain and byte-swapping transfers without a virtual call per value. The running position
// counts the bytes the functions delivered.

#include "platform/engine/core/NiMemory.h"

#include <cstdint>
#include <type_traits>

class NiBinaryStream : public NiMemObject {
public:
    // Transfers up to bytes bytes; componentSizes (numComponents entries) describe one record of
    // the data, repeated over the whole buffer, for the byte-swapping forms. Returns the bytes moved.
    using ReadFunc = unsigned int (*)(NiBinaryStream* stream, void* buffer, unsigned int bytes,
                                      const unsigned int* componentSizes, unsigned int numComponents);
    using WriteFunc = unsigned int (*)(NiBinaryStream* stream, const void* buffer, unsigned int bytes,
                                       const unsigned int* componentSizes, unsigned int numComponents);

    NiBinaryStream();
    NiBinaryStream(const NiBinaryStream&) = delete;
    NiBinaryStream& operator=(const NiBinaryStream&) = delete;

    virtual ~NiBinaryStream();
    // Whether the stream can still transfer data.
    virtual explicit operator bool() const = 0;
    // Moves by offset bytes from the current position.
    virtual void Seek(int offset) = 0;
    // Bytes delivered since the stream began, moved by seeks.
    virtual unsigned int GetPosition() const;
    // false: plain transfers; true: every component is byte-swapped on the way.
    virtual void SetEndianSwap(bool doSwap) = 0;

    // Raw bytes, never swapped.
    unsigned int Read(void* buffer, unsigned int bytes);
    unsigned int Write(const void* buffer, unsigned int bytes);
    // Records of the given component layout, swapped when the stream swaps.
    unsigned int BinaryRead(void* buffer, unsigned int bytes, const unsigned int* componentSizes,
                            unsigned int numComponents);
    unsigned int BinaryWrite(const void* buffer, unsigned int bytes, const unsigned int* componentSizes,
                             unsigned int numComponents);

    // count values of an arithmetic type; returns the whole values transferred.
    template <class T>
    unsigned int ReadValues(T* values, unsigned int count) {
        static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>);
        const unsigned int size = sizeof(T);
        if (count > UINT32_MAX / size)
            return 0;
        return BinaryRead(values, count * size, &size, 1) / size;
    }
    template <class T>
    unsigned int WriteValues(const T* values, unsigned int count) {
        static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>);
        const unsigned int size = sizeof(T);
        if (count > UINT32_MAX / size)
            return 0;
        return BinaryWrite(values, count * size, &size, 1) / size;
    }

    // Reverses the bytes of every component in place: the layout of componentSizes repeats over
    // bytes; a final record cut short swaps the components that fit whole.
    static void DoByteSwap(void* data, unsigned int bytes, const unsigned int* componentSizes,
                           unsigned int numComponents);

protected:
    ReadFunc m_pfnRead = nullptr;
    WriteFunc m_pfnWrite = nullptr;
    unsigned int m_uiAbsoluteCurrentPos = 0;
};
