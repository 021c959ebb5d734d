#pragma once
// The sample data's work folder as it is written: files on disk, entries of pack archives (never on
// disk as well, so that a client can only read them from the packs) and XML documents, saved the
// way the library reads them. Names are relative to the work folder, with "\\" separators. Every
// failure throws std::runtime_error with the name concerned.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class PackArchiveWriter;
class TiXmlDocument;

namespace sampledata {

class DataFolder {
public:
    // work: the host folder, made when missing.
    explicit DataFolder(const std::filesystem::path& work);
    ~DataFolder();
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    void WriteDisk(std::string_view name, std::string_view bytes);
    // An entry of the archive "datas\\<archive>"; archives are listed in the order first named.
    void Pack(std::string_view archive, std::string_view name, std::string_view bytes);
    // Saved with TinyXML's printer through the Windows file open the library reads with.
    void WriteXml(std::string_view name, const TiXmlDocument& document);
    // Writes the archives and "datas\\package.cfg".
    void Finish();

    const std::filesystem::path& Work() const { return work_; }

private:
    std::filesystem::path HostName(std::string_view name) const;

    std::filesystem::path work_;
    std::string windowsWork_;
    std::vector<std::string> archiveOrder_;
    std::map<std::string, std::unique_ptr<PackArchiveWriter>> archives_;
};

}  // namespace sampledata
