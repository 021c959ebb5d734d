#pragma once
// The DX9 renderer's copy of a source texture: a managed Direct3D texture made from the texture's
// pixel data, or handed over by a direct loader that read the texture's file itself.

#include "platform/engine/renderer/NiDX9TextureData.h"

class NiDX9Renderer;
class NiPixelData;
class NiSourceTexture;

class NiDX9SourceTextureData : public NiDX9TextureData {
public:
    // A loader that makes the Direct3D texture of a file straight from the file's bytes and hands it
    // to data->InitializeFromD3DTexture; false leaves the file to the engine's image converter.
    using LoadDirectFunc = bool (*)(NiDX9SourceTextureData* data, const char* fileName, NiDX9Renderer* renderer,
                                    const NiTexture::FormatPrefs* prefs);

    // The renderer copy of the texture: through the direct loader when the texture keeps no pixels
    // and carries the direct-load hint, else from its pixel data (read from its file when it keeps
    // none). Null when no copy could be made. Client's thread, under the renderer lock.
    static NiDX9SourceTextureData* Create(NiSourceTexture* texture, NiDX9Renderer* renderer);
    ~NiDX9SourceTextureData() override;

    // Takes over the caller's reference to a texture, cube texture or volume texture; false (and
    // the reference left with the caller) for null or a texture of another kind.
    bool InitializeFromD3DTexture(IDirect3DBaseTexture9* texture);
    // Sends the source texture's pixel data again, all of it, making a new Direct3D texture when
    // the size or format changed. False when the texture keeps no pixel data or the send failed.
    bool Update();

    // The registration point of the direct loader; null removes it.
    static void SetLoadDirectFunc(LoadDirectFunc func);
    static LoadDirectFunc GetLoadDirectFunc();

private:
    NiDX9SourceTextureData(NiSourceTexture* texture, NiDX9Renderer* renderer);
    bool UploadPixelData(const NiPixelData& pixels);

    IDirect3DDevice9* m_pkDevice;  // one counted reference
};
