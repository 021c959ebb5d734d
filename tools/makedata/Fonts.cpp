// The engine font the application starts with, and the UI fonts: a Latin one and one that also
// draws the Chinese texts of the sample's interface, encoded in GBK.

#include <stdexcept>

#include "tools/makedata/DataFolder.h"
#include "tools/makedata/EngineFiles.h"
#include "tools/makedata/SampleDataNames.h"
#include "tools/makedata/SampleDataParts.h"
#include "tools/makefont/FontMaker.h"

namespace sampledata {

namespace {

// The faces of the packages fonts-dejavu-core and fonts-wqy-microhei.
constexpr const char* kLatinFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kChineseFace = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

std::string Font(const char* face, unsigned int pixelHeight, const std::vector<FontCharacter>& characters) {
    NiFontDescription font;
    std::string error;
    if (!MakeFont(face, 0, pixelHeight, characters, font, error))
        throw std::runtime_error("font: " + error);
    return FontBytes(font);
}

}  // namespace

void WriteFonts(DataFolder& folder) {
    const std::vector<FontCharacter> ascii = AsciiCharacters(32, 126);
    folder.Pack(kCommonArchive, kData + "help.nff", Font(kLatinFace, 12, ascii));
    folder.Pack(kCommonArchive, kData + "font\\" + kLatinFontFile, Font(kLatinFace, 16, ascii));

    std::vector<FontCharacter> chinese = ascii;
    std::string texts = std::string(kPanelTitle) + kVillagerName + kGuardName;
    for (const char* name : kPetNames)
        texts += name;
    if (!AppendGbkCharacters(texts, chinese))
        throw std::runtime_error("the interface's texts do not convert to GBK");
    folder.Pack(kCommonArchive, kData + "font\\" + kChineseFontFile, Font(kChineseFace, 16, chinese));
}

}  // namespace sampledata
