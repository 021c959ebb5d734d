#pragma once
// The bytes of engine files, made with the engine's own writers: NIF scenes, KF sequences, KFM
// descriptions and fonts. Each throws std::runtime_error when the writer refuses.

#include <string>
#include <vector>

#include "platform/engine/stream/KfFormat.h"
#include "platform/engine/stream/KfmFormat.h"

class NiObject;
struct NiFontDescription;

namespace sampledata {

std::string NifBytes(const std::vector<NiObject*>& topObjects);
std::string KfBytes(const KfFormat::File& file);
std::string KfmBytes(const KfmFormat::File& file);
std::string FontBytes(const NiFontDescription& font);

}  // namespace sampledata
