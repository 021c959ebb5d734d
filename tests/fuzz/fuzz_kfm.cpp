// libFuzzer target: arbitrary bytes as a KFM file. The record reader either refuses them or gives
// records that write a file it reads back into the same bytes; the KFM tool reads the same file,
// and the actor manager loads the model and sequences it names (the seeds name a small model and
// KF file that lie beside it).

#include "platform/engine/animation/NiActorManager.h"
#include "platform/engine/animation/NiKFMTool.h"
#include "platform/engine/stream/KfmFormat.h"
#include "tests/fuzz/FuzzSeeds.h"
#include "tests/fuzz/FuzzSupport.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool prepared = fuzz::ServeActorFiles();
    (void)prepared;

    KfmFormat::File file;
    const bool read = KfmFormat::Read(data, size, file);
    if (read) {
        std::vector<uint8_t> written;
        KfmFormat::Write(file, written);
        KfmFormat::File again;
        fuzz::Require(KfmFormat::Read(written.data(), written.size(), again), "a written file reads");
        std::vector<uint8_t> rewritten;
        KfmFormat::Write(again, rewritten);
        fuzz::Require(rewritten == written, "a written file reads and writes unchanged");
    }

    fuzz::Files().Add(fuzz::kActorKfm, fuzz::Bytes(data, size));
    NiKFMTool tool;
    fuzz::Require(tool.ReadFile(fuzz::kActorKfm) == read, "the tool takes the file the records take");
    if (!read)
        return 0;
    fuzz::Require(tool.GetSequenceCount() == file.m_kSequences.size(), "the tool holds every record");

    NiActorManagerPtr manager = NiActorManager::Create(fuzz::kActorKfm);
    if (!manager)
        return 0;
    float time = 0.0f;
    for (unsigned int id : tool.GetSequenceIDs()) {
        if (manager->SetTargetAnimation(id)) {
            manager->Update(time += 0.25f);
            manager->Update(time += 0.5f);
        }
    }
    return 0;
}
