#pragma once
// The start-up and shutdown of the engine's entity library and of the library's file access
// (CResource with the pack file system and the engine file hooks). Each runs at most once between
// the other.

void InitEntityLibraries();
void ShutdownEntityLibraries();
