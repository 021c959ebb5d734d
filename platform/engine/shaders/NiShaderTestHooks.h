#pragma once
// Test hook: the shader recorder. While it runs it keeps, in order, what the shader factories were
// asked to do: "program directory <folder>", "run parser <library or -> <folder> recurse <0|1>",
// "load library <library or -> <folder>[;<folder>...] recurse <0|1>". The same entries go to the
// engine's global call log while that is on. The engine only records; it never reads the record.

#include <string>
#include <vector>

void NiShaderRecorderStart();
void NiShaderRecorderStop();  // the record is kept
std::vector<std::string> NiShaderRecorderGet();
void NiShaderRecorderClear();

// Adds an entry (the shader factories call this at each step).
void NiShaderRecord(const std::string& entry);
