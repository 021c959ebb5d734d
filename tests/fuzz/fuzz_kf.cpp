// libFuzzer target: arbitrary bytes as a KF file. The record reader either refuses them or gives
// records that write a file it reads back into the same bytes; the animation classes build their
// sequences from the same file through the engine's file hook.

#include "platform/engine/animation/NiControllerSequence.h"
#include "platform/engine/stream/KfFormat.h"
#include "tests/fuzz/FuzzSupport.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    KfFormat::File file;
    if (KfFormat::Read(data, size, file)) {
        std::vector<uint8_t> written;
        KfFormat::Write(file, written);
        KfFormat::File again;
        fuzz::Require(KfFormat::Read(written.data(), written.size(), again), "a written file reads");
        std::vector<uint8_t> rewritten;
        KfFormat::Write(again, rewritten);
        fuzz::Require(rewritten == written, "a written file reads and writes unchanged");
    }

    fuzz::Files().Add("anims\\fuzz.kf", fuzz::Bytes(data, size));
    std::vector<NiControllerSequencePtr> sequences;
    const unsigned int count = NiControllerSequence::CreateAllFromFile("anims\\fuzz.kf", sequences);
    fuzz::Require(count == sequences.size(), "the count is the sequences made");
    fuzz::Require(count == file.m_kSequences.size() || count == 0, "the classes take the file the records take");
    return 0;
}
