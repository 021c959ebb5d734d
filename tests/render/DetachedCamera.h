#pragma once
// A camera that draws nowhere (no raster, no renderer), for the tests of its projection,
// placement, orbit and zoom.

#include <gtest/gtest.h>

#include "platform/engine/core/NiInit.h"
#include "render/Camera.h"

namespace rendertest {

class DetachedCamera : public ::testing::Test {
protected:
    void SetUp() override {
        NiInit();
        camera_ = new Camera("MainCamera", nullptr, nullptr);
    }
    void TearDown() override {
        camera_ = nullptr;
        NiShutdown();
    }

    CameraPtr camera_;
};

}  // namespace rendertest
