#pragma once
// Shared by the resource, asset-handler and start-up tests: engine files written with the engine's
// own writers, and a work folder with the library's CResource over it.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "files/CResource.h"
#include "files/NiVFile.h"
#include "platform/engine/core/NiObject.h"
#include "platform/engine/files/NiFile.h"
#include "platform/engine/stream/NiStream.h"
#include "tests/files/PackWorkFolder.h"
#include "tests/support/TempDataFolder.h"

namespace assettest {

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

// The NIF bytes of the top-level objects, as the engine's writer makes them.
inline std::string NifBytes(std::initializer_list<NiObject*> objects) {
    pettest::TempDataFolder scratch;
    bool saved = false;
    WithDiskFiles([&] {
        NiStream stream;
        for (NiObject* object : objects)
            stream.InsertObject(object);
        saved = stream.Save(scratch.WindowsPath("out.nif").c_str());
    });
    EXPECT_TRUE(saved);
    return scratch.ReadFile("out.nif");
}

// A 2 x 2 24-bit BMP.
inline std::string TinyBmp() {
    std::string bytes;
    const auto put = [&bytes](uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes.push_back(static_cast<char>(value >> (8 * i)));
    };
    bytes += "BM";
    put(70, 4), put(0, 4), put(54, 4);
    put(40, 4), put(2, 4), put(2, 4), put(1, 2), put(24, 2), put(0, 4), put(16, 4), put(2835, 4), put(2835, 4),
        put(0, 4), put(0, 4);
    for (int row = 0; row < 2; ++row)
        bytes += std::string("\x10\x20\x30\x40\x50\x60\0\0", 8);
    return bytes;
}

// A work folder that is the current directory and root path, with the library's CResource made
// by Start() and destroyed (with the engine's disk file functions back) when the test ends.
class ResourceTest : public testing::Test {
protected:
    ~ResourceTest() override {
        CResource::DestroyInstance();
        NiFile::SetFileCreateFunc(nullptr);
        NiFile::SetFileAccessFunc(nullptr);
    }

    CResource& Start() {
        CResource::CreateInstance();
        return *CResource::GetInstance();
    }

    pettest::PackWorkFolder work_;
};

}  // namespace assettest
