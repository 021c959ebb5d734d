#pragma once
// The shader root: the folder of the program's executable, or its parent when the executable's
// folder holds no "Shader" entry. Engine access tests take paths relative to it.

#include <string>

// Works the root out from the executable's path now (Windows form, ending in "\\"; empty when the
// path has no folder).
std::string FindShaderRoot();
// FindShaderRoot's answer from the first call, kept for the life of the process.
const char* GetShaderRootDirectory();
// out becomes path without the shader root when path begins with it (compared without case), else
// path itself. Returns out.
std::string& MakeShaderRootRelative(std::string& out, const std::string& path);
