/*
 * Makes small image files as byte strings from a computed pattern. TestTexelAt gives the colour of
 * a texel, Bgra lays those colours out as rows, and the BMP, PNG, TGA and uncompressed DDS makers
 * wrap the rows in their format. MakeDxtDds takes its blocks from the caller and shares only the
 * DDS header with the rest.
 */
#include "ImageFiles.h"

#include "platform/d3d9/ImageCodec.h"

#include <cstring>

namespace pettest {

namespace {

// The test image in the codecs' byte order: B, G, R, A.
std::vector<uint8_t> Bgra(unsigned int width, unsigned int height) {
    std::vector<uint8_t> bytes;
    for (unsigned int y = 0; y < height; ++y) {
        for (unsigned int x = 0; x < width; ++x) {
            const TestTexel t = TestTexelAt(x, y);
            bytes.insert(bytes.end(), {t.b, t.g, t.r, t.a});
        }
    }
    return bytes;
}

void PutU32(std::string& out, uint32_t v) {
    // Low byte first whatever the host's byte order: 124 becomes 7C 00 00 00.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>(v >> (8 * i)));
}

std::string DdsHeader(unsigned int width, unsigned int height, unsigned int levels, uint32_t pfFlags, uint32_t fourCC,
                      uint32_t bits, uint32_t r, uint32_t g, uint32_t b, uint32_t a, bool cube = false) {
    // The magic is followed by 31 four-byte fields, which is the 124 written as the header size,
    // so pixel data starts at byte 128. Adding or dropping a field shifts everything after it.
    std::string h = "DDS ";
    PutU32(h, 124);
    PutU32(h, 0x1 | 0x2 | 0x4 | 0x1000 | (levels > 1 ? 0x20000 : 0));
    PutU32(h, height);
    PutU32(h, width);
    PutU32(h, 0);  // pitch or linear size
    PutU32(h, 0);  // depth
    PutU32(h, levels);
    for (int i = 0; i < 11; ++i)
        PutU32(h, 0);
    PutU32(h, 32);
    PutU32(h, pfFlags);
    PutU32(h, fourCC);
    PutU32(h, bits);
    PutU32(h, r);
    PutU32(h, g);
    PutU32(h, b);
    PutU32(h, a);
    // The mipmap and complex bits are set only with more than one level; a cube needs the complex
    // bit even with a single level.
    PutU32(h, 0x1000 | (levels > 1 ? 0x400008 : 0) | (cube ? 0x8 : 0));
    PutU32(h, cube ? 0x200 | 0xFC00 : 0);
    for (int i = 0; i < 3; ++i)
        PutU32(h, 0);
    return h;
}

}  // namespace

TestTexel TestTexelAt(unsigned int x, unsigned int y) {
    // The casts keep the low eight bits, so large coordinates wrap: x = 7 gives red 290, stored as
    // 34. Texel (1, 2) is R 50, G 120, B 21, A 237.
    return {static_cast<uint8_t>(x * 40 + 10), static_cast<uint8_t>(y * 50 + 20), static_cast<uint8_t>((x + y) * 7),
            static_cast<uint8_t>(255 - x * 16 - y)};
}

std::string MakeBmp(unsigned int width, unsigned int height) {
    std::vector<uint8_t> out;
    // The temporary vector lives until the end of the whole statement, so its data pointer stays
    // valid during the encode.
    EncodeBmp(Bgra(width, height).data(), width, height, width * 4, &out);
    return std::string(out.begin(), out.end());
}

std::string MakePng(unsigned int width, unsigned int height) {
    std::vector<uint8_t> out;
    EncodePng(Bgra(width, height).data(), width, height, width * 4, true, &out);
    return std::string(out.begin(), out.end());
}

std::string MakeTga(unsigned int width, unsigned int height) {
    std::string out(18, '\0');
    out[2] = 2;  // uncompressed true colour
    out[12] = static_cast<char>(width & 0xFF);
    out[13] = static_cast<char>(width >> 8);
    out[14] = static_cast<char>(height & 0xFF);
    out[15] = static_cast<char>(height >> 8);
    out[16] = 32;
    out[17] = 0x28;  // top-left origin, 8 alpha bits
    const std::vector<uint8_t> pixels = Bgra(width, height);
    out.append(pixels.begin(), pixels.end());
    return out;
}

std::string MakeDds(unsigned int width, unsigned int height, unsigned int levels, bool cube) {
    std::string out = DdsHeader(width, height, levels, 0x40 | 0x1, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, cube);
    // DDS stores the full mip chain of one face before the next face, so the face loop must be the
    // outer one.
    for (unsigned int face = 0; face < (cube ? 6u : 1u); ++face) {
        for (unsigned int level = 0; level < levels; ++level) {
            // A side that shifts down to 0 is held at 1: for 8 x 2, level 2 is 2 x 1.
            const unsigned int w = width >> level ? width >> level : 1, h = height >> level ? height >> level : 1;
            std::vector<uint8_t> pixels = Bgra(w, h);
            // Blue is the first of the four bytes, hence the step of 4 from index 0.
            for (size_t i = 0; i < pixels.size(); i += 4)
                pixels[i] = static_cast<uint8_t>(pixels[i] + face);
            out.append(pixels.begin(), pixels.end());
        }
    }
    return out;
}

std::string MakeDxtDds(const char* fourCC, unsigned int width, unsigned int height,
                       const std::vector<uint8_t>& blocks) {
    uint32_t code = 0;
    // Copies exactly four characters, so the code must have at least that many.
    std::memcpy(&code, fourCC, 4);
    std::string out = DdsHeader(width, height, 1, 0x4, code, 0, 0, 0, 0, 0);
    out.append(blocks.begin(), blocks.end());
    return out;
}

}  // namespace pettest
