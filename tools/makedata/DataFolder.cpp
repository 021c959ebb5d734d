/*
 * Writes named byte strings below one work folder, either straight to disk or into pack archives
 * held in memory. Pack only fills the writers; Finish turns each of them into a file below datas
 * and then writes the list naming them in order of first use. Finish therefore has to follow the
 * last Pack, while WriteDisk and WriteXml take effect at once.
 */
#include "tools/makedata/DataFolder.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "files/PackArchiveWriter.h"
#include "platform/win/HostPath.h"

namespace sampledata {

namespace {

// The best compression: the archives are written once and read on every start.
constexpr int kPackLevel = 9;

}  // namespace

DataFolder::DataFolder(const std::filesystem::path& work) : work_(std::filesystem::absolute(work).lexically_normal()) {
    std::filesystem::create_directories(work_);
    std::string text = work_.string();
    // WriteXml adds its own separator, so a folder given as out/ loses its slash here; a lone /
    // stays.
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    if (!WindowsPathFromHost(text.c_str(), windowsWork_))
        throw std::runtime_error("no Windows path for " + text);
}

// Defined here because the unique_ptrs need PackArchiveWriter as a complete type to destroy it.
DataFolder::~DataFolder() = default;

std::filesystem::path DataFolder::HostName(std::string_view name) const {
    std::string relative(name);
    std::replace(relative.begin(), relative.end(), '\\', '/');
    return work_ / relative;
}

void DataFolder::WriteDisk(std::string_view name, std::string_view bytes) {
    const std::filesystem::path path = HostName(name);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

void DataFolder::Pack(std::string_view archive, std::string_view name, std::string_view bytes) {
    auto it = archives_.find(std::string(archive));
    if (it == archives_.end()) {
        // The map sorts by name, so the order of first use is kept apart from it.
        archiveOrder_.emplace_back(archive);
        it = archives_.emplace(std::string(archive), std::make_unique<PackArchiveWriter>(kPackLevel)).first;
    }
    if (!it->second->Add(name, bytes.data(), bytes.size()))
        throw std::runtime_error("cannot pack " + std::string(name));
}

void DataFolder::WriteXml(std::string_view name, const TiXmlDocument& document) {
    std::filesystem::create_directories(HostName(name).parent_path());
    const std::string path = windowsWork_ + "\\" + std::string(name);
    FILE* file = HostFileOpen(path.c_str(), "w");
    if (!file)
        throw std::runtime_error("cannot open " + path);
    const bool saved = document.SaveFile(file);
    // fclose comes first in the test so that the file is closed even after a failed save; it also
    // reports buffered bytes that could not be written.
    if (std::fclose(file) != 0 || !saved)
        throw std::runtime_error("cannot write " + path);
}

void DataFolder::Finish() {
    for (const std::string& archive : archiveOrder_) {
        const std::vector<unsigned char> bytes = archives_.at(archive)->Finish();
        WriteDisk("datas\\" + archive, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    WriteDisk("datas\\package.cfg", BuildPackageList(archiveOrder_));
}

}  // namespace sampledata
