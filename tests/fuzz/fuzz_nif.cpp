// libFuzzer target: arbitrary bytes as a NIF file, loaded the way the loading thread loads a model
// (deferred textures; the two texture files the seeds name lie beside it). A load either fails or
// gives objects that take the update passes and save into a file that loads and saves unchanged.

#include "platform/engine/images/NiDevImageConverter.h"
#include "platform/engine/scene/NiAVObject.h"
#include "platform/engine/stream/NiStream.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/platform/engine/StreamSceneFixtures.h"

#include <string>

namespace {

constexpr const char* kModel = "models\\fuzz.nif";

bool Prepare() {
    NiImageConverter::SetImageConverter(new NiDevImageConverter);
    fuzz::Files().Add("models\\stone.bmp", stream_fixtures::StoneBmp());
    fuzz::Files().Add("models\\glow.tga", stream_fixtures::GlowTga());
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool prepared = Prepare();
    (void)prepared;
    fuzz::Files().Add(kModel, fuzz::Bytes(data, size));

    NiStream stream;
    if (!stream.Load(kModel, true))
        return 0;
    for (unsigned int i = 0; i < stream.GetObjectCount(); ++i) {
        if (NiAVObject* object = NiDynamicCast(NiAVObject, stream.GetObjectAt(i))) {
            object->Update(0.5f);
            object->UpdateProperties();
            object->UpdateEffects();
        }
    }

    // What a load gives saves, and the saved file loads into objects that save the same bytes.
    std::string saved;
    fuzz::ByteSink sink(saved);
    fuzz::Require(stream.Save(&sink), "what loaded saves");
    fuzz::Files().Add(kModel, saved);
    NiStream again;
    fuzz::Require(again.Load(kModel, true), "what saved loads");
    std::string savedAgain;
    fuzz::ByteSink sinkAgain(savedAgain);
    fuzz::Require(again.Save(&sinkAgain) && savedAgain == saved, "a saved file loads and saves unchanged");
    return 0;
}
