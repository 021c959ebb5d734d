#pragma once
// The blob shadows under the animated actors. The application makes the one manager when its
// initialisation loaded the engine font and destroys it on release; while it lives it is the
// process-wide manager.

#include <cstdint>

class NiFixedString;
class NiPoint3;

class ShadowManager {
public:
    // Becomes the process-wide manager.
    ShadowManager();
    ~ShadowManager();
    ShadowManager(const ShadowManager&) = delete;
    ShadowManager& operator=(const ShadowManager&) = delete;

    // Builds the shared quad from the texture file, placed at offset, facing normal, size units
    // across. 0 done, 5 texture not loaded, 1 normal not of unit length or size not positive.
    uint32_t Init(const NiFixedString* textureFile, const NiPoint3* offset, const NiPoint3* normal, const float* size);
};

// The process-wide manager, or null.
ShadowManager* GetShadowManager();
