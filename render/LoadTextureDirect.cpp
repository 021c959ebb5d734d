/*
 * Turns an image file into a Direct3D texture in stages: check the arguments and name, read the
 * file into memory, inspect its header, create the matching kind of texture, and hand it to the
 * source-texture data. Each stage that fails returns false after releasing what the earlier ones
 * acquired. The file buffer lives until the creation call is over, and the texture belongs to this
 * code until the data accepts it. Installing the loader registers it as a callback with the
 * engine.
 */
#include "render/LoadTextureDirect.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/d3d9/d3dx9tex.h"
#include "platform/engine/core/NiMemory.h"
#include "platform/engine/files/NiFile.h"
#include "platform/engine/files/NiPath.h"
#include "platform/engine/images/NiSourceTexture.h"
#include "platform/engine/renderer/NiDX9Renderer.h"
#include "platform/engine/renderer/NiDX9SourceTextureData.h"
#include "platform/win/Windows.h"

namespace {

constexpr size_t kMaxNameLength = 259;
constexpr unsigned int kFileBufferSize = 32768;
// "警告" in GBK.
constexpr char kCaption[] = "\xBE\xAF\xB8\xE6";

// The extension is compared with its leading dot and without regard to case, so ".DDS" passes and
// "dds" does not.
bool HasDirectExtension(const std::string& extension) {
    for (const char* accepted : {".bmp", ".tga", ".dds"}) {
        if (strcasecmp(extension.c_str(), accepted) == 0)
            return true;
    }
    return false;
}

// These formats hold signed components, which a bump map needs; the numbers are the D3DFORMAT
// values.
bool IsBumpMapFormat(D3DFORMAT format) {
    switch (static_cast<uint32_t>(format)) {
        case 60:   // D3DFMT_V8U8
        case 61:   // D3DFMT_L6V5U5
        case 62:   // D3DFMT_X8L8V8U8
        case 63:   // D3DFMT_Q8W8V8U8
        case 64:   // D3DFMT_V16U16
        case 67:   // D3DFMT_A2W10V10U10
        case 110:  // D3DFMT_Q16W16V16U16
        case 117:  // D3DFMT_CxV8U8
            return true;
        default:
            return false;
    }
}

// The whole file through the file hook into an engine block of its size; null (and size 0) when it
// cannot be opened, is not good, is empty, cannot be held or reads short.
uint8_t* ReadWholeFile(const char* name, unsigned int& size) {
    size = 0;
    NiFile* file = NiFile::GetFile(name, NiFile::READ_ONLY, kFileBufferSize);
    if (!file)
        return nullptr;
    // A file that is not good counts as size 0, so it takes the same path as an empty one: no
    // allocation, and null returned.
    const unsigned int fileSize = *file ? file->GetFileSize() : 0;
    uint8_t* buffer = fileSize ? NiAlloc<uint8_t>(fileSize) : nullptr;
    // A short read would hand the decoder bytes that were never set.
    if (buffer && file->Read(buffer, fileSize) != fileSize) {
        NiFree(buffer);
        buffer = nullptr;
    }
    delete file;
    if (buffer)
        size = fileSize;
    return buffer;
}

}  // namespace

bool LoadTextureDirect(NiDX9SourceTextureData* data, const char* fileName, NiDX9Renderer* renderer,
                       const NiTexture::FormatPrefs* prefs) {
    if (!renderer || !renderer->GetD3DDevice() || !data || !fileName || !prefs)
        return false;
    IDirect3DDevice9* device = renderer->GetD3DDevice();

    // A name cut to fit could open another file; the engine's converter gets the whole name instead.
    if (std::strlen(fileName) > kMaxNameLength)
        return false;
    // One byte more than the longest accepted name, for the terminator; the length check above is
    // what makes the unbounded copy fit.
    char name[kMaxNameLength + 1];
    std::strcpy(name, fileName);
    NiPath::Standardize(name);
    std::string extension;
    NiPath::Split(name, nullptr, nullptr, nullptr, &extension);
    if (!HasDirectExtension(extension))
        return false;

    unsigned int size = 0;
    uint8_t* buffer = ReadWholeFile(name, size);
    if (!buffer)
        return false;

    D3DXIMAGE_INFO info{};
    // The header is inspected before any texture is made, since its resource type picks the
    // creation call and its format decides whether a bump-map request can be met.
    if (FAILED(D3DXGetImageInfoFromFileInMemory(buffer, size, &info)) ||
        (prefs->m_ePixelLayout == NiTexture::FormatPrefs::BUMPMAP && !IsBumpMapFormat(info.Format))) {
        NiFree(buffer);
        return false;
    }

    IDirect3DBaseTexture9* texture = nullptr;
    // Starts as a failure so that a resource type with no case below ends in false.
    HRESULT result = D3DERR_INVALIDCALL;
    switch (info.ResourceType) {
        case D3DRTYPE_TEXTURE: {
            IDirect3DTexture9* plain = nullptr;
            result = D3DXCreateTextureFromFileInMemory(device, buffer, size, &plain);
            texture = plain;
            if (FAILED(result)) {
                // The fixed words take 19 characters, so a 259-character name needs 279 bytes with
                // the terminator, within the 291 here.
                char text[kMaxNameLength + 32];
                std::snprintf(text, sizeof text, "Load tex %s failed!!\n", fileName);
                MessageBoxA(nullptr, text, kCaption, 0);
            }
            break;
        }
        case D3DRTYPE_CUBETEXTURE: {
            IDirect3DCubeTexture9* cube = nullptr;
            result = D3DXCreateCubeTextureFromFileInMemory(device, buffer, size, &cube);
            texture = cube;
            break;
        }
        case D3DRTYPE_VOLUMETEXTURE: {
            IDirect3DVolumeTexture9* volume = nullptr;
            result = D3DXCreateVolumeTextureFromFileInMemory(device, buffer, size, &volume);
            texture = volume;
            break;
        }
        default:
            break;
    }
    // The creation calls have finished reading the buffer, so it is freed once here for success
    // and failure alike.
    NiFree(buffer);

    if (FAILED(result) || !texture)
        return false;
    // When the data refuses the texture, the reference from creation is still held here and must
    // be released, or the texture would leak.
    if (!data->InitializeFromD3DTexture(texture)) {
        texture->Release();
        return false;
    }
    return true;
}

void InstallLoadTextureDirect() {
    NiDX9SourceTextureData::SetLoadDirectFunc(&LoadTextureDirect);
    NiSourceTexture::SetLoadDirectToRendererHintDefault(true);
}
