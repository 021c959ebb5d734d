#pragma once
// The shader folder walk: the files of a folder (and, with recurse, of its subfolders, depth first
// in name order, at most 32 folders deep) whose names end in an extension, found by a disk search.
// A missing or empty folder gives nothing. Paths are Windows paths: folder + "\\" + name.

#include <functional>
#include <string>

// extension: with its dot (".nsf"), compared without case.
void NiShaderFileWalk(const char* directory, bool recurse, const char* extension,
                      const std::function<void(const std::string& path)>& visit);

// A whole file read through the engine's file factory; false when it cannot be opened or read.
// Files above maxBytes are refused.
bool NiShaderReadFile(const std::string& path, std::string& bytes, unsigned int maxBytes = 16u << 20);
