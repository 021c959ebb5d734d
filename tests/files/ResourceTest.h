#pragma once
// The fixture of the resource-manager, asset-handler and start-up tests: a work folder with the
// library's CResource over it.

#include <gtest/gtest.h>

#include "files/CResource.h"
#include "platform/engine/files/NiFile.h"
#include "tests/files/PackWorkFolder.h"

namespace assettest {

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
