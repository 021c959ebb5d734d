#pragma once
// Texels on the CPU side: one or more faces (6 for a cube map), each holding its mip levels from
// the largest down, each level its rows top first with no padding. Block formats store rows of
// 4 x 4 blocks. The change counter tells a renderer copy that the texels changed.
//
// An object is used by one thread at a time; different objects may be used on different threads.

#include "platform/engine/core/NiObject.h"
#include "platform/engine/core/NiPointer.h"
#include "platform/engine/images/NiPalette.h"
#include "platform/engine/images/NiPixelFormat.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

class NiPixelData : public NiObject {
    NiDeclareRTTI;

public:
    static constexpr unsigned int MAX_DIMENSION = 16384;
    // Largest pixel buffer made for one object.
    static constexpr size_t MAX_TOTAL_BYTES = size_t(1) << 30;

    // Zeroed texels. mipmapLevels is clamped to 1 .. the full chain; faces is 1 or 6. When a size is
    // 0 or above MAX_DIMENSION, or the memory cannot be had, the object holds no texels
    // (GetPixels() is null): use Create to get null instead.
    NiPixelData(unsigned int width, unsigned int height, const NiPixelFormat& format, unsigned int mipmapLevels = 1,
                unsigned int faces = 1);
    // A deep copy; the palette is copied too.
    NiPixelData(const NiPixelData& other);
    ~NiPixelData() override;
    NiPixelData& operator=(const NiPixelData&) = delete;

    // The same, or null when no texels could be made.
    static NiPixelData* Create(unsigned int width, unsigned int height, const NiPixelFormat& format,
                               unsigned int mipmapLevels = 1, unsigned int faces = 1);

    const NiPixelFormat& GetPixelFormat() const { return m_kPixelFormat; }
    unsigned int GetNumMipmapLevels() const { return m_uiMipmapLevels; }
    unsigned int GetNumFaces() const { return m_uiFaces; }
    // Level sizes halve down to 1; 0 beyond the last level.
    unsigned int GetWidth(unsigned int level = 0) const;
    unsigned int GetHeight(unsigned int level = 0) const;
    // Bytes per texel: 4, 3, 2 or 1; 0 for the block formats.
    unsigned int GetPixelStride() const { return m_kPixelFormat.GetBytesPerPixel(); }
    // Bytes of one row of texels, or of one row of blocks.
    size_t GetRowStride(unsigned int level = 0) const;
    // Start of a level within a face; level GetNumMipmapLevels() gives the size of one face.
    size_t GetOffsetInBytes(unsigned int level) const;
    size_t GetSizeInBytes(unsigned int level = 0) const;
    size_t GetFaceSizeInBytes() const { return GetOffsetInBytes(m_uiMipmapLevels); }
    size_t GetTotalSizeInBytes() const { return GetFaceSizeInBytes() * m_uiFaces; }

    // The level's first texel of a face, or null beyond the data.
    uint8_t* GetPixels(unsigned int level = 0, unsigned int face = 0);
    const uint8_t* GetPixels(unsigned int level = 0, unsigned int face = 0) const;

    NiPalette* GetPalette() const { return m_spPalette; }
    void SetPalette(NiPalette* palette) { m_spPalette = palette; }

    unsigned int GetRevisionID() const { return m_uiRevisionID.load(); }
    void MarkAsChanged() { ++m_uiRevisionID; }

private:
    bool Allocate();

    NiPixelFormat m_kPixelFormat;
    unsigned int m_uiWidth = 0;
    unsigned int m_uiHeight = 0;
    unsigned int m_uiMipmapLevels = 0;
    unsigned int m_uiFaces = 0;
    size_t m_auiOffsets[16] = {};  // per level, and the face size after the last
    uint8_t* m_pucPixels = nullptr;
    NiPointer<NiPalette> m_spPalette;
    std::atomic<unsigned int> m_uiRevisionID{1};
};

using NiPixelDataPtr = NiPointer<NiPixelData>;
