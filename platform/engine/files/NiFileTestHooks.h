#pragma once
// Test hook of the file factory: every NiFile::GetFile is counted under the path it was given, and
// every disk open of NiFile's own constructor is recorded in order.

#include <string>
#include <vector>

// Opens asked of NiFile::GetFile with exactly this path since the last reset.
unsigned int NiFileTestGetOpenCount(const std::string& path);
// Opens of any path since the last reset.
unsigned int NiFileTestGetTotalOpenCount();
// Paths that NiFile's constructor opened on disk (or tried to) since the last reset, in order.
std::vector<std::string> NiFileTestGetDiskOpens();
// Resets the counts and the disk opens.
void NiFileTestResetOpenCounts();
