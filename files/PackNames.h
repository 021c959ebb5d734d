#pragma once
// Names in the pack index, and the existence test on disk used beside it.

#include <string>

// out becomes a copy of name in which "/" becomes "\\" and A to Z become a to z; every other byte
// stays (GBK trail bytes in the A to Z range are lowered too, on keys and lookups alike). Returns out.
// A null name gives "".
std::string& NormalizePackName(std::string& out, const char* name);

// True when the disk holds a file or folder of exactly this name (Windows path; no wildcards).
bool FileExistsOnDisk(const char* path);
