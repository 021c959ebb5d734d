#pragma once
// A temporary folder tree for a test, removed with everything in it when the object goes.
// Relative names may use "/" or "\\".

#include <filesystem>
#include <string>
#include <string_view>

namespace pettest {

class TempDataFolder {
public:
    TempDataFolder();
    ~TempDataFolder();
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    // The host path of a name under the root (the root itself for "").
    std::filesystem::path HostPath(std::string_view relative = {}) const;
    // The same place in Windows form, on drive C: (the host root): "C:\\tmp\\pettest-x\\data\\a.xml".
    std::string WindowsPath(std::string_view relative = {}) const;

    // Writes the bytes, creating the folders on the way; returns the host path.
    std::filesystem::path WriteFile(std::string_view relative, std::string_view bytes) const;
    std::filesystem::path MakeFolder(std::string_view relative) const;
    bool Exists(std::string_view relative) const;
    // The file's bytes, or "" when it cannot be read.
    std::string ReadFile(std::string_view relative) const;
    void Remove(std::string_view relative) const;

private:
    std::filesystem::path root_;
};

}  // namespace pettest
