#pragma once
// Where the engine looks for shader program files: an ordered list of folders, kept until the
// engine shuts down or the list is emptied.

#include <string>
#include <vector>

class NiD3DShaderProgramFactory {
public:
    // A folder added twice is kept once, at its first place. Null and "" are ignored.
    static void AddProgramDirectory(const char* directory);
    static std::vector<std::string> GetProgramDirectories();
    static void RemoveAllProgramDirectories();
};
