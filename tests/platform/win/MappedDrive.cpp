#include "tests/platform/win/MappedDrive.h"

namespace pettest {

void MappedDriveTest::SetUp() { ASSERT_TRUE(WinTest::MapDrive('T', folder_.Root().c_str())); }

void MappedDriveTest::TearDown() {
    WinTest::ResetCurrentDirectory();
    WinTest::ResetDrives();
}

std::string MappedDriveTest::Host(const std::string& relative) const {
    return relative.empty() ? folder_.Root().string() : folder_.Root().string() + "/" + relative;
}

}  // namespace pettest
