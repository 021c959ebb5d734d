#include "tools/makedata/SampleData.h"

#include "tools/makedata/DataFolder.h"
#include "tools/makedata/SampleDataParts.h"
#include "tools/makedata/Textures.h"
#include "tools/makedata/TownLayout.h"

namespace sampledata {

void WriteInterfaceFiles(DataFolder& folder) {
    // The blob shadow keeps its shape in its alpha, so it is a 32-bit BMP.
    folder.Pack(kCommonArchive, kData + "shadow.bmp", Bmp32(ShadowPicture()));
    folder.Pack(kCommonArchive, kData + "ui\\panel.tga", Tga32(PanelPicture()));
}

void WriteSampleData(const std::filesystem::path& work) {
    DataFolder folder(work);
    const TownLayout layout;
    WriteLevelModels(folder, layout);
    WriteCreatures(folder);
    WriteItems(folder);
    WriteEditorModels(folder);
    WriteFonts(folder);
    WriteInterfaceFiles(folder);
    WriteShaders(folder);
    WriteXmlFiles(folder, layout);
    folder.Finish();
}

}  // namespace sampledata
