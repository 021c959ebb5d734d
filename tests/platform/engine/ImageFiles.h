#pragma once
// Small image files built in memory for the texture tests: BMP, PNG, TGA and DDS.

#include <cstdint>
#include <string>
#include <vector>

namespace pettest {

// A w x h image whose texel (x, y) has the bytes R, G, B, A of TestTexel(x, y).
struct TestTexel {
    uint8_t r, g, b, a;
};
TestTexel TestTexelAt(unsigned int x, unsigned int y);

// The test image in each kind of file. BMP keeps no alpha; the others keep it.
std::string MakeBmp(unsigned int width, unsigned int height);
std::string MakePng(unsigned int width, unsigned int height);
std::string MakeTga(unsigned int width, unsigned int height);
// An uncompressed 32-bit DDS (alpha included) with levels mip levels of the test image, each level
// the top-left corner of the test image at that size; with cube set, six such faces, face f's
// texels having f added to their blue byte.
std::string MakeDds(unsigned int width, unsigned int height, unsigned int levels, bool cube = false);
// A DDS holding one given block per 4 x 4 texels: fourCC "DXT1", "DXT3" or "DXT5".
std::string MakeDxtDds(const char* fourCC, unsigned int width, unsigned int height, const std::vector<uint8_t>& blocks);

}  // namespace pettest
