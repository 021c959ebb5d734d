#pragma once
// Test hook of the file factory: every NiFile::GetFile is counted under the path it was given.

#include <string>

// Opens asked of NiFile::GetFile with exactly this path since the last reset.
unsigned int NiFileTestGetOpenCount(const std::string& path);
// Opens of any path since the last reset.
unsigned int NiFileTestGetTotalOpenCount();
void NiFileTestResetOpenCounts();
