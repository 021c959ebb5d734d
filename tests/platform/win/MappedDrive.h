#pragma once
// A temporary folder mapped as drive "T:", with the drive table and the current directory put back
// afterwards.

#include "platform/win/WinTestHooks.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace pettest {

class MappedDriveTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The host path of a name under the folder; the folder itself for "".
    std::string Host(const std::string& relative = {}) const;

    TempDataFolder folder_;
};

}  // namespace pettest
