// libFuzzer target: random text through every path conversion: the engine's Windows-path helpers,
// the client path conversion, the pack index keys and the host-path translation. Each keeps its
// own rules: a result fits its buffer, separators come out as stated, and a conversion applied to
// its own result changes nothing.

#include "app/core/AppPaths.h"
#include "files/PackNames.h"
#include "platform/engine/files/NiPath.h"
#include "platform/win/HostPath.h"
#include "platform/win/WinTestHooks.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/TempDataFolder.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

bool HasDoubledSeparator(const std::string& path) {
    return path.size() > 2 && path.find("\\\\", 1) != std::string::npos;
}

void CheckEngineHelpers(const std::string& text) {
    std::string standard = text;
    NiPath::Standardize(standard);
    fuzz::Require(standard.find('/') == std::string::npos, "standardised paths have no \"/\"");
    fuzz::Require(!HasDoubledSeparator(standard), "standardised paths have no doubled separator past the start");
    std::string twice = standard;
    NiPath::Standardize(twice);
    fuzz::Require(twice == standard, "standardising is idempotent");

    std::vector<char> inPlace(text.c_str(), text.c_str() + std::strlen(text.c_str()) + 1);
    NiPath::Standardize(inPlace.data());
    std::string prefix = text.c_str();
    NiPath::Standardize(prefix);
    fuzz::Require(prefix == inPlace.data(), "both forms standardise alike");

    std::string resolved = prefix;
    NiPath::RemoveDotDots(resolved);
    std::string again = resolved;
    NiPath::RemoveDotDots(again);
    fuzz::Require(again == resolved, "resolving dot components is idempotent");

    std::string drive, directory, name, extension;
    NiPath::Split(prefix.c_str(), &drive, &directory, &name, &extension);
    fuzz::Require(drive + directory + name + extension == prefix, "a split path joins back");
}

void CheckClientPaths(const char* text, uint8_t bufferSize) {
    const std::string converted = ConvertClientPath(text, 1023);
    fuzz::Require(converted.size() <= kMaxJoinedPathLength, "a converted path is at most the joined limit");
    fuzz::Require(converted.find('/') == std::string::npos, "a converted path has no \"/\"");

    std::vector<char> destination(bufferSize + 1u, 'x');
    NormalizeClientPath(text, destination.data(), bufferSize);
    if (bufferSize > 0)
        fuzz::Require(std::memchr(destination.data(), '\0', bufferSize) != nullptr, "the result ends in its buffer");
    fuzz::Require(destination[bufferSize] == 'x', "nothing is written past the buffer");

    char absolute[600];
    const size_t joined = NiPath::ConvertToAbsolute(absolute, sizeof absolute, text);
    fuzz::Require(joined > 0 && std::memchr(absolute, '\0', sizeof absolute) != nullptr,
                  "the joined path ends in its buffer");
}

void CheckPackKeys(const char* text) {
    std::string key;
    NormalizePackName(key, text);
    fuzz::Require(key.size() == std::strlen(text), "a key keeps every byte");
    for (char c : key)
        fuzz::Require(c != '/' && !(c >= 'A' && c <= 'Z'), "a key has no \"/\" and no capital");
    std::string again;
    NormalizePackName(again, key.c_str());
    fuzz::Require(again == key, "a key is its own key");
}

// Drive C: and the current directory are a small folder of this run, so that translations list
// only its few names.
bool MapDriveToScratch() {
    static const pettest::TempDataFolder folder;
    folder.WriteFile("datas/Package.cfg", "a.pak\n");
    folder.WriteFile("models/Pet/cat.NIF", "");
    WinTest::MapDrive('C', folder.Root().c_str());
    return WinTest::SetCurrentDirectory("C:\\models");
}

void CheckHostTranslation(const char* text) {
    std::string host;
    for (bool forCreate : {false, true}) {
        if (HostPath(text, forCreate, host)) {
            std::string windows;
            WindowsPathFromHost(host.c_str(), windows);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool mapped = MapDriveToScratch();
    fuzz::Require(mapped, "the scratch folder is the current directory");
    if (size == 0)
        return 0;
    // The first byte sizes the client's buffer; the rest is the text, NUL bytes and all.
    const std::string text = fuzz::Bytes(data + 1, size - 1);
    CheckEngineHelpers(text);
    CheckClientPaths(text.c_str(), data[0]);
    CheckPackKeys(text.c_str());
    CheckHostTranslation(text.c_str());
    return 0;
}
