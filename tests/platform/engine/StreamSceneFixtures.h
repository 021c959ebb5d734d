#pragma once
// A scene with one object of every class the NIF format holds, with values away from the
// defaults, for the stream tests and benchmark.

#include "platform/engine/scene/NiNode.h"

#include <string>

namespace stream_fixtures {

// Texture maps name the files "stone.bmp" and "glow.tga" as they stand; the loader finds them
// through the search path.
NiNodePtr BuildEveryTypeScene();
// The NIF bytes of a stream holding the one top-level object; empty when it cannot be saved.
std::string SaveBytes(NiObject* object);
// The bytes of the two texture files (4 x 4 each).
std::string StoneBmp();
std::string GlowTga();

}  // namespace stream_fixtures
