// The shaders the level's materials name, in the two forms the shader folder holds: the foliage and
// the glass as NSF text, the sky as an NSB binary.

#include "platform/d3d9/d3d9types.h"
#include "platform/engine/shaders/NSBShaderLibrary.h"
#include "tools/makedata/DataFolder.h"
#include "tools/makedata/SampleDataParts.h"

namespace sampledata {

namespace {

constexpr const char* kLevelShaders = R"(// Shaders that the sample level's materials name.

// Leaves: cut out where their texture is transparent, seen from both sides.
NSFShader Foliage
{
    RenderState ALPHATESTENABLE = TRUE
    RenderState ALPHAREF = 96
    RenderState ALPHAFUNC = 7
    RenderState CULLMODE = 1
}

// Window panes: blended over what lies behind them without hiding it.
NSFShader Glass
{
    RenderState ZWRITEENABLE = FALSE
    RenderState CULLMODE = 1
}
)";

}  // namespace

void WriteShaders(DataFolder& folder) {
    folder.WriteDisk(kData + "Shader\\level.nsf", kLevelShaders);
    // The sky: behind everything, unlit and unfogged.
    NiD3DShaderPtr sky = new NiD3DShader("SkyDome");
    sky->AddRenderState(D3DRS_ZWRITEENABLE, 0);
    sky->AddRenderState(D3DRS_LIGHTING, 0);
    sky->AddRenderState(D3DRS_FOGENABLE, 0);
    std::vector<uint8_t> bytes;
    NSBShaderLibrary::Write({sky}, bytes);
    folder.WriteDisk(kData + "Shader\\sky.nsb", std::string(bytes.begin(), bytes.end()));
}

}  // namespace sampledata
