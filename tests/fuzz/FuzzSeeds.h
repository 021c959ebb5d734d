#pragma once
// Files the seed writer writes and some targets serve beside their input: a small animated pet
// (a bone chain model, a KF file of two sequences, and the KFM that names both), made with the
// engine's own writers.

#include "platform/engine/stream/KfFormat.h"
#include "platform/engine/stream/KfmFormat.h"

#include <string>

namespace fuzz {

constexpr const char* kActorKfm = "pets\\fuzz.kfm";

// The model NIF: "root" over the chain "bone0" to "bone2".
std::string ActorModelNif();
KfFormat::File ActorKf();
// Names "model.nif" and "anim.kf", which lie beside it.
KfmFormat::File ActorKfm();
// Serves the model and KF file beside kActorKfm through Files(); true.
bool ServeActorFiles();

}  // namespace fuzz
