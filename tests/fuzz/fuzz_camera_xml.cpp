// libFuzzer target: arbitrary bytes as a camera element file, read from disk as LoadConfig reads it
// and applied to a camera; every value the file gives is the one the camera takes. Then the first
// 32 bytes as the eight numbers of a "CutMapData" file: written unless one is 0, and read back with
// the numbers in their places.

#include <tinyxml.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "app/core/TextUtil.h"
#include "platform/win/HostPath.h"
#include "render/Camera.h"
#include "render/XmlFile.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// A file of the run's scratch folder, in Windows form, and its host path.
struct ScratchFile {
    std::string host;
    std::string windows;
};

ScratchFile Scratch(const char* name) {
    const char* folder = std::getenv("TMPDIR");
    ScratchFile file;
    file.host = std::string(folder && *folder ? folder : "/tmp") + "/" + std::to_string(getpid()) + "_" + name;
    fuzz::Require(WindowsPathFromHost(file.host.c_str(), file.windows), "the scratch folder has a Windows path");
    return file;
}

// The attribute's number as the camera reads it, or the value it had.
float Expected(const TiXmlElement* element, const char* name, float before) {
    const char* text = element ? element->Attribute(name) : nullptr;
    return text ? StringToFloat(text) : before;
}

bool SameFloat(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0 || a == b; }

void CameraFile(const uint8_t* data, size_t size) {
    static const ScratchFile file = Scratch("camera.xml");
    std::ofstream(file.host, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    TiXmlDocument document;
    if (!LoadXmlFile(document, file.windows.c_str()) || !document.RootElement())
        return;

    const CameraPtr camera = new Camera("Fuzz", nullptr, nullptr);
    const ProjectionParams before = camera->GetProjection();
    const TiXmlElement* root = document.RootElement();
    camera->ApplyConfig(root);
    camera->UpdateProjection();
    const TiXmlElement* proj = root->FirstChildElement("proj");
    const ProjectionParams after = camera->GetProjection();
    fuzz::Require(SameFloat(after.aspect, Expected(proj, "asp", before.aspect)) &&
                      SameFloat(after.fov, Expected(proj, "fov", before.fov)) &&
                      SameFloat(after.nearPlane, Expected(proj, "near", before.nearPlane)) &&
                      SameFloat(after.farPlane, Expected(proj, "far", before.farPlane)),
                  "the projection is what the file gives, or what it was");
    const TiXmlElement* move = root->FirstChildElement("move");
    float angle = 0.0f;
    float distance = 0.0f;
    camera->GetOrbit(&angle, nullptr, &distance);
    fuzz::Require(
        SameFloat(angle, Expected(move, "DefAngle", 0.0f)) && SameFloat(distance, Expected(move, "DefDistance", 0.0f)),
        "the orbit's elevation and distance are what the file gives, or 0");
    // The rays and projections of whatever frame the file gave.
    const NiPoint3 ahead = camera->GetPosition() + camera->GetDirection() * 100.0f;
    float x = 0.0f;
    float y = 0.0f;
    camera->WorldToScreen(&ahead, &x, &y);
    camera->GetPickRay(10, 20, 640, 480);
}

int32_t NumberAt(const uint8_t* data, size_t size, size_t index) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) {
        const size_t at = index * 4 + i;
        value |= uint32_t(at < size ? data[at] : 0) << (8 * i);
    }
    return static_cast<int32_t>(value);
}

void CutMapFile(const uint8_t* data, size_t size) {
    static const ScratchFile file = Scratch("cut.xml");
    std::remove(file.host.c_str());
    int32_t v[8];
    bool anyZero = false;
    for (size_t i = 0; i < 8; ++i) {
        v[i] = NumberAt(data, size, i);
        anyZero = anyZero || v[i] == 0;
    }
    const CameraPtr camera = new Camera("Cut", nullptr, nullptr);
    camera->SaveCutMapData(file.windows.c_str(), v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);

    TiXmlDocument document;
    const bool written = LoadXmlFile(document, file.windows.c_str());
    fuzz::Require(written != anyZero, "a file exactly when no number is 0");
    if (!written)
        return;
    const TiXmlElement* root = document.RootElement();
    fuzz::Require(root && std::strcmp(root->Value(), "CutMapData") == 0, "the root is CutMapData");
    const char* names[4] = {"LeftTopPixPT", "LeftTopWorldPT", "RightBottomPixPT", "RightBottomWorldPT"};
    const TiXmlElement* child = root->FirstChildElement();
    for (int i = 0; i < 4; ++i, child = child->NextSiblingElement()) {
        fuzz::Require(child && std::strcmp(child->Value(), names[i]) == 0, "the four children in order");
        int xPos = 0;
        int yPos = 0;
        fuzz::Require(child->QueryIntAttribute("XPos", &xPos) == TIXML_SUCCESS &&
                          child->QueryIntAttribute("YPos", &yPos) == TIXML_SUCCESS && xPos == v[2 * i] &&
                          yPos == v[2 * i + 1],
                      "each pair in its child");
    }
    fuzz::Require(child == nullptr, "nothing after the four children");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CameraFile(data, size);
    CutMapFile(data, size);
    return 0;
}
