// libFuzzer target: arbitrary bytes as a level's terrain model (a NIF file). The path model builds
// its mesh and grids from whatever scene loads, and answers a height, a pick and a path across
// the terrain's bound, within the time and memory limits of the run.

#include "nav/Path.h"
#include "nav/PathModel.h"
#include "platform/engine/scene/NiAVObject.h"
#include "platform/engine/stream/NiStream.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Files().Add("terrain\\fuzz.nif", fuzz::Bytes(data, size));
    NiStream stream;
    if (!stream.Load("terrain\\fuzz.nif", true) || stream.GetObjectCount() == 0)
        return 0;
    NiAVObject* terrain = NiDynamicCast(NiAVObject, stream.GetObjectAt(0));
    if (!terrain)
        return 0;

    NiPointer<PathModel> model = NiNew PathModel;
    model->SetTerrain(terrain);
    const NiBound& bound = terrain->GetWorldBound();
    const NiPoint3 center = bound.GetCenter();
    const float radius = bound.GetRadius();
    model->GetHeight(center.x, center.y);
    const NiPoint3 from(center.x - radius * 0.5f, center.y - radius * 0.25f, center.z);
    const NiPoint3 to(center.x + radius * 0.5f, center.y + radius * 0.25f, center.z);
    Path path;
    model->FindPath(from, to, path);
    return 0;
}
