// The library's lifetime as a client drives it through the looked-up entry points.

#include <gtest/gtest.h>

#include "tests/client/ClientLibrary.h"

namespace {

using clienttest::ClientProgram;

// Shutting down before any start is harmless. A second initSys keeps the same object, and one
// shutdownSys is still enough to end it.
TEST_F(ClientProgram, GetSysIsNullOutsideInitSysAndShutdownSys) {
    EXPECT_EQ(lib_.getSys(), nullptr);
    lib_.shutdownSys();
    EXPECT_EQ(lib_.getSys(), nullptr);

    lib_.initSys();
    IApp* app = lib_.getSys();
    ASSERT_NE(app, nullptr);
    lib_.initSys();
    EXPECT_EQ(lib_.getSys(), app);

    lib_.shutdownSys();
    EXPECT_EQ(lib_.getSys(), nullptr);
}

// Start fetches a new application each time round, so nothing from the first lifetime may block
// the second.
TEST_F(ClientProgram, TwoFullLifetimesInOneProcess) {
    for (int lifetime = 0; lifetime < 2; ++lifetime) {
        SCOPED_TRACE(lifetime);
        ASSERT_NE(Start(), nullptr);
        EXPECT_TRUE(app_->BeginFrame());
        EXPECT_TRUE(app_->EndFrame());
        app_->Release();
        lib_.shutdownSys();
        EXPECT_EQ(lib_.getSys(), nullptr);
        // Start copies the font again in the next round and would throw if the file were still
        // there.
        std::filesystem::remove(folder_.HostPath("data/help.nff"));
    }
}

// The frame is deliberately left open, so shutdown has to cope with an unfinished frame as well as
// the missing Release.
TEST_F(ClientProgram, ShutdownWithoutReleaseEndsTheLibrary) {
    ASSERT_NE(Start(), nullptr);
    EXPECT_TRUE(app_->BeginFrame());
    lib_.shutdownSys();
    EXPECT_EQ(lib_.getSys(), nullptr);
}

}  // namespace
