#pragma once
// What an actor asks of an effect node: the kind of effect, the two nodes of its model that it
// follows and the texture file it is drawn with.

#include <cstdint>
#include <string>

class NiAVObject;

struct EffectDesc {
    // A trail between the two nodes.
    EffectDesc(NiAVObject* first, NiAVObject* second, const char* texture)
        : firstNode(first), secondNode(second), textureName(texture ? texture : "") {}

    int32_t type = 0;                  // 0: the trail, the only kind
    NiAVObject* firstNode = nullptr;   // the trail's top ("trail_top")
    NiAVObject* secondNode = nullptr;  // the trail's tail ("trail_tail")
    std::string textureName;
};
