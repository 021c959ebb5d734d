#pragma once
// The camera element file of the camera tests and the fuzz target's seeds: every child and
// attribute present, or one element or one attribute left out. Header only.

#include <string>
#include <utility>
#include <vector>

namespace rendertest {

// dropElement alone leaves out that element; with dropAttribute, only that attribute of it.
inline std::string CameraXml(const std::string& dropElement = "", const std::string& dropAttribute = "") {
    const struct {
        const char* element;
        std::vector<std::pair<const char*, const char*>> attributes;
    } elements[] = {
        {"proj", {{"asp", "1.5"}, {"fov", "60"}, {"near", "10"}, {"far", "5000"}}},
        {"trans", {{"pos", "100 200\t300"}, {"rot", "0 0 0.70710678 0.70710678"}}},
        {"move",
         {{"DefAngle", "30"},
          {"MinAngle", "10"},
          {"MaxAngle", "60"},
          {"DefDistance", "800"},
          {"MinDistance", "300"},
          {"MaxDistance", "1500"}}},
    };
    std::string xml = "<camera>\n";
    for (const auto& e : elements) {
        if (dropElement == e.element && dropAttribute.empty())
            continue;
        xml += std::string("  <") + e.element;
        for (const auto& [name, value] : e.attributes) {
            if (dropElement != e.element || dropAttribute != name)
                xml += std::string(" ") + name + "=\"" + value + "\"";
        }
        xml += " />\n";
    }
    return xml + "</camera>\n";
}

}  // namespace rendertest
