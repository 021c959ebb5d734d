#pragma once
// The contents of an engine font file (".nff", laid out in docs/formats.md): face facts, glyph
// records and the coverage atlas, with the file's reader and writer.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class NiBinaryStream;

struct NiFontGlyph {
    uint32_t code = 0;                             // a byte, or GBK lead byte x 256 + trail byte
    uint16_t x = 0, y = 0, width = 0, height = 0;  // rectangle in the atlas
    int16_t left = 0;                              // pen to the rectangle's left edge
    int16_t top = 0;                               // baseline up to the rectangle's top row
    int16_t advance = 0;                           // pen movement after the glyph
};

struct NiFontDescription {
    static constexpr unsigned int VERSION = 1;
    static constexpr unsigned int MAX_NAME_LENGTH = 255;
    static constexpr unsigned int MAX_PIXEL_HEIGHT = 1024;
    static constexpr int MAX_METRIC = 4096;
    static constexpr unsigned int MAX_LINE_HEIGHT = 8192;
    static constexpr unsigned int MAX_ATLAS_SIZE = 4096;
    static constexpr unsigned int MAX_GLYPHS = 65536;

    std::string name;
    unsigned int pixelHeight = 0;
    int ascent = 0;
    int descent = 0;
    unsigned int lineHeight = 0;
    unsigned int atlasWidth = 0;
    unsigned int atlasHeight = 0;
    std::vector<uint8_t> atlas;       // atlasWidth x atlasHeight coverage bytes, rows top first
    std::vector<NiFontGlyph> glyphs;  // strictly increasing codes

    // Whether every field keeps the format's rules.
    bool IsValid() const;
    // The glyph of a code, or null.
    const NiFontGlyph* FindGlyph(uint32_t code) const;

    // Parses a whole file; false (description unchanged) when any check fails.
    bool Read(const void* bytes, size_t size);
    // Writes a valid description; false when it is not valid or the stream takes fewer bytes.
    bool Write(NiBinaryStream& stream) const;
    // Writes to a disk file (a Windows path), not through the file hook.
    bool WriteFile(const char* path) const;
    // Reads a whole file through the engine's file hook.
    bool ReadFile(const char* path);
};
