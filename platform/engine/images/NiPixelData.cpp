/*
 * Lays out and owns one zeroed buffer holding each face in turn, with its mip levels from largest
 * to smallest. The constructor validates the sizes, fills a table of level offsets shared by all
 * faces, and then calls Allocate, which takes its size from that table. The accessors compute
 * addresses from the same table. An object whose sizes were refused or whose memory could not be
 * had reports zero for its dimensions, levels and faces.
 */
#include "platform/engine/images/NiPixelData.h"

#include <algorithm>
#include <cstring>

NiImplementRTTI(NiPixelData, NiObject);

namespace {

// Counts levels until the larger side reaches 1: 256 x 64 gives 9. At MAX_DIMENSION, 16384, it
// gives 15, which with the closing face size just fills the 16 slots of m_auiOffsets.
unsigned int FullChain(unsigned int width, unsigned int height) {
    unsigned int levels = 1;
    for (unsigned int size = std::max(width, height); size > 1; size /= 2)
        ++levels;
    return levels;
}

// A side that reaches 1 stays there while the other goes on halving.
unsigned int LevelSize(unsigned int size, unsigned int level) { return std::max(1u, size >> level); }

// Partial blocks count as whole ones: a DXT1 level 5 texels wide takes 2 blocks, 16 bytes, per
// row.
size_t RowBytes(const NiPixelFormat& format, unsigned int width) {
    if (format.IsCompressed())
        return size_t((width + 3) / 4) * format.GetBlockBytes();
    return size_t(width) * format.GetBytesPerPixel();
}

size_t Rows(const NiPixelFormat& format, unsigned int height) {
    return format.IsCompressed() ? (height + 3) / 4 : height;
}

}  // namespace

NiPixelData::NiPixelData(unsigned int width, unsigned int height, const NiPixelFormat& format,
                         unsigned int mipmapLevels, unsigned int faces)
    : m_kPixelFormat(format) {
    if (width == 0 || height == 0 || width > MAX_DIMENSION || height > MAX_DIMENSION)
        return;
    if (faces != 1 && faces != 6)
        return;
    if (!format.IsCompressed() && format.GetBytesPerPixel() == 0)
        return;
    m_uiWidth = width;
    m_uiHeight = height;
    m_uiFaces = faces;
    m_uiMipmapLevels = std::clamp(mipmapLevels, 1u, FullChain(width, height));
    // For a 4 x 4 RGBA32 image with 3 levels the offsets become 0, 64 and 80, and the closing
    // entry 84 is the face size.
    size_t offset = 0;
    for (unsigned int level = 0; level < m_uiMipmapLevels; ++level) {
        m_auiOffsets[level] = offset;
        offset += RowBytes(format, LevelSize(width, level)) * Rows(format, LevelSize(height, level));
    }
    m_auiOffsets[m_uiMipmapLevels] = offset;
    // Offsets, level count and face count must be set before this call, because Allocate derives
    // the total from them. On failure they are cleared so that the sizes never describe absent
    // texels.
    if (!Allocate()) {
        m_uiWidth = m_uiHeight = m_uiFaces = m_uiMipmapLevels = 0;
        std::fill(std::begin(m_auiOffsets), std::end(m_auiOffsets), 0);
        return;
    }
    if (format.GetFormat() == NiPixelFormat::FORMAT_PAL)
        m_spPalette = new NiPalette(false, 256);
}

// Copies the layout before allocating, for the same reason as above. The revision counter is not
// carried over and starts at 1.
NiPixelData::NiPixelData(const NiPixelData& other)
    : NiObject(),
      m_kPixelFormat(other.m_kPixelFormat),
      m_uiWidth(other.m_uiWidth),
      m_uiHeight(other.m_uiHeight),
      m_uiMipmapLevels(other.m_uiMipmapLevels),
      m_uiFaces(other.m_uiFaces) {
    std::copy(std::begin(other.m_auiOffsets), std::end(other.m_auiOffsets), std::begin(m_auiOffsets));
    if (other.m_pucPixels && Allocate()) {
        std::memcpy(m_pucPixels, other.m_pucPixels, GetTotalSizeInBytes());
    } else {
        m_uiWidth = m_uiHeight = m_uiFaces = m_uiMipmapLevels = 0;
        std::fill(std::begin(m_auiOffsets), std::end(m_auiOffsets), 0);
    }
    if (other.m_spPalette)
        m_spPalette = new NiPalette(*other.m_spPalette);
}

NiPixelData::~NiPixelData() { NiFree(m_pucPixels); }

NiPixelData* NiPixelData::Create(unsigned int width, unsigned int height, const NiPixelFormat& format,
                                 unsigned int mipmapLevels, unsigned int faces) {
    NiPixelData* data = new NiPixelData(width, height, format, mipmapLevels, faces);
    if (data && !data->GetPixels()) {
        delete data;
        return nullptr;
    }
    return data;
}

// Leaves m_pucPixels null when it returns false, which is how Create recognises failure.
bool NiPixelData::Allocate() {
    const size_t total = GetTotalSizeInBytes();
    if (total == 0 || total > MAX_TOTAL_BYTES)
        return false;
    m_pucPixels = NiAlloc<uint8_t>(total);
    if (!m_pucPixels)
        return false;
    std::memset(m_pucPixels, 0, total);
    return true;
}

unsigned int NiPixelData::GetWidth(unsigned int level) const {
    return level < m_uiMipmapLevels ? LevelSize(m_uiWidth, level) : 0;
}

unsigned int NiPixelData::GetHeight(unsigned int level) const {
    return level < m_uiMipmapLevels ? LevelSize(m_uiHeight, level) : 0;
}

size_t NiPixelData::GetRowStride(unsigned int level) const {
    return level < m_uiMipmapLevels ? RowBytes(m_kPixelFormat, GetWidth(level)) : 0;
}

// Accepts the level one past the last, unlike the other accessors, because GetFaceSizeInBytes
// reads the closing entry through it.
size_t NiPixelData::GetOffsetInBytes(unsigned int level) const {
    return level <= m_uiMipmapLevels ? m_auiOffsets[level] : 0;
}

size_t NiPixelData::GetSizeInBytes(unsigned int level) const {
    return level < m_uiMipmapLevels ? m_auiOffsets[level + 1] - m_auiOffsets[level] : 0;
}

uint8_t* NiPixelData::GetPixels(unsigned int level, unsigned int face) {
    if (!m_pucPixels || level >= m_uiMipmapLevels || face >= m_uiFaces)
        return nullptr;
    return m_pucPixels + face * GetFaceSizeInBytes() + m_auiOffsets[level];
}

const uint8_t* NiPixelData::GetPixels(unsigned int level, unsigned int face) const {
    return const_cast<NiPixelData*>(this)->GetPixels(level, face);
}
