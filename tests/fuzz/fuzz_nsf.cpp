// libFuzzer target: arbitrary bytes as shader text. The parser either refuses the text or gives
// shaders that the binary library writes and reads back as many.

#include "platform/engine/shaders/NSBShaderLibrary.h"
#include "platform/engine/shaders/NSFShaderParser.h"
#include "tests/fuzz/FuzzSupport.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<NiD3DShaderPtr> shaders;
    if (!NSFShaderParser::ParseText(fuzz::Bytes(data, size), shaders)) {
        fuzz::Require(shaders.empty(), "a refused text gives no shader");
        return 0;
    }
    std::vector<uint8_t> bytes;
    NSBShaderLibrary::Write(shaders, bytes);
    std::vector<NiD3DShaderPtr> again;
    fuzz::Require(NSBShaderLibrary::Read(bytes.data(), bytes.size(), again), "parsed shaders write a file that reads");
    fuzz::Require(again.size() == shaders.size(), "every parsed shader reads back");
    return 0;
}
