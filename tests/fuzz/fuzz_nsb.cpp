// libFuzzer target: arbitrary bytes as a binary shader file. The reader either refuses them or
// gives shaders that write a file it reads back into the same bytes.

#include "platform/engine/shaders/NSBShaderLibrary.h"
#include "tests/fuzz/FuzzSupport.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<NiD3DShaderPtr> shaders;
    if (!NSBShaderLibrary::Read(data, size, shaders)) {
        fuzz::Require(shaders.empty(), "a refused file gives no shader");
        return 0;
    }
    std::vector<uint8_t> written;
    NSBShaderLibrary::Write(shaders, written);
    std::vector<NiD3DShaderPtr> again;
    fuzz::Require(NSBShaderLibrary::Read(written.data(), written.size(), again), "a written file reads");
    std::vector<uint8_t> rewritten;
    NSBShaderLibrary::Write(again, rewritten);
    fuzz::Require(rewritten == written, "a written file reads and writes unchanged");
    return 0;
}
