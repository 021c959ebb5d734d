#pragma once
// Asset files for the file, resource and asset-handler tests and the resource benchmark, written
// with the engine's own writers: NIF models (a node with one textured triangle mesh), PNG and BMP
// images, KF sequences and KFM descriptions.

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/d3d9/ImageCodec.h"
#include "platform/engine/core/NiMemory.h"
#include "platform/engine/files/NiFile.h"
#include "platform/engine/images/NiSourceTexture.h"
#include "platform/engine/scene/NiNode.h"
#include "platform/engine/scene/NiTexturingProperty.h"
#include "platform/engine/scene/NiTriShape.h"
#include "platform/engine/stream/KfFormat.h"
#include "platform/engine/stream/KfmFormat.h"
#include "platform/engine/stream/NiStream.h"
#include "tests/support/TempDataFolder.h"

namespace restest {

// Runs the body with the engine's own disk file functions, whatever hooks are installed.
template <class Body>
void WithDiskFiles(Body body) {
    const NiFile::FileCreateFunc create = NiFile::GetFileCreateFunc();
    const NiFile::FileAccessFunc access = NiFile::GetFileAccessFunc();
    NiFile::SetFileCreateFunc(nullptr);
    NiFile::SetFileAccessFunc(nullptr);
    body();
    NiFile::SetFileCreateFunc(create);
    NiFile::SetFileAccessFunc(access);
}

// A grid mesh of at least `triangles` triangles (two per cell), textured with the named file.
inline NiTriShape* MakeMesh(unsigned int triangles, const std::string& textureName) {
    const unsigned int cells = (triangles + 1) / 2;
    const unsigned int side = static_cast<unsigned int>(std::ceil(std::sqrt(double(cells))));
    const unsigned int columns = side + 1;
    const unsigned short vertexCount = static_cast<unsigned short>(columns * columns);
    NiPoint3* vertices = NiAlloc<NiPoint3>(vertexCount);
    NiPoint2* uvs = NiAlloc<NiPoint2>(vertexCount);
    for (unsigned int y = 0; y < columns; ++y)
        for (unsigned int x = 0; x < columns; ++x) {
            vertices[y * columns + x] = NiPoint3(float(x), float(y), 0.0f);
            uvs[y * columns + x] = NiPoint2(float(x) / side, float(y) / side);
        }
    const unsigned short triangleCount = static_cast<unsigned short>(cells * 2);
    unsigned short* list = NiAlloc<unsigned short>(triangleCount * 3u);
    unsigned int at = 0;
    for (unsigned int cell = 0; cell < cells; ++cell) {
        const unsigned int x = cell % side, y = cell / side;
        const unsigned short a = static_cast<unsigned short>(y * columns + x);
        const unsigned short b = static_cast<unsigned short>(a + 1);
        const unsigned short c = static_cast<unsigned short>(a + columns);
        const unsigned short d = static_cast<unsigned short>(c + 1);
        const unsigned short corners[6] = {a, b, d, a, d, c};
        for (unsigned short corner : corners)
            list[at++] = corner;
    }
    NiTriShape* shape = new NiTriShape(vertexCount, vertices, nullptr, nullptr, uvs, 1, triangleCount, list);
    shape->SetName("mesh");
    if (!textureName.empty())
        shape->AttachProperty(new NiTexturingProperty(NiSourceTexture::CreateDeferred(textureName.c_str())));
    return shape;
}

// A model: the node "root" over a node "bone" over the mesh.
inline NiNodePtr MakeModel(unsigned int triangles, const std::string& textureName) {
    NiNodePtr root = new NiNode;
    root->SetName("root");
    NiNode* bone = new NiNode;
    bone->SetName("bone");
    root->AttachChild(bone);
    bone->AttachChild(MakeMesh(triangles, textureName));
    return root;
}

// Saves the top-level objects as a NIF file at path (Windows or host form) with the engine's
// writer, straight to disk: the library's file hooks only read.
inline bool SaveNif(const std::string& path, const std::vector<NiObject*>& objects) {
    bool saved = false;
    WithDiskFiles([&] {
        NiStream stream;
        for (NiObject* object : objects)
            stream.InsertObject(object);
        saved = stream.Save(path.c_str());
    });
    return saved;
}

// The bytes SaveNif writes; empty when the save fails.
inline std::string NifBytes(const std::vector<NiObject*>& objects) {
    const pettest::TempDataFolder scratch;
    return SaveNif(scratch.WindowsPath("out.nif"), objects) ? scratch.ReadFile("out.nif") : std::string();
}

// Width x height pixels in the encoders' byte order (B, G, R, A), all of one colour.
inline std::vector<uint8_t> Pixels(uint32_t width, uint32_t height, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    std::vector<uint8_t> pixels;
    for (uint32_t i = 0; i < width * height; ++i)
        pixels.insert(pixels.end(), {b, g, r, a});
    return pixels;
}

inline std::string Png(uint32_t width, uint32_t height, uint8_t r, uint8_t g, uint8_t b, uint8_t a,
                       bool withAlpha = true) {
    const std::vector<uint8_t> pixels = Pixels(width, height, r, g, b, a);
    std::vector<uint8_t> out;
    EncodePng(pixels.data(), width, height, width * 4u, withAlpha, &out);
    return std::string(out.begin(), out.end());
}

// A 32-bit BMP of one colour.
inline std::string Bmp(uint32_t width, uint32_t height) {
    const std::vector<uint8_t> pixels = Pixels(width, height, 40, 80, 120, 255);
    std::vector<uint8_t> out;
    EncodeBmp(pixels.data(), width, height, width * 4u, &out);
    return std::string(out.begin(), out.end());
}

// A KF file of one sequence per name, each turning "bone" about z over one second.
inline bool SaveKf(const std::string& path, const std::vector<std::string>& names) {
    KfFormat::File file;
    for (const std::string& name : names) {
        KfFormat::Sequence sequence;
        sequence.m_kName = name;
        sequence.m_fEndTime = 1.0f;
        KfFormat::TransformTrack track;
        track.m_kTargetName = "bone";
        KfFormat::RotationKey first;
        KfFormat::RotationKey last;
        last.m_fTime = 1.0f;
        last.m_kValue = NiQuaternion(0.7071f, 0.0f, 0.0f, 0.7071f);  // a quarter turn about z
        track.m_kRotations = {first, last};
        sequence.m_kTracks.push_back(track);
        file.m_kSequences.push_back(sequence);
    }
    return KfFormat::WriteFile(path.c_str(), file);
}

// A KFM naming the model and the sequences {id, KF file, index}.
struct KfmSequence {
    uint32_t id;
    std::string kfFile;
    int32_t index;
};
inline bool SaveKfm(const std::string& path, const std::string& model, const std::vector<KfmSequence>& sequences) {
    KfmFormat::File file;
    file.m_kModelPath = model;
    file.m_kModelRoot = "root";
    for (const KfmSequence& sequence : sequences) {
        KfmFormat::SequenceRecord record;
        record.m_uiId = sequence.id;
        record.m_kKfFile = sequence.kfFile;
        record.m_iAnimIndex = sequence.index;
        file.m_kSequences.push_back(record);
    }
    return KfmFormat::WriteFile(path.c_str(), file);
}

}  // namespace restest
