// The library's textures as a client program sees them: the loaded library reads its immediate
// texture files through its own direct loader, whose only word to the user is the message box of
// a failed plain texture.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/win/WinTestHooks.h"
#include "tests/client/ClientLibrary.h"

namespace {

using clienttest::ClientProgram;

void Put32(std::string& bytes, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// A 1 x 1 DDS of single floats: its header reads, but no device texture holds that format.
std::string UndrawableDds() {
    std::string file = "DDS ";
    const uint32_t header[31] = {124, 0x1007, 1,  1,   0,   0, 1, 0, 0, 0, 0,      0, 0, 0, 0, 0,
                                 0,   0,      32, 0x4, 114, 0, 0, 0, 0, 0, 0x1000, 0, 0, 0, 0};
    for (uint32_t word : header)
        Put32(file, word);
    Put32(file, 0x3F800000);  // 1.0f
    return file;
}

TEST_F(ClientProgram, ImmediateTexturesGoThroughTheDirectLoader) {
    // Whatever their names say, both files hold the DDS.
    folder_.WriteFile("data\\shadow.bmp", UndrawableDds());
    folder_.WriteFile("data\\clouds.tga", UndrawableDds());
    WinTest::ClearRecordedMessageBoxes();

    // The shadow texture is read at start-up from the data path, the clouds with each world under a
    // name that keeps the slash it was given.
    ASSERT_NE(Start(), nullptr);
    ASSERT_NE(app_->CreateWorld("Town"), nullptr);
    const std::vector<WinTest::MessageBoxCall> boxes = WinTest::RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Load tex " + folder_.WindowsPath("data\\shadow.bmp") + " failed!!\n");
    EXPECT_EQ(boxes[1].text, "Load tex Data/clouds.tga failed!!\n");
    for (const WinTest::MessageBoxCall& box : boxes) {
        EXPECT_EQ(box.owner, nullptr);
        EXPECT_EQ(box.caption, "\xBE\xAF\xB8\xE6");
        EXPECT_EQ(box.type, 0u);
    }
}

}  // namespace
