#pragma once
// The whole sample data folder: the level's models and files, the animated pet and NPCs, the items,
// textures, fonts, shaders and the pack archives that hold most of it. Writing it twice gives the
// same bytes.

#include <filesystem>

namespace sampledata {

// Writes the work folder (made when missing); throws std::runtime_error on the first failure.
void WriteSampleData(const std::filesystem::path& work);

}  // namespace sampledata
