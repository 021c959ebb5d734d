// Immediate textures of 512 x 512 files from a pack, through the direct texture loader (the file
// read whole through the file hook, decoded and made by D3DX), against the engine's own load of
// the same files (its image converter, then its upload of the pixel data), on one renderer: a BMP,
// a TGA, an A8R8G8B8 DDS with its full mip chain and a DXT1 DDS of one level. The DDS files keep
// their levels on both paths; for BMP and TGA the direct path makes a full chain of ten levels
// where the engine keeps the file's one, and the report says so. Reports the ratio of the medians.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ImageFiles.h"
#include "bench/MedianRatio.h"
#include "files/CResource.h"
#include "files/PackArchiveWriter.h"
#include "files/PackFileSystem.h"
#include "platform/engine/core/NiInit.h"
#include "platform/engine/images/NiDevImageConverter.h"
#include "platform/engine/images/NiSourceTexture.h"
#include "platform/engine/renderer/NiDX9Renderer.h"
#include "platform/engine/renderer/NiDX9SourceTextureData.h"
#include "platform/win/HostWindow.h"
#include "platform/win/WinTestHooks.h"
#include "render/LoadTextureDirect.h"
#include "tests/support/TempDataFolder.h"

namespace {

struct TextureFile {
    const char* key;   // names the benchmarks
    const char* name;  // the pack entry
    std::string bytes;
};

std::vector<TextureFile> Files() {
    std::vector<uint8_t> blocks(512 / 4 * 512 / 4 * 8);
    for (size_t i = 0; i < blocks.size(); ++i)
        blocks[i] = static_cast<uint8_t>(i * 37 + (i >> 9));
    return {
        {"Bmp", "tex\\a.bmp", pettest::MakeBmp(512, 512)},
        {"Tga", "tex\\a.tga", pettest::MakeTga(512, 512)},
        {"DdsArgb", "tex\\argb.dds", pettest::MakeDds(512, 512, 10)},
        {"DdsDxt1", "tex\\dxt1.dds", pettest::MakeDxtDds("DXT1", 512, 512, blocks)},
    };
}

void Load(benchmark::State& state, const char* name, bool direct) {
    unsigned int levels = 0;
    for (auto _ : state) {
        const NiSourceTexturePtr texture = NiSourceTexture::Create(name, NiTexture::FormatPrefs(), direct);
        if (!texture) {
            state.SkipWithError("the texture did not load");
            return;
        }
        const NiDX9TextureData* data = NiDX9TextureData::FromTexture(texture);
        levels = data && data->GetD3DTexture() ? data->GetD3DTexture()->GetLevelCount() : 0;
    }
    state.counters["levels"] = levels;
}

}  // namespace

int main(int argc, char** argv) {
    NiInit();
    int status = 0;
    {
        const pettest::TempDataFolder folder;
        const std::vector<TextureFile> files = Files();
        PackArchiveWriter pack;
        for (const TextureFile& file : files)
            pack.Add(file.name, file.bytes.data(), file.bytes.size());
        const std::vector<unsigned char> archive = pack.Finish();
        folder.WriteFile("datas\\tex.pak", std::string(archive.begin(), archive.end()));
        folder.WriteFile("datas\\package.cfg", BuildPackageList({"tex.pak"}));
        WinTest::SetCurrentDirectory(folder.WindowsPath().c_str());
        SetVFileRootPath(folder.WindowsPath() + "\\");
        CResource::CreateInstance();

        NiImageConverter::SetImageConverter(new NiDevImageConverter);
        HWND window = CreateHostWindow("bench_texture_load", 64, 64, false);
        NiDX9RendererPtr renderer = NiDX9Renderer::Create(window);
        if (!renderer) {
            std::fprintf(stderr, "no renderer\n");
            status = 1;
        } else {
            NiDX9SourceTextureData::SetLoadDirectFunc(&LoadTextureDirect);
            for (const TextureFile& file : files) {
                benchmark::RegisterBenchmark((std::string("Direct") + file.key).c_str(), Load, file.name, true)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime()
                    ->MinTime(0.3)
                    ->Repetitions(9);
                benchmark::RegisterBenchmark((std::string("Engine") + file.key).c_str(), Load, file.name, false)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime()
                    ->MinTime(0.3)
                    ->Repetitions(9);
            }
            const std::map<std::string, double> medians = petbench::RunInterleavedMedians(argc, argv);
            for (const TextureFile& file : files) {
                const auto direct = medians.find(std::string("Direct") + file.key);
                const auto engine = medians.find(std::string("Engine") + file.key);
                if (direct == medians.end() || engine == medians.end())
                    continue;
                std::printf(
                    "%s 512 x 512 from a pack (medians): direct %.2f ms, the engine's load %.2f ms, "
                    "ratio %.3f (target at most 1.0)\n",
                    file.key, direct->second, engine->second, direct->second / engine->second);
            }
            NiDX9SourceTextureData::SetLoadDirectFunc(nullptr);
        }
        renderer = nullptr;
        DestroyHostWindow(window);
        NiImageConverter::SetImageConverter(nullptr);
        CResource::DestroyInstance();
        SetVFileRootPath("");
        WinTest::ResetCurrentDirectory();
    }
    NiShutdown();
    return status;
}
